#pragma once
// A seedable pseudo-random source. The sequence for a seed is the same on every run and every
// machine: the generator is std::mt19937_64 (fully specified by the standard) and the mapping
// to ranges is our own, not the library's implementation-defined distributions.
#include <cstdint>
#include <random>

#include "engine/math/Types.h"

namespace engine::math {

class RandomSource {
  public:
    explicit RandomSource(std::uint64_t seed = 0);

    void SetSeed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // Uniform integer in [a, b); b <= a returns a.
    int Range(int a, int b);
    // Uniform float in the closed range [a, b] (both ends possible); a > b is allowed and
    // gives a value in [b, a].
    float Range(float a, float b);
    // Uniform real in [0, 1).
    float Value();
    // Uniform point in the unit disc (|p| <= 1).
    Vec2 InsideUnitCircle();
    // Uniform point in the unit ball (|p| <= 1).
    Vec3 InsideUnitSphere();
    // Uniform point on the unit sphere.
    Vec3 OnUnitSphere();
    // Uniformly distributed rotation.
    Quat Rotation();

    // The next raw 64 bits.
    std::uint64_t NextBits();

  private:
    double Unit53();        // [0, 1) with 53 random bits
    double UnitClosed24();  // [0, 1] on a 2^24 - 1 step grid

    std::uint64_t seed_;
    std::mt19937_64 engine_;
};

}  // namespace engine::math
