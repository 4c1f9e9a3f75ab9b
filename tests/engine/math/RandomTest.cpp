/*
 * Checks that seeded random numbers repeat, keep to their ranges and spread evenly. Every draw
 * advances the state of its source, so two sources agree only with the same seed and the same
 * order of calls. The static Random follows the same sequence as a RandomSource.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace engine::math;

TEST(Random, ASeedRepeatsItsSequenceExactly) {
    RandomSource a(12345), b(12345), c(54321);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        float va = a.Value();
        EXPECT_EQ(va, b.Value());
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        differs = differs || va != c.Value();
        // The result is not needed; the draw keeps c in step with a and b, which draw twice per
        // round.
        c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
    // Re-seeding restarts the sequence, the global source included.
    a.SetSeed(7);
    Random::Seed(7);
    EXPECT_EQ(a.Range(-5.0f, 5.0f), Random::Range(-5.0f, 5.0f));
    EXPECT_EQ(a.InsideUnitCircle(), Random::InsideUnitCircle());
}

TEST(Random, TheSequenceForASeedIsPinnedAcrossBuilds) {
    // Recorded runs replay only if a seed always gives these numbers.
    RandomSource r(42);
    // Braced initialisers are evaluated from left to right, so the order of these draws is fixed.
    // As function arguments they could run in another order.
    const int ints[] = {r.Range(0, 100), r.Range(0, 100), r.Range(0, 100)};
    const float reals[] = {r.Value(), r.Range(1.0f, 2.0f)};
    EXPECT_EQ(ints[0], 6);
    EXPECT_EQ(ints[1], 24);
    EXPECT_EQ(ints[2], 50);
    EXPECT_FLOAT_EQ(reals[0], 0.136272669f);
    EXPECT_FLOAT_EQ(reals[1], 1.90326893f);
}

TEST(Random, IntegerRangesAreHalfOpenAndFloatRangesClosed) {
    RandomSource r(1);
    std::array<int, 3> counts{};
    for (int i = 0; i < 30000; ++i) {
        int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++counts[static_cast<std::size_t>(v)];
    }
    // The standard deviation is about 82, so 500 leaves wide room, and the fixed seed gives the
    // same counts on every run.
    for (int n : counts) EXPECT_NEAR(n, 10000, 500);
    // An empty or reversed range yields its first argument.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    // The span is 4,294,967,295, more than an int holds, so max - min must not be computed in int.
    EXPECT_GE(r.Range(-2147483647 - 1, 2147483647), -2147483647 - 1);

    // Each bound starts at the opposite end of the range, so that the draws have to move it.
    float lo = 2, hi = 1, lowestValue = 1;
    for (int i = 0; i < 100000; ++i) {
        float v = r.Range(1.0f, 2.0f);
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 2.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        lowestValue = std::min(lowestValue, u);
    }
    EXPECT_LT(lo, 1.0001f);
    EXPECT_GT(hi, 1.9999f);
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

TEST(Random, PointsAreUniformInsideTheirShapes) {
    RandomSource r(99);
    int innerCircle = 0, innerBall = 0;
    const int n = 40000;
    for (int i = 0; i < n; ++i) {
        Vec2 p = r.InsideUnitCircle();
        ASSERT_LE(glm::length(p), 1.0f);
        // The comparison adds 0 or 1. Drawing the radius itself evenly would put half of the
        // points here, not a quarter.
        innerCircle += glm::length(p) < 0.5f;
        Vec3 q = r.InsideUnitSphere();
        ASSERT_LE(glm::length(q), 1.0f);
        innerBall += glm::length(q) < 0.5f;
        ASSERT_NEAR(glm::length(r.OnUnitSphere()), 1.0f, 1e-5f);
        Quat rot = r.Rotation();
        ASSERT_NEAR(std::sqrt(rot.x * rot.x + rot.y * rot.y + rot.z * rot.z + rot.w * rot.w), 1.0f, 1e-5f);
    }
    // Uniform by area and volume: a quarter of the disc and an eighth of the ball lie within r < 0.5.
    EXPECT_NEAR(innerCircle / double(n), 0.25, 0.015);
    EXPECT_NEAR(innerBall / double(n), 0.125, 0.01);
}
