#pragma once
// The command line and the result line shared by the course benchmarks:
//   <program> [--steps=N]   ->   steps=N wall_us=W us_per_step=X ball_z=Z
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

// Reads --steps=N (a positive integer) into `steps`; false (after printing the usage) otherwise.
inline bool ParseSteps(int argc, char** argv, long& steps) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        char* end = nullptr;
        if (std::strncmp(a, "--steps=", 8) == 0) steps = std::strtol(a + 8, &end, 10);
        if (!end || end == a + 8 || *end != '\0' || steps < 1) {
            std::fprintf(stderr, "usage: %s [--steps=N]   (N a positive integer)\n", argv[0]);
            return false;
        }
    }
    return true;
}

inline void PrintLine(long steps, long long wallUs, double ballZ) {
    std::printf("steps=%ld wall_us=%lld us_per_step=%.3f ball_z=%.4f\n", steps, wallUs,
                static_cast<double>(wallUs) / static_cast<double>(steps), ballZ);
}

}  // namespace bench
