/*
 * Checks the rotation helpers mainly by turning known vectors, in a frame with x to the right, y
 * up and z forward, and angles in degrees. Comparing turned vectors avoids false failures, since q
 * and -q are the same rotation and different Euler triples can be too.
 */
#include "engine/math/Rotation.h"
#include "tests/support/VectorExpect.h"

#include <gtest/gtest.h>

using namespace engine::math;

TEST(Rotation, YawTurnsForwardToRightAndPositivePitchLooksDown) {
    ExpectNear(Euler(0, 90, 0) * Vec3(0, 0, 1), Vec3(1, 0, 0));
    // The sine of 30 degrees is 0.5 and the cosine 0.866, so forward dips below the horizon.
    ExpectNear(Euler(30, 0, 0) * Vec3(0, 0, 1), Vec3(0, -0.5f, 0.8660254f));
}

TEST(Rotation, EulerAppliesZThenXThenY) {
    // Roll 90 takes right to up; pitch 90 then takes up to forward; yaw 90 takes forward to right.
    ExpectNear(Euler(90, 90, 90) * Vec3(1, 0, 0), Vec3(1, 0, 0));
    ExpectNear(Euler(0, 0, 90) * Vec3(1, 0, 0), Vec3(0, 1, 0));
}

TEST(Rotation, EulerAnglesRoundTripInZeroTo360) {
    const Vec3 cases[] = {{10, 20, 30}, {350, 5, 270}, {0, 359, 0}, {45, 180, 90}};
    for (const Vec3& e : cases) {
        Vec3 back = EulerAngles(Euler(e));
        // Compares what both rotations do to a vector off all axes, not the angles, which may come
        // back as another triple for the same rotation.
        ExpectNear(Euler(back) * Vec3(0.3f, 0.5f, 0.8f), Euler(e) * Vec3(0.3f, 0.5f, 0.8f));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            // The range is half open: a full turn has to come back as 0, not 360.
            EXPECT_LT(back[i], 360.0f);
        }
    }
    ExpectNear(EulerAngles(Euler(-10, 0, 0)), Vec3(350, 0, 0), 1e-3f);
}

TEST(Rotation, LookRotationMapsForwardAndZeroIsIdentity) {
    Vec3 dir = glm::normalize(Vec3(1, 1, 0.5f));
    ExpectNear(LookRotation(dir) * Vec3(0, 0, 1), dir);
    // A zero vector has no direction, so normalising it would divide by zero; identity is the
    // agreed answer.
    Quat id = LookRotation(Vec3(0));
    EXPECT_FLOAT_EQ(id.w, 1.0f);
    // Looking to the right must not add roll: up stays up.
    ExpectNear(LookRotation(Vec3(1, 0, 0)) * Vec3(0, 1, 0), Vec3(0, 1, 0));
}

TEST(Rotation, LookRotationMatchesHandComputedEulers) {
    struct Case {
        Vec3 direction;
        Vec3 euler;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 90, 0}},    // look right: yaw 90
        {{0, -1, 1}, {45, 0, 0}},   // look down 45: positive pitch
        {{-1, 0, 0}, {0, 270, 0}},  // look left
        {{0, 0, -1}, {0, 180, 0}},  // look back
        {{0, 1, 1}, {315, 0, 0}},   // look up 45
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction.x << "," << c.direction.y << "," << c.direction.z);
        // The directions need not have unit length: (0, -1, 1) is 45 degrees below the horizon at
        // any length. Looking up 45 is a pitch of -45, reported as 315.
        ExpectNear(EulerAngles(LookRotation(c.direction)), c.euler, 1e-3f);
    }
    // Straight up: up is parallel, the rotation still takes forward there.
    ExpectNear(LookRotation(Vec3(0, 5, 0)) * Vec3(0, 0, 1), Vec3(0, 1, 0));
}

TEST(Rotation, FromToRotationIncludingOppositeDirections) {
    ExpectNear(FromToRotation(Vec3(0, 0, 1), Vec3(0, 3, 0)) * Vec3(0, 0, 1), Vec3(0, 1, 0));
    // Opposite vectors have a zero cross product and so give no turning axis; any perpendicular
    // one will do, hence only the end direction is checked. Trying all three axes catches a fixed
    // helper axis that is parallel to the input.
    for (Vec3 from : {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 1, 0), glm::normalize(Vec3(1, 2, 3))}) {
        ExpectNear(FromToRotation(from, -from) * from, -from);
    }
    EXPECT_TRUE(ApproxEqual(FromToRotation(Vec3(0), Vec3(1, 0, 0)), IdentityQuat()));
}

TEST(Rotation, AngleSlerpRotateTowardsAndInverse) {
    Quat a = Euler(0, 30, 0), b = Euler(0, 100, 0);
    EXPECT_NEAR(Angle(a, b), 70.0f, 1e-3f);
    EXPECT_NEAR(Angle(a, -a), 0.0f, 1e-3f);  // the same rotation
    EXPECT_TRUE(ApproxEqual(Slerp(a, b, 0.5f), Euler(0, 65, 0)));
    EXPECT_TRUE(ApproxEqual(Slerp(a, b, 2.0f), b));  // clamped
    // Goes on past b: 30 + 2 * 70 = 170.
    EXPECT_TRUE(ApproxEqual(SlerpUnclamped(a, b, 2.0f), Euler(0, 170, 0)));
    EXPECT_TRUE(ApproxEqual(Lerp(a, b, 0.5f), Euler(0, 65, 0)));
    // Interpolation takes the shorter arc even when the quaternions lie in opposite hemispheres.
    EXPECT_TRUE(ApproxEqual(Slerp(Euler(0, 10, 0), -Euler(0, 350, 0), 0.5f), IdentityQuat()));
    // Moves 20 of the 70 degrees, to 50. The next line asks for more than is left and must stop at
    // b.
    EXPECT_TRUE(ApproxEqual(RotateTowards(a, b, 20.0f), Euler(0, 50, 0)));
    EXPECT_TRUE(ApproxEqual(RotateTowards(a, b, 500.0f), b));
    EXPECT_TRUE(ApproxEqual(Inverse(Euler(10, 20, 30)) * Euler(10, 20, 30), IdentityQuat()));
    float degrees;
    Vec3 axis;
    // The axis is given with length 2 but must come back with length 1 and leave the angle alone.
    ToAngleAxis(AngleAxis(40, Vec3(0, 2, 0)), degrees, axis);
    EXPECT_NEAR(degrees, 40.0f, 1e-3f);
    ExpectNear(axis, Vec3(0, 1, 0));
}

TEST(Rotation, AxisSettersTurnByTheShortestRotation) {
    Quat q = Euler(0, 0, 0);
    Quat r = WithForward(q, Vec3(1, 0, 0));
    ExpectNear(Forward(r), Vec3(1, 0, 0));
    ExpectNear(Up(r), Vec3(0, 1, 0));  // the up axis was perpendicular to the turn and stays
    Quat u = WithUp(Euler(0, 90, 0), Vec3(0, 0, 1));
    ExpectNear(Up(u), Vec3(0, 0, 1));
    // Up and z are perpendicular, so the shortest turn is 90 degrees; a larger angle would mean an
    // added spin about the new up axis.
    EXPECT_NEAR(Angle(u, Euler(0, 90, 0)), 90.0f, 1e-3f);  // one quarter turn, nothing more
    ExpectNear(Right(WithRight(q, Vec3(0, 0, -2))), Vec3(0, 0, -1));
}
