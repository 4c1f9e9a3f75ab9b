// Hinge joints: limits, motor, spring, connected bodies, added and removed at run time.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/log/Log.h"
#include "engine/physics/HingeJoint.h"

using namespace engine;

namespace {

// A 2 x 0.2 x 0.2 bar of 1 kg with its centre at `pos`.
Ref<GameObject> Bar(const glm::vec3& pos, const char* name = "Bar") {
    auto g = PhysicsTest::Box(pos, {2, 0.2f, 0.2f}, name);
    g->AddComponent<Rigidbody>()->setAngularDrag(0);
    return g;
}

}  // namespace

TEST_F(PhysicsTest, HingeHoldsAtItsLimit) {
    auto bar = Bar({1, 5, 0});
    auto hinge = bar->AddComponent<HingeJoint>();
    hinge->setAnchor({-1, 0, 0});  // the bar's left end, at (0, 5, 0)
    hinge->setAxis({0, 0, 1});
    hinge->setUseLimits(true);
    hinge->setLimits({-30, 30});
    Steps(1);
    EXPECT_NEAR(hinge->angle(), 0.0f, 0.5f) << "0 where the joint was made";
    Seconds(3.0f);
    // Gravity swings the free end down: a negative turn about +z, stopped at the lower limit.
    EXPECT_NEAR(hinge->angle(), -30.0f, 1.5f);
    EXPECT_NEAR(std::fabs(hinge->velocity()), 0.0f, 4.0f) << "resting against the limit";
    glm::vec3 c = bar->transform().position();
    EXPECT_NEAR(c.x, std::cos(30.0f * 3.14159265f / 180.0f), 0.03f);
    EXPECT_NEAR(c.y, 5.0f - std::sin(30.0f * 3.14159265f / 180.0f), 0.03f);
    EXPECT_NEAR(c.z, 0.0f, 1e-3f);
    // Without limits it swings through.
    hinge->setUseLimits(false);
    Seconds(0.5f);
    EXPECT_LT(hinge->angle(), -45.0f);
}

TEST_F(PhysicsTest, HingeMotorDrivesAtItsTargetVelocity) {
    auto bar = Bar({0, 0, 0});
    Body(bar).setUseGravity(false);
    auto hinge = bar->AddComponent<HingeJoint>();
    hinge->setAxis({0, 1, 0});
    hinge->setUseMotor(true);
    hinge->setMotor({90, 50, false});
    Seconds(1.0f);
    EXPECT_NEAR(hinge->velocity(), 90.0f, 1.0f);
    EXPECT_NEAR(Body(bar).angularVelocity().y, 90.0f * 3.14159265f / 180.0f, 0.02f);
    EXPECT_NEAR(hinge->angle(), 90.0f, 5.0f);
    EXPECT_NEAR(glm::length(bar->transform().position()), 0.0f, 1e-3f) << "turns in place";
    // A weak motor reaches the target more slowly: force 0.01 N m against inertia 0.34.
    hinge->setMotor({-90, 0.01f, false});
    Seconds(0.5f);
    EXPECT_GT(hinge->velocity(), 80.0f);
    hinge->setUseMotor(false);
    float v = hinge->velocity();
    Seconds(0.5f);
    EXPECT_NEAR(hinge->velocity(), v, 0.5f) << "free without the motor";
}

TEST_F(PhysicsTest, HingeMotorLevelsALimitedSeeSaw) {
    auto board = Box({0, 1, 0}, {4, 0.2f, 1}, "Board");
    board->AddComponent<Rigidbody>()->setMass(10);
    auto hinge = board->AddComponent<HingeJoint>();
    hinge->setAxis({0, 0, 1});
    hinge->setUseLimits(true);
    hinge->setLimits({-15, 15});
    auto weight = Ball({1.8f, 2, 0}, 0.2f, 20.0f, "Weight");
    Seconds(2.0f);
    EXPECT_NEAR(hinge->angle(), -15.0f, 1.5f) << "tilted to its limit under the weight";
    Object::Destroy(weight);
    hinge->setUseMotor(true);
    hinge->setMotor({60, 200, false});
    Seconds(0.1f);
    EXPECT_GT(hinge->velocity(), 30.0f);
    Seconds(0.4f);
    EXPECT_GT(hinge->angle(), 5.0f) << "driven up past level";
    EXPECT_LE(hinge->angle(), 16.5f);
}

TEST_F(PhysicsTest, HingeMotorKeepsItsForceCapAgainstALimit) {
    // Resting on its lower limit, a weak motor asked for a fast turn away from it: the limit must
    // not lend the motor its unbounded push.
    auto bar = Bar({1, 5, 0});
    auto hinge = bar->AddComponent<HingeJoint>();
    hinge->setAnchor({-1, 0, 0});
    hinge->setAxis({0, 0, 1});
    hinge->setUseLimits(true);
    hinge->setLimits({-30, 30});
    Seconds(2.0f);
    ASSERT_NEAR(hinge->angle(), -30.0f, 1.5f);
    hinge->setUseMotor(true);
    hinge->setMotor({500, 0.05f, false});
    Seconds(0.1f);
    // 0.05 N m cannot lift 1 kg held 0.87 m out: it stays on the limit.
    EXPECT_LT(hinge->velocity(), 5.0f);
    EXPECT_NEAR(hinge->angle(), -30.0f, 1.5f);
    // A strong one lifts it off, no faster than its target.
    hinge->setMotor({60, 50, false});
    Seconds(0.2f);
    EXPECT_GT(hinge->angle(), -27.0f);
    EXPECT_LE(hinge->velocity(), 60.5f);
}

TEST_F(PhysicsTest, HingeSpringPullsTowardItsTarget) {
    auto bar = Bar({0, 0, 0});
    Body(bar).setUseGravity(false);
    auto hinge = bar->AddComponent<HingeJoint>();
    hinge->setAxis({0, 1, 0});
    hinge->setUseSpring(true);
    hinge->setSpring({5, 2, 45});
    Seconds(4.0f);
    EXPECT_NEAR(hinge->angle(), 45.0f, 2.0f);
    EXPECT_NEAR(hinge->velocity(), 0.0f, 2.0f);
}

TEST_F(PhysicsTest, HingeToAConnectedBodyMeasuresTheRelativeTurn) {
    auto base = Bar({0, 0, 0}, "Base");
    Body(base).setUseGravity(false);
    auto arm = Bar({2, 0, 0}, "Arm");
    Body(arm).setUseGravity(false);
    auto hinge = arm->AddComponent<HingeJoint>();
    hinge->setConnectedBody(base->GetComponent<Rigidbody>());
    hinge->setAnchor({-1, 0, 0});
    hinge->setAxis({0, 1, 0});
    Steps(1);
    Body(arm).AddTorque({0, 1, 0}, ForceMode::VelocityChange);
    Seconds(1.0f);
    // The pair turns against each other about the shared pivot at (1, 0, 0); their spins differ.
    float relative = (Body(arm).angularVelocity().y - Body(base).angularVelocity().y) * 180.0f / 3.14159265f;
    EXPECT_NEAR(hinge->velocity(), relative, 0.5f);
    EXPECT_GT(std::fabs(hinge->angle()), 5.0f);
    glm::vec3 pivotOnArm = arm->transform().TransformPoint({-1, 0, 0});
    glm::vec3 pivotOnBase = base->transform().TransformPoint({1, 0, 0});
    EXPECT_NEAR(glm::length(pivotOnArm - pivotOnBase), 0.0f, 0.01f);
}

TEST_F(PhysicsTest, HingesComeAndGoAtRunTime) {
    auto bar = Bar({0, 5, 0});
    Steps(5);
    ASSERT_LT(bar->transform().position().y, 5.0f);
    float y = bar->transform().position().y;
    Body(bar).setVelocity({0, 0, 0});
    auto hinge = bar->AddComponent<HingeJoint>();  // through its centre: it hangs there
    hinge->setAxis({1, 0, 0});
    Seconds(1.0f);
    EXPECT_NEAR(bar->transform().position().y, y, 0.01f);
    Object::Destroy(hinge);
    Seconds(0.5f);
    EXPECT_LT(bar->transform().position().y, y - 0.5f) << "falls again without it";
    // A body switched kinematic and back keeps a new joint working; a removed body ends it.
    auto again = bar->AddComponent<HingeJoint>();
    again->setAxis({1, 0, 0});
    Body(bar).setIsKinematic(true);
    Steps(2);
    Body(bar).setIsKinematic(false);
    Body(bar).setVelocity({0, 0, 0});
    float y2 = bar->transform().position().y;
    Seconds(0.5f);
    EXPECT_NEAR(bar->transform().position().y, y2, 0.01f);
    Object::Destroy(bar->GetComponent<Rigidbody>());
    Steps(2);
    EXPECT_FLOAT_EQ(again->angle(), 0.0f);
}

TEST_F(PhysicsTest, HingeWithoutABodyIsAnError) {
    auto g = Box({0, 0, 0}, {1, 1, 1});
    log::Capture capture;
    g->AddComponent<HingeJoint>();
    Steps(1);
    EXPECT_EQ(capture.CountAtLeast(spdlog::level::err), 1u);
    EXPECT_TRUE(capture.Contains("Box (HingeJoint): a hinge joint needs a Rigidbody on its object"));
}
