// Ball states: ground and air, the fatal fall, death and respawn by play mode, and the
// triggers and contacts with which the ball collects, passes checkpoints and finishes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Audio.h"
#include "game/core/AudioControl.h"
#include "game/core/CoinObject.h"
#include "game/core/DataGameManager.h"
#include "game/core/DataRandomLevelManager.h"
#include "game/core/EventManager.h"
#include "game/core/FinishGate.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectCheckPoint.h"
#include "game/play/ValueEndGameSuperBonus.h"
#include "game/screens/UIControl.h"
#include "game/services/AdsControl.h"
#include "tests/game/GameFixture.h"
#include "tests/game/SoundFixture.h"

using game::BallBehaviour;
using game::GameType;

// Fixture with a whole level around the ball: data, interface, manager, sound, camera, floor and
// two possible respawn places. Each test starts with the ball released at the start point, in the
// game state and with no lives, and then changes the one thing it examines.
class BallStatesTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        auto services = engine::GameObject::Create("Bootstrap");
        services->AddComponent<game::AdsControl>();
        auto bags = engine::GameObject::Create("DataRandomLevelManager")
                        ->AddComponent<game::DataRandomLevelManager>();
        data_ = engine::GameObject::Create("DataGameManager")->AddComponent<game::DataGameManager>();
        bags->Init();
        data_->Init();
        ui_ = engine::GameObject::Create("Canvas")->AddComponent<game::UIControl>();
        manager_ = engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
        sound_test::MakeAudio();
        sound_test::MakeCues();
        ball_ = MakeBall({0, 0.5f, 0});
        MakeCamera(engine::Ref<engine::GameObject>(ball_->gameObject()));
        // The box is one unit high and centred at -0.5, so its top lies at height 0 and the ball
        // placed at 0.5 starts on it.
        floor_ = Box("Floor", {0, -0.5f, 0}, {6, 1, 40});
        checkpoint_ = engine::GameObject::Create("Checkpoint");
        // Turned 90 degrees, its forward is +X, so a respawn that ignored the checkpoint's
        // rotation would show in the ball's heading.
        checkpoint_->transform().SetPositionAndRotation({0, 0, 10}, engine::math::Euler(0, 90, 0));
        start_ = engine::GameObject::Create("Start");
        Frame();
        game::Globals::appState() = game::AppState::game;
        ball_->SetToStartPoint(engine::Ref<engine::Transform>(start_->transform()));
        ball_->ResumeMovement();
        manager_->ballBehaviour = ball_;
        Steps(2);
    }
    engine::Rigidbody& body() { return *ball_->rigidbody; }
    // The data manager's ball count serves as the number of lives.
    int Lives() { return data_->GetBall(); }

    engine::Ref<BallBehaviour> ball_;
    engine::Ref<game::DataGameManager> data_;
    engine::Ref<game::UIControl> ui_;
    engine::Ref<game::GameManager> manager_;
    engine::Ref<engine::GameObject> floor_, checkpoint_, start_;
};

TEST_F(BallStatesTest, LiftOffInTheSixthStepWithoutGroundThenPeakAndLanding) {
    std::vector<std::string> events;
    BallBehaviour::BallLiftOffEvent().Subscribe([&] { events.push_back("liftoff"); });
    BallBehaviour::BallInAirPeakedEvent().Subscribe([&] { events.push_back("peak"); });
    BallBehaviour::BallLandedEvent().Subscribe([&] { events.push_back("landed"); });
    // A hop of five steps fires nothing.
    floor_->SetActive(false);
    // Without gravity the ball stays where it is while the floor is gone, so the returning floor
    // finds it in contact again.
    body().setUseGravity(false);
    Steps(5);
    // The counter has reached five but no event has fired: lift-off takes a sixth step in a row
    // without ground, which keeps small bumps from counting as flight.
    EXPECT_EQ(ball_->inAir, 5);
    floor_->SetActive(true);
    Steps(1);
    EXPECT_TRUE(events.empty());

    // Thrown up from the floor: lift-off in the sixth step off the ground, the peak, the landing.
    body().setUseGravity(true);
    body().setVelocity({0, 6, 0});
    int steps = 0;
    // The loop stops at the first event, so the state checked below is that of the lift-off step
    // itself; the step bound keeps a missing event from hanging the test.
    while (events.empty() && steps < 100) {
        Steps(1);
        ++steps;
    }
    ASSERT_EQ(events, std::vector<std::string>{"liftoff"});
    EXPECT_TRUE(ball_->isAirborne);
    // The direction is 1 while the ball rises; the peak event belongs to the change from rising to
    // falling, so it must come between the other two.
    EXPECT_EQ(ball_->airborneDirection, 1);
    // The step count carries on from the first loop, so 200 bounds the whole flight.
    while (events.size() < 3 && steps < 200) {
        Steps(1);
        ++steps;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"liftoff", "peak", "landed"}));
    EXPECT_FALSE(ball_->isAirborne);
}

TEST_F(BallStatesTest, FallLimitGrowsWithHorizontalSpeed) {
    struct Case {
        float speed, limit;
    };
    // The limit grows from 25 by 8 * speed / 18 and stops at 33: a speed of 9 gives 29, 18 gives
    // 33, and 27 still gives 33.
    for (const Case& c : {Case{0, 25}, Case{9, 29}, Case{18, 33}, Case{27, 33}}) {
        ball_->SetToStartPoint(engine::Ref<engine::Transform>(start_->transform()));
        ball_->ResumeMovement();
        floor_->SetActive(false);
        // Drag would slow the ball during the fall and lower its limit along the way; without it
        // each case keeps its horizontal speed.
        body().setDrag(0.0f);
        body().setVelocity({c.speed, 0, 0});
        // A negative drop means that no death has happened yet. It ends the loop below, and if the
        // ball never dies it also fails the first check.
        float dropAtDeath = -1.0f, lastDrop = 0.0f;
        engine::Ref<BallBehaviour> ball = ball_;
        BallBehaviour::BallWillDieEvent().Clear();
        // The drop is read inside the event, before the respawn moves the ball and the height is
        // lost.
        BallBehaviour::BallWillDieEvent().Subscribe(
            [&] { dropAtDeath = ball->freeFallStartY - ball->transform().position().y; });
        for (int i = 0; i < 400 && dropAtDeath < 0; ++i) {
            // Taken before each frame, this is the last drop the ball survived. One value at or
            // below the limit and the next above it pin the death to the first frame past the
            // limit.
            if (ball_->freeFallStarted) lastDrop = ball_->freeFallStartY - ball_->transform().position().y;
            Frame();
        }
        EXPECT_GT(dropAtDeath, c.limit) << "speed " << c.speed;
        EXPECT_LE(lastDrop, c.limit) << "speed " << c.speed;
        EXPECT_TRUE(log_.Contains("AdsControl.ShowForceAds(gameplay_die)"));
        // The handler refers to locals of this pass, so it must be removed before they go out of
        // scope.
        BallBehaviour::BallWillDieEvent().Clear();
        floor_->SetActive(true);
    }
}

TEST_F(BallStatesTest, AKinematicallyDrivenBallNeverDies) {
    bool died = false;
    BallBehaviour::BallWillDieEvent().Subscribe([&] { died = true; });
    floor_->SetActive(false);
    // The ball is carried down 0.5 per step, matching the given velocity of -25 at 0.02 s a step,
    // and ends near -99. That is far beyond the largest limit of 33, so only being driven can
    // explain that it survives.
    for (int i = 0; i < 200; ++i) {
        ball_->SetManualData({0, 0.5f - 0.5f * static_cast<float>(i), 0}, glm::quat(1, 0, 0, 0), {0, -25, 0},
                             {0, 0, 0});
        Steps(1);
    }
    EXPECT_TRUE(ball_->isAirborne);
    EXPECT_FALSE(died);
}

TEST_F(BallStatesTest, DeathInNormalPlaySpendsALifeOrOpensTheRefill) {
    ball_->spawnTrs = engine::Ref<engine::Transform>(checkpoint_->transform());
    // Lives start at zero, so these two make the first death a paid one that leaves 1.
    data_->AddBall(2);
    ball_->CallWhenDie();
    EXPECT_EQ(Lives(), 1);
    EXPECT_TRUE(ball_->isActive) << "released at once";
    // The respawn places the ball half a unit above the checkpoint's origin, and the ball takes
    // its rotation and heading from it too.
    EXPECT_EQ(ball_->transform().position(), glm::vec3(0, 0.5f, 10));
    EXPECT_TRUE(
        engine::math::ApproxEqual(ball_->transform().rotation(), checkpoint_->transform().rotation()));
    EXPECT_NEAR(glm::length(ball_->heading - checkpoint_->transform().forward()), 0.0f, 1e-5);
    EXPECT_TRUE(log_.Contains("UIControl.SetBall(1)"));
    EXPECT_TRUE(log_.Contains("UIControl.CreateText(Respawn)"));
    EXPECT_TRUE(log_.Contains("UIControl.ActiveBtnSkip()"));

    // Takes the last life away, so the next death cannot pay and has to open the refill.
    data_->AddBall(-1);
    ball_->CallWhenDie();
    EXPECT_TRUE(log_.Contains("UIControl.CallRefill()"));
    EXPECT_FALSE(ball_->isActive);
    EXPECT_TRUE(body().isKinematic());
    auto giro = game::BallGiro::GetInstance();
    EXPECT_FALSE(giro->trsBall->gameObject().activeSelf()) << "hidden";
    // The ball has already been moved to the checkpoint but is kinematic, so it stays put for as
    // long as the player has not refilled.
    Steps(20);
    EXPECT_EQ(ball_->transform().position(), glm::vec3(0, 0.5f, 10)) << "waits for a refill";

    ball_->Refill();
    EXPECT_TRUE(giro->trsBall->gameObject().activeSelf());
    EXPECT_TRUE(log_.Contains("UIControl.CreateText(Refill)"));
    // The refill shows the ball at once but hands back control only after the drop-in, hence the
    // wait before the activity check.
    RunUntil(engine::Time::time() + 0.5f);
    EXPECT_TRUE(ball_->isActive);
    // The visual dropped in from one unit above and sounded its return.
    Frames(2);
    EXPECT_EQ(giro->trsBall->localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(sound_test::Heard("one-shot", "soundRespawn").size(), 1u);
}

TEST_F(BallStatesTest, DeathInARaceResumesAfterASecondWithoutALife) {
    manager_->gameType = GameType::racing;
    data_->AddBall(2);
    const float t0 = engine::Time::time();
    ball_->CallWhenDie();
    EXPECT_EQ(Lives(), 2);
    // The checks just before and exactly at one second bracket the delay; the start time is read
    // before the death so that the delay is measured from it.
    RunUntil(t0 + 0.98f);
    EXPECT_FALSE(ball_->isActive);
    RunUntil(t0 + 1.0f);
    EXPECT_TRUE(ball_->isActive);
}

TEST_F(BallStatesTest, MiniMapDeathSpendsALifeLikeANormalLevel) {
    manager_->gameType = GameType::portal;
    data_->AddBall(2);
    ball_->CallWhenDie();
    EXPECT_EQ(Lives(), 1);
}

TEST_F(BallStatesTest, WithoutARespawnPointDeathDoesNothing) {
    // The missing point is decided before the lives: there are none here, yet the ball stays
    // active, where a death with a respawn point would have stopped it for the refill.
    ball_->spawnTrs = {};
    const glm::vec3 at = ball_->transform().position();
    ball_->CallWhenDie();
    EXPECT_EQ(ball_->transform().position(), at);
    EXPECT_TRUE(ball_->isActive);
}

TEST_F(BallStatesTest, TwoCoinsInOneStepGiveTwentyAndTwoTexts) {
    // The two boxes reach from -0.45 to 0.05 and from -0.05 to 0.45, so both overlap the ball at
    // the same time and must each be counted, 10 coins apiece.
    for (float x : {-0.2f, 0.2f}) {
        auto coin = Box("Coin", {x, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, "Trigger", true);
        coin->tag = "Collectable";
        auto c = coin->AddComponent<game::CoinObject>();
        c->col = coin->GetComponent<engine::Collider>();
        c->parent = engine::Ref<engine::Transform>(coin->transform());
    }
    Steps(2);
    EXPECT_EQ(manager_->coin, 20);
    EXPECT_EQ(log_.Count("UIControl.CreateText(+10)"), 2u);
    EXPECT_EQ(sound_test::Heard("play", "audiCoin").size(), 2u) << "the cue restarts for each coin";
}

TEST_F(BallStatesTest, FinishGlidesBeyondTheTriggerAndEndsTheLevel) {
    auto gateObject = Box("Gate", {0, 0, 3}, {6, 4, 1}, "Trigger", true);
    gateObject->tag = "Finish";
    // The quarter turn separates the gate's forward, +X, from the +Z side on which the ball
    // approaches, so the end position tells which of the two the glide follows.
    gateObject->transform().setRotation(engine::math::Euler(0, 90, 0));
    auto gate = gateObject->AddComponent<game::FinishGate>();
    gate->col = gateObject->GetComponent<engine::Collider>();
    gate->parSystem =
        engine::GameObject::Create("Fx", &gateObject->transform())->AddComponent<engine::ParticleSystem>();
    gate->parSystem->playOnAwake = false;
    // The effect is stopped beforehand, so that playing afterwards can be put down to the pass.
    gate->parSystem->Stop();
    ball_->transform().setPosition({0, 0.5f, 2.8f});
    Steps(1);
    EXPECT_FALSE(gate->col->enabled()) << "disarmed by the pass";
    EXPECT_TRUE(gate->parSystem->isPlaying());
    EXPECT_EQ(game::Globals::appState(), game::AppState::menu);
    EXPECT_FALSE(ball_->isActive);
    EXPECT_FALSE(ball_->isPlaying);
    EXPECT_TRUE(log_.Contains("UIControl.CallEndGame()"));
    RunUntil(engine::Time::time() + 0.5f);
    // p + 5 f + 0.5 u, with f = +X for a gate turned 90 degrees.
    EXPECT_NEAR(glm::length(ball_->transform().position() - glm::vec3(5, 0.5f, 3)), 0.0f, 1e-4);
}

TEST_F(BallStatesTest, TriggersOfOtherTagsDoNothing) {
    Box("Plain", {0, 0.5f, 0}, {1, 1, 1}, "Trigger", true);
    auto tagged = Box("Respawn", {0, 0.5f, 0}, {1, 1, 1}, "Trigger", true);
    tagged->tag = "Respawn";
    // Messages logged during the set-up would otherwise match the search for any interface call.
    log_.Clear();
    Steps(2);
    EXPECT_TRUE(ball_->isActive);
    EXPECT_EQ(manager_->coin, 0);
    EXPECT_FALSE(log_.ContainsSubstring("UIControl.")) << "no floating text";
    EXPECT_TRUE(sound_test::Heard("play").empty()) << "no cue";
}

TEST_F(BallStatesTest, CheckpointBecomesTheRespawnPointAndGivesALife) {
    auto cp = Box("Cp", {0, 0.5f, 0}, {6, 3, 1}, "Trigger", true);
    cp->tag = "Spawnpoint";
    auto checkpoint = cp->AddComponent<game::ObjectCheckPoint>();
    checkpoint->col = cp->GetComponent<engine::Collider>();
    checkpoint->startpar =
        engine::GameObject::Create("StartFx", &cp->transform())->AddComponent<engine::ParticleSystem>();
    auto end = engine::GameObject::Create("EndFx", &cp->transform())->AddComponent<engine::ParticleSystem>();
    end->playOnAwake = false;
    end->Stop();
    checkpoint->endpar = end;
    Steps(2);
    EXPECT_EQ(ball_->spawnTrs, engine::Ref<engine::Transform>(cp->transform()));
    EXPECT_TRUE(checkpoint->iscollect);
    // The switched-off collider keeps the checkpoint from giving its life a second time.
    EXPECT_FALSE(checkpoint->col->enabled());
    // Checks emission, not playing: particles already released may still fade out.
    EXPECT_FALSE(checkpoint->startpar->isEmitting());
    EXPECT_TRUE(checkpoint->endpar->isPlaying());
    EXPECT_EQ(Lives(), 1);
    EXPECT_TRUE(log_.Contains("UIControl.CreateText(Check point)"));
    EXPECT_TRUE(log_.Contains("AdsControl.ShowForceAds(gameplay_checkpoint)"));
}

TEST_F(BallStatesTest, RouletteMultipliesTheRunsCoins) {
    auto segment = Box("Segment", {0, 0.5f, 1.2f}, {6, 3, 1});
    segment->tag = "Roullete";
    segment->AddComponent<game::ValueEndGameSuperBonus>()->value = 1.5f;
    manager_->coin = 33;
    body().setVelocity({0, 0, 3});
    Steps(30);
    // 33 * 1.5 is 49.5 and the fraction is dropped. The ball goes on touching the segment during
    // the 30 steps, and a second multiplication would show as 73.
    EXPECT_EQ(manager_->coin, 49);
    EXPECT_FALSE(ball_->isPlaying);
    EXPECT_TRUE(log_.Contains("UIControl.ChangeTextCoinIngame()"));
}

TEST_F(BallStatesTest, ImpactsSoundOnlyAfterTheFirstTouch) {
    // The walls' inner faces stand at 1.1 and -1.1, so the ball meets one in each half of the
    // test: the front one before any touch, the back one after it.
    Box("Front", {0, 0.5f, 1.2f}, {6, 3, 0.2f});
    Box("Back", {0, 0.5f, -1.2f}, {6, 3, 0.2f});
    body().setVelocity({0, 0, 4});
    Steps(20);
    EXPECT_TRUE(sound_test::Heard("one-shot").empty()) << "untouched since placed";
    // The touch itself switches the impact sounds on; its screen position plays no part in the
    // check.
    game::EventManager::FireOneTouchBegin({10, 10, 0});
    body().setVelocity({0, 0, -4});
    Steps(60);
    EXPECT_FALSE(sound_test::Heard("one-shot", "soundCollisionFloor").empty());
}
