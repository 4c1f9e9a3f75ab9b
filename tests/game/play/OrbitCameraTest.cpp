// The camera's play follow: heading, slope, speed, the blend, the air view, freezing, the
// spawn-point watch, the instant menu framing, and the camera zones.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Scalar.h"
#include "engine/render/Light.h"
#include "game/core/SpawnPoint.h"
#include "game/play/CameraViewTrigger.h"
#include "tests/game/GameFixture.h"

using game::CameraHorizontalFollowMode;
using game::CameraViewTrigger;

class OrbitCameraTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The ball has to exist first, because the camera is made with its object as the target.
        // Play is switched on only after both have been through a frame.
        ball_ = MakeBall({0, 0, 0});
        camera_ = MakeCamera(engine::Ref<engine::GameObject>(ball_->gameObject()));
        Frame();
        game::Globals::appState() = game::AppState::game;
    }
    // The ball held still with these cached values, as the camera reads them.
    void Hold(const Vec3& velocity, const Vec3& heading, bool untouched = false) {
        // The values are written directly, so they must agree with each other: the magnitude is
        // derived from the velocity here. The heading is separate because a ball at rest has a
        // direction to face but no velocity to take it from.
        ball_->isActive = false;
        ball_->velocity = velocity;
        ball_->velocityMagnitude = glm::length(velocity);
        ball_->heading = heading;
        ball_->initState = untouched;
    }
    // A dynamic ball without gravity, flying at `velocity`.
    void Fly(const Vec3& velocity) {
        ball_->ResumeMovement();
        // With gravity and drag off, the velocity stays as given over several steps, so
        // expectations can be computed from it.
        ball_->rigidbody->setUseGravity(false);
        ball_->rigidbody->setDrag(0.0f);
        ball_->rigidbody->setVelocity(velocity);
    }
    // Gives a unit vector: yaw 0 points along +Z, yaw 90 along +X, and a positive slope upwards.
    // Heading(0, 30) is (0, 0.5, 0.866).
    static Vec3 Heading(float yaw, float slope = 0) {
        const float y = yaw * engine::math::kDeg2Rad, s = slope * engine::math::kDeg2Rad;
        return {std::sin(y) * std::cos(s), std::sin(s), std::cos(y) * std::cos(s)};
    }

    engine::Ref<game::BallBehaviour> ball_;
    engine::Ref<game::OrbitCamera> camera_;
};

// The figures follow 5.64 + 0.01 v²: a speed of 10 adds 1 and a speed of 20 adds 4. The value
// checked is the wanted distance, which needs no frames of blending to be reached.
TEST_F(OrbitCameraTest, DistanceGrowsWithTheSquareOfTheSpeed) {
    for (auto [speed, distance] : {std::pair{0.0f, 5.64f}, {10.0f, 6.64f}, {20.0f, 9.64f}}) {
        Hold({0, 0, speed}, {0, 0, 1});
        Frame();
        EXPECT_NEAR(camera_->distance, distance, 1e-4) << "speed " << speed;
    }
}

TEST_F(OrbitCameraTest, PitchFollowsTheSlopeUnlessLocked) {
    struct Case {
        float slope;
        bool locked;
        float pitch;
    };
    // Unlocked, the pitch is 20 minus the slope, so a climb of 30 gives -10 and a descent of 30
    // gives 50. Locked, it stays at 20 whatever the slope.
    for (const Case& c :
         {Case{0, false, 20}, Case{30, false, -10}, Case{-30, false, 50}, Case{30, true, 20}}) {
        camera_->lockVertical = c.locked;
        Hold(Heading(0, c.slope) * 5.0f, Heading(0, c.slope));
        Frame();
        EXPECT_NEAR(camera_->angleVertical, c.pitch, 1e-3) << "slope " << c.slope;
    }
    // No heading at all: yaw 0 and the pitch of a vertical direction.
    camera_->lockVertical = false;
    // A zero heading counts as a slope of 90 degrees, and 20 - 90 gives the -70 below. It must not
    // produce an undefined angle.
    Hold({0, 0, 0}, {0, 0, 0});
    Frame();
    EXPECT_FLOAT_EQ(camera_->angleHorizontal, 0.0f);
    EXPECT_FLOAT_EQ(camera_->angleVertical, -70.0f);
}

TEST_F(OrbitCameraTest, YawTakesTheShortWayAtMostFiveDegreesAFrame) {
    // From 10 to 350 the short way is 20 degrees down, so the current angle is first raised by
    // 360. Without that, the camera would turn 340 degrees the other way.
    camera_->currentAngleHorizontal = 10.0f;
    Hold(Heading(350) * 10.0f, Heading(350));
    Frame();
    EXPECT_NEAR(camera_->angleHorizontal, 350.0f, 1e-3);
    EXPECT_GT(camera_->currentAngleHorizontal, 365.0f) << "unwrapped to 370 and turning down";
    EXPECT_LT(camera_->currentAngleHorizontal, 370.0f);

    camera_->currentAngleHorizontal = 0.0f;
    // Full acceleration and a high speed ask for far more than one frame may turn, so the result
    // is exactly the limit of 5 degrees.
    camera_->acceleration = 1.0f;
    Hold(Heading(90) * 30.0f, Heading(90));
    Frame();
    EXPECT_FLOAT_EQ(camera_->currentAngleHorizontal, 5.0f);
}

TEST_F(OrbitCameraTest, ABallAtRestTurnsTheCameraAtAFixedSpeedOnceTouched) {
    camera_->currentAngleHorizontal = 0.0f;
    // A frame lasts 1/80 s. With 90 degrees left the turn is 30 / 80 = 0.375, and with 20 left it
    // is 20 / 80 = 0.25, so the turn slows down as it closes in.
    Hold({0, 0, 0}, Heading(90));
    Frame();
    EXPECT_FLOAT_EQ(camera_->lerpFactorAngleHorizontal, 0.0f);
    EXPECT_NEAR(camera_->currentAngleHorizontal, 30.0f / 80.0f, 1e-4) << "30 degrees a second while far";
    camera_->currentAngleHorizontal = 70.0f;
    Frame();
    EXPECT_NEAR(camera_->currentAngleHorizontal, 70.0f + 20.0f / 80.0f, 1e-4)
        << "dt times the rest when near";

    // The same resting ball, now marked as untouched, uses a blend factor of 5 on both axes
    // instead of the fixed turning speed.
    Hold({0, 0, 0}, Heading(90), true);
    Frame();
    EXPECT_FLOAT_EQ(camera_->lerpFactorAngleHorizontal, 5.0f);
    EXPECT_FLOAT_EQ(camera_->lerpFactorAngleVertical, 5.0f);
}

TEST_F(OrbitCameraTest, AirViewDropsTheCameraWhileTheBallRises) {
    struct Case {
        float vy, height;
        bool airView;
    };
    // The faster the rise, the lower the camera: 1.2 upwards gives -1.8 and 6 gives -5. A rise of
    // 1 is too slow, so the air view stays off and the height is left at 0.
    for (const Case& c : {Case{6, -5, true}, Case{1.2f, -1.8f, true}, Case{1, 0, false}}) {
        camera_->EndAirView();
        camera_->height = 0.0f;
        Fly({0, c.vy, 3});
        Steps(6);
        EXPECT_EQ(camera_->inAirView, c.airView) << "vy " << c.vy;
        EXPECT_NEAR(camera_->height, c.height, 1e-4) << "vy " << c.vy;
        if (c.airView) {
            EXPECT_FLOAT_EQ(camera_->angleVertical, 20.0f);
            // For a velocity of (0, 6, 3) the speed is 6.708, so the distance is 8.7 + 0.537 =
            // 9.237. The pitch stays at 20 although the ball is climbing.
            EXPECT_NEAR(camera_->distance, 8.7f + 0.08f * glm::length(Vec3(0, c.vy, 3)), 1e-3);
        }
        // The next case must begin with a ball that counts as grounded, so the motion and both
        // airborne values are cleared. The air view and height are reset at the top of the loop.
        ball_->StopMovement();
        ball_->isAirborne = false;
        ball_->inAir = 0;
    }
}

TEST_F(OrbitCameraTest, FrozenRigKeepsItsPose) {
    Hold({0, 0, 5}, {0, 0, 1});
    Frame();
    const Vec3 pose = camera_->transform().position();
    game::EventManager::GameFreeze();
    // Moving the target during the freeze gives the camera a reason to move. The changed pose one
    // frame after the unfreeze shows that this displacement would have had an effect.
    ball_->transform().setPosition({4, 0, 9});
    Frames(3);
    EXPECT_EQ(camera_->transform().position(), pose);
    game::EventManager::GameUnfreeze();
    Frame();
    EXPECT_NE(camera_->transform().position(), pose);
}

TEST_F(OrbitCameraTest, MenuFramingAtOnceAndTheSpawnPointWatch) {
    game::Globals::appState() = game::AppState::menu;
    ball_->transform().setPosition({1, 2, 3});
    // No frame follows this call, so the current values must already equal the menu framing
    // instead of blending towards it.
    camera_->CallMenuStart(true);
    EXPECT_FLOAT_EQ(camera_->currentAngleHorizontal, -20.0f);
    EXPECT_FLOAT_EQ(camera_->currentAngleVertical, 30.0f);
    EXPECT_FLOAT_EQ(camera_->currentDistance, 5.0f);
    EXPECT_EQ(camera_->currentTargetPosition, Vec3(1, 2, 3));

    game::Globals::appState() = game::AppState::game;
    game::SpawnPoint::SetPosition({0, 0, 10}, true);
    game::SpawnPoint::SetRotation(engine::math::Euler(0, 90, 0));
    camera_->CustomBehaviourWatchSpawnPoint();
    camera_->CustomBehaviourEndAll(1.0f);
    // Behind the spawn point at distance D0 + 2 and pitch 20, looking along it.
    const engine::math::Quat r = engine::math::Euler(20, 90, 0);
    // The offset is 1 up and 7.8 back in the camera's own axes. Turned by pitch 20 and yaw 90, it
    // puts the camera at about (-6.99, 3.61, 10).
    const Vec3 expected = Vec3(0, 0, 10) + r * Vec3(0, 1, -7.8f);
    EXPECT_NEAR(glm::length(camera_->transform().position() - expected), 0.0f, 1e-4);
    EXPECT_FLOAT_EQ(camera_->acceleration, 1.0f);
}

class CameraZoneTest : public OrbitCameraTest {
  protected:
    engine::Ref<engine::GameObject> Zone(const char* name, const Vec3& pos, CameraHorizontalFollowMode mode) {
        auto zone = Box(name, pos, {6, 4, 8}, "Trigger", true);
        // The mode is set after the component is added, which is early enough because the trigger
        // can first report a contact in a later physics step.
        zone->AddComponent<CameraViewTrigger>()->cameraViewType = mode;
        return zone;
    }
    // A crate that enters the zone at `pos` when it is dropped in: any collider counts.
    void DropCrate(const Vec3& pos) {
        // The zone reaches 2 above its centre and the crate's underside starts at 2.25. It
        // therefore begins outside and falls in, which produces a real entry.
        auto crate = Box("Crate", pos + Vec3(0, 2.5f, 0), {0.5f, 0.5f, 0.5f}, "Default");
        crate->AddComponent<engine::Rigidbody>();
        Steps(20);
    }
};

TEST_F(CameraZoneTest, AFixZoneEnteredFromItsFrontLooksAlongItsBack) {
    Zone("Fix", {0, 0, 0}, CameraHorizontalFollowMode::fix);
    // This comes before the crate drops, because the side is settled on entry. The ball's centre
    // is beyond the zone's half depth of 4, so the crate sets off the trigger.
    ball_->transform().setPosition({0, 0, 5});  // ahead of the zone along its forward axis
    DropCrate({0, 0, 0});
    // The heading of 45 would be the yaw in normal play; the 180 below shows that the zone
    // overrides it.
    Hold(Heading(45) * 5.0f, Heading(45));
    Frame();
    EXPECT_NEAR(camera_->angleHorizontal, 180.0f, 1e-3);
}

TEST_F(CameraZoneTest, LeavingEitherOfTwoOverlappingZonesReturnsToNormal) {
    auto slow = Zone("Slow", {0, 0, 0}, CameraHorizontalFollowMode::slow);
    Zone("Fix", {0, 0, 2}, CameraHorizontalFollowMode::fix);
    CameraViewTrigger::CameraViewTriggerEnter(CameraHorizontalFollowMode::slow, slow);
    Hold({0, 0, 0}, Heading(90));
    Frame();
    EXPECT_FLOAT_EQ(camera_->lerpFactorAngleHorizontal, 0.2f) << "slow keeps a minimum turn rate";
    // The exit names a different mode from the one entered, and it still ends the slow mode. The
    // factor falls from 0.2 back to the 0 of a ball at rest.
    CameraViewTrigger::CameraViewTriggerExit(CameraHorizontalFollowMode::fix, slow);
    Frame();
    EXPECT_FLOAT_EQ(camera_->lerpFactorAngleHorizontal, 0.0f);

    CameraViewTrigger::CameraViewTriggerEnter(CameraHorizontalFollowMode::slow, slow);
    game::BallBehaviour::FireBallReset();
    Frame();
    EXPECT_FLOAT_EQ(camera_->lerpFactorAngleHorizontal, 0.0f) << "a ball reset ends the zone's mode";
}

TEST_F(CameraZoneTest, WithoutACameraAZoneDoesNothing) {
    // The frame that follows lets the destruction take effect, after which the camera's handler
    // must be gone from the enter event.
    engine::Object::Destroy(&camera_->gameObject());
    Frame();
    EXPECT_TRUE(CameraViewTrigger::CameraViewTriggerEnterEvent().empty());
    auto zone = Zone("Fix", {0, 0, 0}, CameraHorizontalFollowMode::fix);
    // The entry and the exit are both raised with no camera listening. Getting through these calls
    // is itself the check.
    DropCrate({0, 0, 0});
    CameraViewTrigger::CameraViewTriggerExit(CameraHorizontalFollowMode::fix, zone);
}

TEST_F(OrbitCameraTest, TheLightTurnsWithTheCamerasYaw) {
    auto light = engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
    camera_->light = light;
    camera_->currentAngleHorizontal = 40.0f;
    // The heading matches the current yaw, so there is nothing left to turn. The light keeps a
    // pitch of 15 and takes only its yaw from the camera's current angle.
    Hold(Heading(40) * 3.0f, Heading(40));
    Frame();
    EXPECT_TRUE(engine::math::ApproxEqual(light->transform().rotation(),
                                          engine::math::Euler(15, camera_->currentAngleHorizontal, 0)));
}
