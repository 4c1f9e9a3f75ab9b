#pragma once
// The command line and the result line shared by the course benchmarks:
//   <program> [--steps=N] [--variant flat|nested|toggle]   ->   steps=N wall_us=W us_per_step=X ball_z=Z
// The variants are one world built three ways: flat (every object a root), nested (the platforms two
// levels deep, under a course root and its pieces, as level pieces hold them) and toggle (one trigger
// pickup switched off and on again, one change every step).
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

enum class Variant { Flat, Nested, Toggle };

// The pickup the toggle variant switches: off before odd steps, on again before even ones.
constexpr int kToggledPickup = 10;

// Reads --steps=N (a positive integer) and --variant V (or --variant=V); false, after printing the
// usage, for anything else.
inline bool ParseArgs(int argc, char** argv, long& steps, Variant& variant) {
    auto usage = [&] {
        std::fprintf(stderr,
                     "usage: %s [--steps=N] [--variant flat|nested|toggle]   (N a positive integer)\n",
                     argv[0]);
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strncmp(a, "--steps=", 8) == 0) {
            char* end = nullptr;
            steps = std::strtol(a + 8, &end, 10);
            if (end == a + 8 || *end != '\0' || steps < 1) return usage();
            continue;
        }
        const char* v = nullptr;
        if (std::strncmp(a, "--variant=", 10) == 0)
            v = a + 10;
        else if (std::strcmp(a, "--variant") == 0 && i + 1 < argc)
            v = argv[++i];
        if (!v) return usage();
        if (std::strcmp(v, "flat") == 0)
            variant = Variant::Flat;
        else if (std::strcmp(v, "nested") == 0)
            variant = Variant::Nested;
        else if (std::strcmp(v, "toggle") == 0)
            variant = Variant::Toggle;
        else
            return usage();
    }
    return true;
}

inline void PrintLine(long steps, long long wallUs, double ballZ) {
    std::printf("steps=%ld wall_us=%lld us_per_step=%.3f ball_z=%.4f\n", steps, wallUs,
                static_cast<double>(wallUs) / static_cast<double>(steps), ballZ);
}

}  // namespace bench
