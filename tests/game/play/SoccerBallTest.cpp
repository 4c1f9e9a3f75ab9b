// The soccer ball, the player's ball controller on "BallSoccer" with its own events and visual,
// beside the player's ball; and the keyboard test mover.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/EventManager.h"
#include "game/play/BallGyroSoccer.h"
#include "game/play/BallSoccerBehaviour.h"
#include "game/play/MovePlayerTest.h"
#include "tests/game/GameFixture.h"

using engine::GameObject;
using engine::Ref;
using game::BallBehaviour;
using game::BallSoccerBehaviour;
using game::EventManager;

namespace {

// Counts the fires of one ball's seven events.
struct EventCounts {
    // The places follow the order of the list in Listen: 0 reset, 1 resumed, 2 first move, 3 will
    // die, 4 lift-off, 5 peaked in the air, 6 landed. The tests compare whole vectors, so the
    // order must not change.
    std::vector<int> n = std::vector<int>(7, 0);
    // The events are static members of the ball's class, so the type argument alone decides whose
    // events are counted.
    template <class Ball>
    void Listen() {
        int i = 0;
        for (auto* e : {&Ball::BallResetEvent(), &Ball::BallResumedEvent(), &Ball::BallFirstMoveEvent(),
                        &Ball::BallWillDieEvent(), &Ball::BallLiftOffEvent(), &Ball::BallInAirPeakedEvent(),
                        &Ball::BallLandedEvent()}) {
            // Each handler keeps a raw pointer into the vector. The vector must not be resized
            // after this, and the counts must outlive every later fire of these events.
            int* count = &n[static_cast<size_t>(i++)];
            e->Subscribe([count] { ++*count; });
        }
    }
};

}  // namespace

// Holds the player's ball on a wide floor. The soccer ball is made by each test itself, since one
// of them begins without it.
class SoccerBallTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        player_ = MakeBall({0, 0.5f, 0});
        MakeCamera(Ref<GameObject>(player_->gameObject()));
        // The box is one unit high and centred at y = -0.5, so its top is at y = 0 and a ball of
        // radius 0.5 rests on it with its centre at 0.5.
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    }

    // "BallSoccer" with its visual "BallGyroSoccer" (pivot "Pivot"), set up as the player's ball.
    Ref<BallSoccerBehaviour> MakeSoccer(const Vec3& pos) {
        // The visual is a separate object and not a child of the ball, so it moves only because it
        // is made to follow.
        auto visual = GameObject::Create("BallGyroSoccer");
        auto pivot = GameObject::Create("Pivot", &visual->transform());
        auto gyro = visual->AddComponent<game::BallGyroSoccer>();
        gyro->rotationParent = pivot;
        auto g = GameObject::Create("BallSoccer");
        g->layer = Layer("Ball");
        g->transform().setPosition(pos);
        g->AddComponent<engine::Rigidbody>();
        g->AddComponent<engine::SphereCollider>()->setRadius(0.5f);
        auto ball = g->AddComponent<BallSoccerBehaviour>();
        // The links are set by hand in both directions: the ball knows its visual, and the visual
        // knows the ball it follows.
        ball->ballGiro = Ref<engine::Transform>(visual->transform());
        ball->ballGyroSoccer = gyro;
        ball->terrainLayers = Mask("Ground");
        gyro->ball = ball;
        return ball;
    }

    Ref<BallBehaviour> player_;
};

TEST_F(SoccerBallTest, WithoutBallSoccerThereIsNoInstanceAndThePlayerBallIsItsOwn) {
    Frame();
    // A lookup that finds nothing must not be remembered, or the ball made below would never be
    // found.
    EXPECT_FALSE(BallSoccerBehaviour::GetInstance());
    EXPECT_EQ(BallBehaviour::GetInstance(), player_);
    auto soccer = MakeSoccer({3, 0.5f, 0});
    EXPECT_EQ(BallSoccerBehaviour::GetInstance(), soccer) << "the next call tries again";
    // Both balls run the same controller, so the soccer ball's arrival must not take over the
    // player's instance.
    EXPECT_EQ(BallBehaviour::GetInstance(), player_);
}

TEST_F(SoccerBallTest, EachBallsEventsReachOnlyItsOwnHandlersWhileOneSwipeSteersBoth) {
    auto soccer = MakeSoccer({3, 0.5f, 0});
    EventCounts playerEvents, soccerEvents;
    playerEvents.Listen<BallBehaviour>();
    soccerEvents.Listen<BallSoccerBehaviour>();
    Frame();
    auto start = GameObject::Create("Start");
    // Placing the ball at a start fires its reset event and nothing else, and only on the soccer
    // ball's side.
    soccer->SetToStartPoint(Ref<engine::Transform>(start->transform()));
    EXPECT_EQ(soccerEvents.n, (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(playerEvents.n, (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
    // The start stands at the origin, where the player's ball is, so the soccer ball is put back
    // at x = 3 before both are set moving.
    soccer->transform().setPosition({3, 0.5f, 0});
    soccer->ResumeMovement();
    player_->ResumeMovement();
    EXPECT_EQ(soccerEvents.n[1], 1);
    EXPECT_EQ(playerEvents.n[1], 1);
    Steps(2);

    const Vec3 from(270, 480, 0);
    // The first-move event comes with the touch itself, before the finger has moved.
    EventManager::FireOneTouchBegin(from);
    EXPECT_EQ(soccerEvents.n[2], 1);
    EXPECT_EQ(playerEvents.n[2], 1);
    // The finger goes 120 up the screen, which drives both balls along +z. A step is run before
    // the touch ends so that the move is taken up while it still holds.
    EventManager::FireOneTouchMove(from + Vec3(0, 120, 0));
    Steps(1);
    EventManager::FireOneTouchEnd(from + Vec3(0, 120, 0));
    Steps(1);
    EXPECT_GT(player_->rigidbody->velocity().z, 0.5f);
    EXPECT_GT(soccer->rigidbody->velocity().z, 0.5f) << "one swipe steers both balls";

    // A fatal fall of the soccer ball with no lives: its own events, its own visual hidden.
    soccer->spawnTrs = Ref<engine::Transform>(start->transform());
    // The pivot is turned away from its rest pose first; otherwise the later check that the death
    // resets it would pass by itself.
    soccer->ballGyroSoccer->rotationParent->transform().setLocalRotation(engine::math::Euler(30, 0, 0));
    BallSoccerBehaviour::FireBallWillDie();
    soccer->CallWhenDie();
    EXPECT_EQ(soccerEvents.n[3], 1);
    EXPECT_EQ(playerEvents.n[3], 0);
    // The first reset came from SetToStartPoint, the second comes with the death.
    EXPECT_EQ(soccerEvents.n[0], 2);
    EXPECT_EQ(playerEvents.n[0], 0);
    EXPECT_FALSE(soccer->ballGyroSoccer->rotationParent->activeSelf());
    EXPECT_TRUE(engine::math::ApproxEqual(soccer->ballGyroSoccer->rotationParent->transform().localRotation(),
                                          engine::math::IdentityQuat()));
    EXPECT_TRUE(game::BallGiro::GetInstance()->trsBall->gameObject().activeSelf())
        << "the player's visual is not the soccer ball's";
    EXPECT_TRUE(player_->isActive);
}

TEST_F(SoccerBallTest, TheSoccerVisualFollowsItsBallAndRollsWithIt) {
    auto soccer = MakeSoccer({3, 0.5f, 0});
    Frame();
    soccer->ResumeMovement();
    // The speed is given to the body directly, so the test needs no swipe.
    soccer->rigidbody->setVelocity({0, 0, 4});
    Steps(10);
    // The steps move the ball; a frame is run before the visual's place is compared with it.
    Frame();
    game::BallGyroSoccer& visual = *soccer->ballGyroSoccer;
    EXPECT_NEAR(visual.transform().position().z, soccer->transform().position().z, 1e-4f);
    // A ball that had stayed at z = 0 would make the following check above pass without any
    // movement.
    EXPECT_GT(soccer->transform().position().z, 0.5f);
    EXPECT_FALSE(engine::math::ApproxEqual(visual.rotationParent->transform().localRotation(),
                                           engine::math::IdentityQuat()))
        << "the pivot spins as the ball rolls";
}

// A body with the keyboard mover, high above any ground. Without gravity and drag its velocity
// changes only through the mover, so even tiny differences can be checked.
class MovePlayerTestTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        auto g = GameObject::Create("Mover");
        g->transform().setPosition({0, 10, 0});
        body_ = g->AddComponent<engine::Rigidbody>();
        body_->setUseGravity(false);
        body_->setDrag(0.0f);
        mover_ = g->AddComponent<game::MovePlayerTest>();
        mover_->rigidbody = body_;
        Frame();
    }
    Ref<engine::Rigidbody> body_;
    Ref<game::MovePlayerTest> mover_;
};

TEST_F(MovePlayerTestTest, HoldingUpBuildsThePushAndReleasingHalvesIt) {
    engine::Input::KeyHold("up");
    // Each value is 0.9 of the one before plus 8: 0.9 * 8 + 8 = 15.2 and 0.9 * 15.2 + 8 = 21.68.
    // The push thus rises ever more slowly toward 80.
    for (const float power : {8.0f, 15.2f, 21.68f}) {
        Steps(1);
        EXPECT_NEAR(mover_->keyboardForwardForcePower, power, 1e-4f);
    }
    EXPECT_GT(body_->velocity().z, 0.0f) << "pushed along the heading";
    const float vz = body_->velocity().z;
    engine::Input::KeyRelease("up");
    // Half of the last value with each step: 21.68, 10.84, 5.42, 2.71. The stored power is still
    // above zero here, yet it no longer moves the body.
    for (const float power : {10.84f, 5.42f, 2.71f}) {
        Steps(1);
        EXPECT_NEAR(mover_->keyboardForwardForcePower, power, 1e-4f);
    }
    EXPECT_FLOAT_EQ(body_->velocity().z, vz) << "no push without the key";
    EXPECT_EQ(mover_->keyboardBackwardForcePower, 0.0f);

    // The backward push is kept apart from the forward one and builds from zero, so its first step
    // gives 8 again.
    engine::Input::KeyHold("down");
    Steps(1);
    EXPECT_NEAR(mover_->keyboardBackwardForcePower, 8.0f, 1e-4f);
    EXPECT_LT(body_->velocity().z, vz) << "pushed against the heading";
}

TEST_F(MovePlayerTestTest, LeftAndRightTurnTheVelocityLessTheFasterTheBallGoes) {
    struct Case {
        const char* keys;
        float speed;
        float degrees;  // the velocity's turn after one step, signed toward +x
    };
    // The turns fit 6 degrees less a fifth of the speed: 6 at rest, 6 - 20 / 5 = 2 at 20, and none
    // from 30 on, where the value must not go below zero and steer the other way. Both keys
    // together cancel out.
    for (const Case c : {Case{"right", 0, 6}, Case{"left", 0, -6}, Case{"right", 20, 2}, Case{"right", 30, 0},
                         Case{"left", 45, 0}, Case{"both", 0, 0}}) {
        SCOPED_TRACE(std::string(c.keys) + " at " + std::to_string(c.speed));
        // The speed that limits the turn is this field and not the body's own velocity, which has
        // length 10 in every case.
        mover_->velocityMagnitude = c.speed;
        body_->setVelocity({0, 0, 10});
        const bool both = std::string(c.keys) == "both";
        if (both || std::string(c.keys) == "left") engine::Input::KeyHold("left");
        if (both || std::string(c.keys) == "right") engine::Input::KeyHold("right");
        // Cleared so that the number looked for below is written by this step and not by an
        // earlier case.
        log_.Clear();
        Steps(1);
        const Vec3 v = body_->velocity();
        // With x first, atan2 measures the angle from +z toward +x; the factor turns radians into
        // degrees.
        EXPECT_NEAR(std::atan2(v.x, v.z) * 57.29578f, c.degrees, 1e-3f);
        // The velocity is turned, not pushed sideways, so its length must stay the same.
        EXPECT_NEAR(glm::length(v), 10.0f, 1e-3f);
        if (c.degrees != 0) {
            // The log carries the turn without its sign: 6 for the left key as well as for the
            // right.
            EXPECT_TRUE(log_.Contains(std::to_string(static_cast<int>(std::abs(c.degrees)))));
        }
        // Both keys are let go whichever was held, because a key still down would steer the next
        // case.
        engine::Input::KeyRelease("left");
        engine::Input::KeyRelease("right");
        Frame();
    }
}
