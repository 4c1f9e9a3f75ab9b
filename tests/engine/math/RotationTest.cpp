#include "engine/math/Rotation.h"

#include <gtest/gtest.h>

using namespace engine::math;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Rotation, YawTurnsForwardToRightAndPositivePitchLooksDown) {
    ExpectNear(Euler(0, 90, 0) * Vec3(0, 0, 1), Vec3(1, 0, 0));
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
        ExpectNear(Euler(back) * Vec3(0.3f, 0.5f, 0.8f), Euler(e) * Vec3(0.3f, 0.5f, 0.8f));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    ExpectNear(EulerAngles(Euler(-10, 0, 0)), Vec3(350, 0, 0), 1e-3f);
}

TEST(Rotation, LookRotationMapsForwardAndZeroIsIdentity) {
    Vec3 dir = glm::normalize(Vec3(1, 1, 0.5f));
    ExpectNear(LookRotation(dir) * Vec3(0, 0, 1), dir);
    Quat id = LookRotation(Vec3(0));
    EXPECT_FLOAT_EQ(id.w, 1.0f);
    ExpectNear(LookRotation(Vec3(1, 0, 0)) * Vec3(0, 1, 0), Vec3(0, 1, 0));
}
