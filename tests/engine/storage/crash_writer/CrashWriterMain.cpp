// Opens a preference store and performs the seeded write sequence until killed, writing one
// line per committed write to standard output, unbuffered, after the write has returned.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "CrashPlan.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: storage_crash_writer STORE SEED\n");
        return 2;
    }
    try {
        engine::PreferenceStore store(argv[1]);
        storage_test::CrashPlan plan(std::strtoull(argv[2], nullptr, 10));
        // Bounded so that a parent that never kills us cannot leave us running.
        for (long i = 0; i < 1000000; ++i) {
            plan.Next().ApplyTo(store);
            const std::string line = std::to_string(i) + "\n";
            if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 3;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "storage_crash_writer: %s\n", e.what());
        return 1;
    }
    return 0;
}
