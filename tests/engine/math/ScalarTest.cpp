/*
 * Checks the scalar helpers where they are easiest to get wrong: ties in rounding, wraparound,
 * equal or reversed ends, and tolerances. SmoothDamp also carries state between calls, as the
 * caller passes the velocity in and gets it back changed.
 */
#include "engine/math/Scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine::math;

TEST(Scalar, RoundingSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float in;
        int out;
    };
    // 0.49999997f is the largest float below one half. Adding 0.5 in float rounds up to 1, so
    // rounding by floor(x + 0.5) would give 1 here.
    const Case cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},  {3.5f, 4},        {-0.5f, 0},
                          {-1.5f, -2}, {-2.5f, -2}, {2.51f, 3}, {0.49999997f, 0}, {-2.4f, -2}};
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
        EXPECT_EQ(Round(c.in), static_cast<float>(c.out)) << c.in;
    }
    EXPECT_EQ(FloorToInt(-0.5f), -1);
    EXPECT_EQ(CeilToInt(-0.5f), 0);
    EXPECT_EQ(CeilToInt(1.0001f), 2);
    // Converting NaN or an out of range float to int is undefined in C++, so both cases need an
    // answer before the cast.
    EXPECT_EQ(RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(RoundToInt(1e20f), std::numeric_limits<int>::max());
}

TEST(Scalar, RepeatPingPongAndDeltaAngleEdges) {
    EXPECT_FLOAT_EQ(Repeat(-1, 3), 2);
    EXPECT_FLOAT_EQ(Repeat(3, 3), 0);
    EXPECT_FLOAT_EQ(Repeat(7.5f, 2.5f), 0);
    EXPECT_FLOAT_EQ(Repeat(-1e-7f, 360), 0);  // would round onto 360 itself
    EXPECT_LT(Repeat(-1e-3f, 360), 360);

    // With length 3 the pattern repeats every 6: 4 folds back to 6 - 4 = 2, and -1 wraps to 5 and
    // folds to 1.
    const float pingPong[][2] = {{0, 0}, {1, 1}, {3, 3}, {4, 2}, {6, 0}, {7, 1}, {-1, 1}};
    for (auto& c : pingPong) EXPECT_FLOAT_EQ(PingPong(c[0], 3), c[1]) << c[0];

    struct Case {
        float current, target, delta;
    };
    // Results lie above -180 and up to 180, so a half turn is positive both ways, while 181
    // becomes -179.
    const Case cases[] = {{0, 180, 180}, {0, -180, 180}, {0, 181, -179}, {10, 350, -20},
                          {350, 10, 20}, {0, 540, 180},  {0, 360, 0},    {-720, 45, 45}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DeltaAngle(c.current, c.target), c.delta) << c.current << " " << c.target;
    // The result is not wrapped: 350 + 0.5 * 20 = 360.
    EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 5), 355);
    // Only 20 degrees remain, less than the step, so the target is returned as given: 10, not 370.
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 50), 10);
}

TEST(Scalar, InterpolationAndClamping) {
    EXPECT_FLOAT_EQ(Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(InverseLerp(2, 4, 3), 0.5f);
    // Equal ends would divide by zero; the answer is 0.
    EXPECT_FLOAT_EQ(InverseLerp(2, 2, 3), 0);
    // Reversed ends work too: (5 - 4) / (2 - 4) = -0.5, clamped to 0.
    EXPECT_FLOAT_EQ(InverseLerp(4, 2, 5), 0);
    EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(MoveTowards(0, -10, 30), -10);
    EXPECT_FLOAT_EQ(SmoothStep(0, 10, 0.5f), 5);
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625 of the way to 10.
    EXPECT_FLOAT_EQ(SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_EQ(Sign(0.0f), 1.0f);
    EXPECT_EQ(Sign(-0.0f), 1.0f);
    EXPECT_EQ(Sign(-3.0f), -1.0f);
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_GT(kEpsilon, 0.0f);
    // Half of it rounds to zero, so kEpsilon is the smallest positive float, not FLT_EPSILON.
    EXPECT_EQ(kEpsilon / 2.0f, 0.0f);
}

TEST(Scalar, ApproximatelyUsesRelativeAndAbsoluteTolerance) {
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));  // relative: 1e-6 of a million
    EXPECT_FALSE(Approximately(1e6f, 1e6f + 2.0f));
    EXPECT_TRUE(Approximately(0.0f, 9e-7f));  // absolute floor: 8 * FLT_EPSILON
    EXPECT_FALSE(Approximately(0.0f, 1e-6f));
}

TEST(Scalar, SmoothDampFollowsTheSpringStepByStep) {
    // Reference values run by hand (in double) through the spring formula, dt = 0.1, smoothTime 1.
    const float expected[][2] = {
        {0.172634f, 3.275789f}, {0.610558f, 5.365396f}, {1.212049f, 6.590963f}, {1.903524f, 7.196868f}};
    // Both values feed the next step, so a mistake in one step shows in those after it.
    float current = 0, velocity = 0;
    for (auto& step : expected) {
        current = SmoothDamp(current, 10, velocity, 1, kInfinity, 0.1f);
        EXPECT_NEAR(current, step[0], 1e-4f);
        EXPECT_NEAR(velocity, step[1], 1e-4f);
    }
    // The change per call is capped at maxSpeed * smoothTime.
    velocity = 0;
    // The cap is 2 * 1 = 2, so the 10 units left count as 2, and both results are a fifth of the
    // first step above.
    EXPECT_NEAR(SmoothDamp(0, 10, velocity, 1, 2, 0.1f), 0.0345268f, 1e-5f);
    EXPECT_NEAR(velocity, 0.655158f, 1e-5f);
    // Never past the target: it lands on it and stops.
    velocity = 100;
    EXPECT_EQ(SmoothDamp(9.99f, 10, velocity, 1, kInfinity, 0.1f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);
    // No time, no change.
    velocity = 3;
    // A zero time step must return early or avoid dividing by it, and the velocity has to survive.
    EXPECT_EQ(SmoothDamp(1, 10, velocity, 1, kInfinity, 0), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
}
