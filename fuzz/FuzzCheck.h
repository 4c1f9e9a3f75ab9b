#pragma once
// What the fuzz targets share: the input as text, and a check that stops the run on a broken
// promise (a crash the fuzzer records, in the corpus runner a failed test).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(condition)                         \
    do {                                              \
        if (!(condition)) ::fuzz::Broken(#condition); \
    } while (false)
