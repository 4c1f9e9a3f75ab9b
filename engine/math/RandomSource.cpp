/*
 * Turns the raw 64-bit output of one engine into integers, floats, points and rotations. Every
 * draw goes through NextBits, so a result depends on the seed and on how many words earlier calls
 * consumed. SetSeed restarts the sequence.
 */
#include "engine/math/RandomSource.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

RandomSource::RandomSource(std::uint64_t seed) : seed_(seed), engine_(seed) {}

void RandomSource::SetSeed(std::uint64_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

std::uint64_t RandomSource::NextBits() {
    return engine_();
}

// Dropping 11 bits leaves 53, which a double holds exactly, so the largest result is 1 - 2^-53.
double RandomSource::Unit53() {
    return static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
}

// Dividing by 2^24 - 1, the largest 24-bit value, lets the result reach exactly 1.
double RandomSource::UnitClosed24() {
    return static_cast<double>(NextBits() >> 40) / static_cast<double>((1u << 24) - 1u);
}

int RandomSource::Range(int a, int b) {
    // Returns without drawing, so an empty range does not advance the sequence.
    if (b <= a) return a;
    // Widened first, because b - a can overflow int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    std::uint64_t x;
    // limit is a multiple of span. For span 10 the top 6 raw values are redrawn, since they would
    // favour the low remainders.
    do {
        x = NextBits();
    } while (x >= limit);
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(x % span));
}

float RandomSource::Range(float a, float b) {
    double t = UnitClosed24();
    double v = static_cast<double>(a) + (static_cast<double>(b) - a) * t;
    float lo = std::min(a, b), hi = std::max(a, b);
    return std::clamp(static_cast<float>(v), lo, hi);
}

float RandomSource::Value() {
    // 24 random bits: every float of the form k / 2^24, never 1.
    return static_cast<float>(NextBits() >> 40) * 0x1.0p-24f;
}

Vec2 RandomSource::InsideUnitCircle() {
    // The square root offsets area growing with the radius squared; a plain uniform radius would
    // crowd the centre.
    double r = std::sqrt(Unit53());
    double phi = kTwoPi * Unit53();
    return Vec2(static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi)));
}

Vec3 RandomSource::OnUnitSphere() {
    // Bands of equal height on a sphere have equal area, so a uniform z gives uniform points.
    double z = 2.0 * Unit53() - 1.0;
    double phi = kTwoPi * Unit53();
    double r = std::sqrt(std::max(0.0, 1.0 - z * z));
    return Vec3(static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi)),
                static_cast<float>(z));
}

Vec3 RandomSource::InsideUnitSphere() {
    Vec3 dir = OnUnitSphere();
    // Volume grows with the radius cubed, hence the cube root.
    return dir * static_cast<float>(std::cbrt(Unit53()));
}

Quat RandomSource::Rotation() {
    // Uniform over the 3-sphere of unit quaternions.
    double u1 = Unit53(), u2 = kTwoPi * Unit53(), u3 = kTwoPi * Unit53();
    // a^2 + b^2 = 1, so the quaternion has unit length without normalising.
    double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
    return Quat(static_cast<float>(b * std::cos(u3)), static_cast<float>(a * std::sin(u2)),
                static_cast<float>(a * std::cos(u2)), static_cast<float>(b * std::sin(u3)));
}

}  // namespace engine::math
