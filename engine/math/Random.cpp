/*
 * Keeps a single generator in a function-local static, so it is constructed from the clock on
 * first use, and both reseeding calls restart that same object.
 */
#include "engine/math/Random.h"

#include <chrono>

namespace engine::math {

namespace {
std::uint64_t ClockSeed() {
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(now) ^ 0x9E3779B97F4A7C15ull;
}
}  // namespace

RandomSource& Random::Global() {
    static RandomSource source(ClockSeed());
    return source;
}

void Random::Seed(std::uint64_t seed) {
    Global().SetSeed(seed);
}

void Random::SeedFromClock() {
    Global().SetSeed(ClockSeed());
}

}  // namespace engine::math
