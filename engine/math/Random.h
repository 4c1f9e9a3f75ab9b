#pragma once
// The global pseudo-random source and static shortcuts to it. It is seeded from the clock at first
// use unless Random::Seed is called (the headless driver does so for --seed, so a run repeats).
// Main thread only; code on other threads keeps its own RandomSource.
#include <cstdint>

#include "engine/math/RandomSource.h"

namespace engine::math {

class Random {
  public:
    static RandomSource& Global();
    static void Seed(std::uint64_t seed);
    // Back to a fresh clock seed (tests that seeded the global source and want it unpredictable again).
    static void SeedFromClock();

    static int Range(int a, int b) { return Global().Range(a, b); }
    static float Range(float a, float b) { return Global().Range(a, b); }
    static float Value() { return Global().Value(); }
    static Vec2 InsideUnitCircle() { return Global().InsideUnitCircle(); }
    static Vec3 InsideUnitSphere() { return Global().InsideUnitSphere(); }
    static Vec3 OnUnitSphere() { return Global().OnUnitSphere(); }
    static Quat Rotation() { return Global().Rotation(); }
};

}  // namespace engine::math
