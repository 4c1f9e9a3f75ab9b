// Steering: swipes become pushes in the next physics step. The ball floats without gravity or
// drag, so a push shows exactly as a velocity change F / m × step; a Ground-layer trigger around
// it makes it grounded (the ground test is an overlap query) without any contact.
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/EventManager.h"
#include "game/play/ConfigParams.h"
#include "tests/game/GameFixture.h"

using game::EventManager;

class SteeringTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        ball_ = MakeBall({0, 10, 0});
        camera_ = MakeCamera(engine::Ref<engine::GameObject>(ball_->gameObject()));
        ground_ = Box("GroundZone", {0, 10, 0}, {50, 6, 50}, "Ground", true);
        slippery_ = Box("Ice", {100, 0, 0}, {1, 1, 1});
        slippery_->tag = "Slippery";
        Frame();
        game::Globals::appState() = game::AppState::game;
        ball_->ResumeMovement();
        body().setUseGravity(false);
        body().setDrag(0.0f);
        body().setAngularDrag(0.0f);
        // The camera behind the ball at yaw 0 and pitch 20.
        camera_->angleHorizontal = camera_->currentAngleHorizontal = 0.0f;
        camera_->angleVertical = camera_->currentAngleVertical = 20.0f;
        Frame();
    }
    engine::Rigidbody& body() { return *ball_->rigidbody; }
    void Grounded(bool on) { ground_->SetActive(on); }

    // A swipe of (dx, dy) pixels from the screen centre, delivered within one physics step.
    // Returns the change of velocity that step gave the ball.
    Vec3 Swipe(float dx, float dy) {
        const Vec3 start(270, 480, 0);
        EventManager::FireOneTouchBegin(start);
        EventManager::FireOneTouchMove(start + Vec3(dx, dy, 0));
        const Vec3 before = body().velocity();
        Steps(1);
        EventManager::FireOneTouchEnd(start + Vec3(dx, dy, 0));
        const Vec3 after = body().velocity();
        Steps(1);  // the end position is where the move left it: no further push
        return after - before;
    }
    // The push power that a velocity change shows for a swipe of `pixels`.
    static float Power(const Vec3& dv, float pixels) {
        const float scaled = pixels * 750.0f / 960.0f;
        return glm::length(glm::vec2(dv.x, dv.z)) * game::ConfigParams::ballMass / 0.02f / scaled;
    }

    engine::Ref<game::BallBehaviour> ball_;
    engine::Ref<game::OrbitCamera> camera_;
    engine::Ref<engine::GameObject> ground_, slippery_;
};

TEST_F(SteeringTest, SwipesPushAwayFromTheCameraAndToItsRight) {
    Grounded(false);
    body().setVelocity({0, 0, 2});
    Steps(6);
    ASSERT_TRUE(ball_->isAirborne);
    const Vec3 up = Swipe(0, 100);
    EXPECT_NEAR(up.z, 0.8f * 100 * 0.78125f * 0.02f / 5, 1e-4);
    EXPECT_NEAR(up.x, 0.0f, 1e-4);
    const Vec3 right = Swipe(100, 0);
    EXPECT_NEAR(right.x, 0.8f * 100 * 0.78125f * 0.02f / 5, 1e-4);
    EXPECT_NEAR(right.z, 0.0f, 1e-4);
}

TEST_F(SteeringTest, PushPowerDependsOnTheGround) {
    struct Case {
        const char* state;
        float power;
        bool torque;
    };
    for (const Case& c :
         {Case{"plain", 7.0f, false}, Case{"slippery", 0.5f, true}, Case{"air", 0.8f, true}}) {
        Grounded(std::string(c.state) != "air");
        ball_->currentContacts.clear();
        if (std::string(c.state) == "slippery")
            ball_->currentContacts.push_back(slippery_->GetComponent<engine::Collider>());
        body().setVelocity({0, 0, 0});
        body().setAngularVelocity({0, 0, 0});
        Steps(8);
        const Vec3 spinBefore = body().angularVelocity();
        const Vec3 dv = Swipe(0, 100);
        EXPECT_NEAR(Power(dv, 100), c.power, 1e-3) << c.state;
        EXPECT_EQ(glm::length(body().angularVelocity() - spinBefore) > 1e-4f, c.torque) << c.state;
    }
    // The slippery torque is five times the air torque (3 against 0.6 per unit of push).
    Grounded(true);
    ball_->currentContacts = {slippery_->GetComponent<engine::Collider>()};
    body().setAngularVelocity({0, 0, 0});
    Steps(2);
    Swipe(0, 100);
    const float slipperySpin = glm::length(body().angularVelocity());
    Grounded(false);
    ball_->currentContacts.clear();
    body().setAngularVelocity({0, 0, 0});
    Steps(8);
    Swipe(0, 100);
    EXPECT_NEAR(slipperySpin / glm::length(body().angularVelocity()), 5.0f, 1e-3);
}

TEST_F(SteeringTest, ASwipeBeyondTheLimitPushesWithTheLimit) {
    Grounded(false);
    Steps(6);
    ball_->screenTouchLimit = 50.0f;
    const Vec3 dv = Swipe(0, 200);
    EXPECT_NEAR(glm::length(dv), 0.8f * 50 * 0.02f / 5, 1e-4);
}

TEST_F(SteeringTest, TinyFingerMovesAtRestBarelyPush) {
    Grounded(true);
    Steps(1);
    // Less than 4 pixels: 2 % of the force; 4 pixels: all of it.
    EXPECT_NEAR(Power(Swipe(0, 3), 3), 7.0f * 0.02f, 1e-3);
    body().setVelocity({0, 0, 0});
    Steps(1);
    EXPECT_NEAR(Power(Swipe(0, 4), 4), 7.0f, 1e-3);
}

TEST_F(SteeringTest, TheFirstFiveStepsOffTheGroundSpendTheSwipe) {
    Grounded(true);
    Steps(2);
    int liftOffs = 0;
    game::BallBehaviour::BallLiftOffEvent().Subscribe([&] { ++liftOffs; });
    const Vec3 start(270, 480, 0);
    EventManager::FireOneTouchBegin(start);
    Steps(1);  // on the ground: the touch's reference
    Grounded(false);
    for (int step = 1; step <= 5; ++step) {
        EventManager::FireOneTouchMove(start + Vec3(0, 50.0f * static_cast<float>(step), 0));
        const Vec3 before = body().velocity();
        Steps(1);
        EXPECT_EQ(body().velocity(), before) << "step " << step << " off the ground";
    }
    EXPECT_EQ(liftOffs, 0);
    EventManager::FireOneTouchMove(start + Vec3(0, 300, 0));
    Steps(1);
    EXPECT_EQ(liftOffs, 1);
    EXPECT_NEAR(body().velocity().z, 0.8f * 50 * 0.78125f * 0.02f / 5, 1e-4) << "only this step's movement";
}

TEST_F(SteeringTest, ATouchThatBeginsAndWaitsPushesNothingUntilItMoves) {
    Grounded(false);
    Steps(6);
    const Vec3 start(100, 100, 0);
    EventManager::FireOneTouchBegin(start);
    Steps(1);
    EXPECT_EQ(body().velocity(), Vec3(0.0f));
    EventManager::FireOneTouchMove(start + Vec3(0, 40, 0));
    EventManager::FireOneTouchMove(start + Vec3(0, 80, 0));  // only the last position counts
    Steps(1);
    EXPECT_NEAR(body().velocity().z, 0.8f * 80 * 0.78125f * 0.02f / 5, 1e-4);
}

TEST_F(SteeringTest, ATouchBegunBeforeTheReleaseNeverPushes) {
    Grounded(false);
    ball_->StopMovement();
    const Vec3 start(100, 100, 0);
    EventManager::FireOneTouchBegin(start);
    ball_->ResumeMovement();
    body().setUseGravity(false);
    Steps(6);
    EventManager::FireOneTouchMove(start + Vec3(0, 80, 0));
    Steps(1);
    EventManager::FireOneTouchEnd(start + Vec3(0, 90, 0));
    Steps(1);
    EXPECT_EQ(body().velocity(), Vec3(0.0f));
    EXPECT_FALSE(ball_->recordTouch);
}

TEST_F(SteeringTest, ForwardPushFadesNearTopSpeedButSidewaysAndBrakingStay) {
    struct Case {
        float speed;
        Vec3 force, damped;
    };
    for (const Case& c :
         {Case{23.187023f, {0, 0, 7}, {0, 0, 0}}, Case{30.0f, {0, 0, 7}, {0, 0, 0}},
          Case{23.187023f, {7, 0, 0}, {7, 0, 0}}, Case{23.187023f, {0, 0, -7}, {0, 0, -7}},
          Case{10.0f, {0, 0, 1}, {0, 0, 1 - std::tan(10.0f / 15) / 40}}, Case{0.0f, {3, 0, 4}, {3, 0, 4}}}) {
        ball_->velocity = Vec3(0, 0, c.speed);
        ball_->velocityMagnitude = c.speed;
        const Vec3 got = ball_->ForwardDamped(c.force);
        EXPECT_NEAR(glm::length(got - c.damped), 0.0f, 1e-4)
            << "speed " << c.speed << " force " << c.force.x << "," << c.force.z;
    }
}

TEST_F(SteeringTest, FakeGravityPullsAGroundedBallDownWithItsSpeed) {
    Grounded(true);
    body().setVelocity({0, 0, 5});
    Steps(2);
    const float vy = body().velocity().y;
    Steps(1);
    EXPECT_NEAR(body().velocity().y - vy, -2.0f * glm::length(body().velocity()) * 0.02f, 2e-3);
    Grounded(false);
    body().setVelocity({0, 0, 20});
    Steps(1);
    EXPECT_NEAR(body().velocity().y, 0.0f, 1e-4) << "only on the ground";
}

TEST_F(SteeringTest, FrameRateMeterRefreshesTheSwipeLimitTwiceASecond) {
    engine::Screen::SetSize(540, 750);
    engine::Screen::SetDpi(326);
    ball_->fpsTimeleft = 0.5f;
    ball_->screenTouchLimit = 1000.0f;
    Frames(38);
    EXPECT_FLOAT_EQ(ball_->screenTouchLimit, 1000.0f);
    Frames(3);  // half a second of frames, give or take the float sum
    // 80 frames a second on the reference screen: 60 / 80 of the reference limit of 150.
    EXPECT_NEAR(ball_->fps, 80.0f, 1e-2);
    EXPECT_NEAR(ball_->screenTouchLimit, 112.5f, 1e-2);
    // While time stands still the interval does not run down.
    engine::Time::setTimeScale(0.0f);
    const float left = ball_->fpsTimeleft;
    Frames(100);
    EXPECT_FLOAT_EQ(ball_->fpsTimeleft, left);
    engine::Time::setTimeScale(1.0f);
}
