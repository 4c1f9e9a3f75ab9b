/*
 * Checks the vector helpers against results worked out by hand, covering normalising, angles,
 * projection, movement, approximate equality and damping. The cases are independent of each other
 * and concentrate on edges such as zero vectors, cutoffs and clamped ends. Exact comparison is
 * kept for results that must land on a precise value, and a tolerance is used where rounding is
 * expected.
 */
#include "engine/math/Vector.h"
#include "tests/support/VectorExpect.h"

#include <gtest/gtest.h>

#include "engine/math/Scalar.h"

using namespace engine::math;

TEST(Vector, NormalizeGivesZeroAtOrBelowTheThreshold) {
    ExpectNear(Normalize(Vec3(0, 3, 4)), Vec3(0, 0.6f, 0.8f));
    // A length of 1e-5 gives an exact zero while 2e-5 on line four of this test still normalises,
    // so the cutoff lies between them.
    EXPECT_EQ(Normalize(Vec3(1e-5f, 0, 0)), Vec3(0));
    EXPECT_EQ(Normalize(Vec3(0)), Vec3(0));
    ExpectNear(Normalize(Vec3(2e-5f, 0, 0)), Vec3(1, 0, 0));
    EXPECT_EQ(Normalize(Vec2(0, 1e-6f)), Vec2(0));
}

TEST(Vector, AnglesAndSignedAnglesInTheEngineAxes) {
    const Vec3 right(1, 0, 0), up(0, 1, 0), forward(0, 0, 1);
    EXPECT_NEAR(Angle(forward, right), 90.0f, 1e-4f);
    // A zero vector has no direction; the angle is defined as 0 instead of NaN.
    EXPECT_NEAR(Angle(forward, Vec3(0)), 0.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(forward, right, up), 90.0f, 1e-4f);  // a positive yaw turns forward to right
    EXPECT_NEAR(SignedAngle(forward, -right, up), -90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(forward, Vec3(1, 0, 1), up), 45.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(forward, -forward, up), 180.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(forward, up, right), -90.0f, 1e-4f);  // positive pitch looks down
    EXPECT_NEAR(SignedAngle(Vec2(1, 0), Vec2(0, 1)), 90.0f, 1e-4f);
}

TEST(Vector, ProjectionsReflectionAndMovement) {
    // The axis need not be unit length: 15 / 25 * 5 = 3.
    ExpectNear(Project(Vec3(2, 3, 4), Vec3(0, 5, 0)), Vec3(0, 3, 0));
    ExpectNear(ProjectOnPlane(Vec3(2, 3, 4), Vec3(0, 5, 0)), Vec3(2, 0, 4));
    ExpectNear(Project(Vec3(2, 3, 4), Vec3(0)), Vec3(0));
    ExpectNear(Reflect(Vec3(1, -1, 0), Vec3(0, 1, 0)), Vec3(1, 1, 0));
    ExpectNear(MoveTowards(Vec3(0), Vec3(10, 0, 0), 3), Vec3(3, 0, 0));
    ExpectNear(MoveTowards(Vec3(0), Vec3(1, 0, 0), 3), Vec3(1, 0, 0));
    // Length 10 is scaled by 5 / 10; the next vector has length 1 and stays as it is.
    ExpectNear(ClampMagnitude(Vec3(0, 6, 8), 5), Vec3(0, 3, 4));
    ExpectNear(ClampMagnitude(Vec3(0, 0.6f, 0.8f), 5), Vec3(0, 0.6f, 0.8f));
    // The factor 3 is clamped to 1 here, while the unclamped form gives 2 * 3 = 6.
    ExpectNear(Lerp(Vec3(0), Vec3(2), 3), Vec3(2));
    ExpectNear(LerpUnclamped(Vec3(0), Vec3(2), 3), Vec3(6));
    ExpectNear(Scale(Vec3(1, 2, 3), Vec3(2, 3, 4)), Vec3(2, 6, 12));
}

TEST(Vector, ApproxEqualUsesTheSquaredDistanceBound) {
    EXPECT_TRUE(ApproxEqual(Vec3(1, 2, 3), Vec3(1, 2, 3 + 9e-6f)));
    EXPECT_FALSE(ApproxEqual(Vec3(0, 0, 0), Vec3(0, 0, 1.1e-5f)));
    EXPECT_TRUE(ApproxEqual(Vec3(0, 0, 0), Vec3(0, 0, 0.9e-5f)));
}

TEST(Vector, SmoothDampMatchesTheScalarSpringAlongEachAxisAndStopsOnTarget) {
    Vec3 current(0), velocity(0);
    float scalar = 0, scalarVelocity = 0;
    for (int i = 0; i < 5; ++i) {
        // The velocity argument is updated by the call and carries the spring's state into the
        // next pass.
        current = SmoothDamp(current, Vec3(10, 0, 0), velocity, 1, kInfinity, 0.1f);
        scalar = SmoothDamp(scalar, 10, scalarVelocity, 1, kInfinity, 0.1f);
        EXPECT_NEAR(current.x, scalar, 1e-5f);
        EXPECT_NEAR(velocity.x, scalarVelocity, 1e-5f);
    }
    EXPECT_NEAR(current.x, 2.632682f, 1e-4f);  // the hand-run fifth step
    // Capped by length, not per axis: diagonal movement is no faster.
    Vec3 v(0);
    Vec3 step = SmoothDamp(Vec3(0), Vec3(10, 10, 0), v, 1, 2, 0.1f);
    EXPECT_NEAR(step.x, step.y, 1e-6f);
    EXPECT_NEAR(Magnitude(step), 0.0345268f, 1e-5f);
    Vec3 fast(100, 0, 0);
    // At speed 100 the step would pass the target 0.01 away, so it ends exactly there with the
    // velocity cleared.
    EXPECT_EQ(SmoothDamp(Vec3(9.99f, 0, 0), Vec3(10, 0, 0), fast, 1, kInfinity, 0.1f), Vec3(10, 0, 0));
    EXPECT_EQ(fast, Vec3(0));
}
