// The camera outside the play follow: the tweened framings and their actions, the sways about
// them, the shake of the child camera, the scripted behaviours and the side view's slow motion.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/math/RandomSource.h"
#include "engine/math/Scalar.h"
#include "engine/tween/Tweens.h"
#include "game/core/SpawnPoint.h"
#include "tests/game/GameFixture.h"
#include "tests/support/VectorExpect.h"

using game::OrbitCamera;

namespace {

// The tests take this as the time one Frame() advances, 0.0125 s. Running to an end time less
// kFrame stops on the last frame before a tween arrives, and one more Frame() lands on it, so a
// change to the fixture's frame rate has to be made here too.
constexpr float kFrame = 1.0f / 80.0f;

}  // namespace

// Sets a camera behind a resting ball with the app in the menu state. The tests call a framing,
// run the simulated clock to a chosen moment and read the camera's values there; the derived
// fixtures switch to the game state for shakes and scripted views.
class CameraFramingTest : public GameTest {
  protected:
    // The ball is stopped before the camera is made, so the target stands still. The menu state is
    // set last, after the camera's first frame, and a derived SetUp that wants another state has
    // to set it after calling this one.
    void SetUp() override {
        GameTest::SetUp();
        ball_ = MakeBall({0, 0, 0});
        ball_->StopMovement();
        camera_ = MakeCamera(engine::Ref<engine::GameObject>(ball_->gameObject()));
        Frame();
        game::Globals::appState() = game::AppState::menu;
    }

    // The camera's fields by name, private ones included, as the dump reads them.
    template <class M>
    M Get(const char* name) const {
        // The result of FindField is used directly, so the name must be a registered field and M
        // its type.
        return engine::Registry::Of(*camera_)->FindField(name)->Get<M>(*camera_);
    }
    template <class M>
    void Set(const char* name, const M& value) {
        engine::Registry::Of(*camera_)->FindField(name)->Set<M>(*camera_, value);
    }
    // Writes the start values straight into the camera without a framing, so that the next call
    // tweens from known numbers.
    void Pose(float top, float pitch, float yaw, float distance) {
        Set("currentTop", top);
        camera_->currentAngleVertical = pitch;
        camera_->currentAngleHorizontal = yaw;
        camera_->currentDistance = distance;
    }
    static float Now() { return engine::Time::time(); }
    // An action owned by the ball that counts its runs.
    engine::Action Count(int& runs) {
        // The action holds a reference to the counter, so the int has to outlive every frame in
        // which the action could still run.
        return {ball_->gameObject(), [&runs] { ++runs; }};
    }
    // Frames until a new sway starts (the count moves on); false after `limit` seconds.
    bool UntilSway(float limit = 12.0f) {
        // Compares against the count at the call, so a sway that is already running does not
        // satisfy it. Sways are 10 s apart, and the default 12 s therefore covers a full interval
        // with some slack.
        const int before = Get<int>("index");
        const float end = Now() + limit;
        while (Now() < end) {
            Frame();
            if (Get<int>("index") != before) return true;
        }
        return false;
    }

    engine::Ref<game::BallBehaviour> ball_;
    engine::Ref<OrbitCamera> camera_;
};

TEST_F(CameraFramingTest, EachFramingEndsOnItsValuesAfterItsDurations) {
    // Pitch and yaw share angleSeconds, while the distance has its own duration, which is shorter
    // in every row but the menu's.
    struct Case {
        const char* name;
        std::function<void(OrbitCamera&)> call;
        float top, pitch, yaw, distance;
        float angleSeconds, distanceSeconds;
    };
    const std::vector<Case> cases = {
        {"menu", [](OrbitCamera& c) { c.CallMenuStart(false); }, 1, 30, -20, 5, 2, 2},
        {"shop", [](OrbitCamera& c) { c.CallShowBall({}); }, -1, 20, 0, 3.5f, 1, 0.8f},
        {"world map", [](OrbitCamera& c) { c.CallShowWorlmap({}); }, 2, 33, -5, 12, 1, 0.8f},
        {"back", [](OrbitCamera& c) { c.CallBackFromBall({}); }, 1, 30, -20, 5, 1, 0.8f},
        {"finish", [](OrbitCamera& c) { c.CallFinish(); }, 1, 15, -1, 15, 1, 0.45f},
        {"super-bonus", [](OrbitCamera& c) { c.CallFinishSuperBonus(); }, 1, 35, 0, 20, 1, 0.45f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // None of these four values equals a target in the table, so a value that never moved
        // cannot pass as having arrived.
        Pose(0.5f, 10, 100, 7);
        const float t0 = Now();
        c.call(*camera_);
        // Half way the default out-quadratic ease has covered three quarters.
        auto halfWay = [&] {
            // The ease is 1 - (1 - t)², which gives 0.75 at t = 0.5. For the menu the pitch goes
            // from 10 to 30, so after 1 s of its 2 s it should read 10 + 20 × 0.75 = 25.
            RunUntil(t0 + c.angleSeconds / 2);
            EXPECT_NEAR(camera_->currentAngleVertical, 10 + (c.pitch - 10) * 0.75f, 1e-3);
        };
        auto distanceArrives = [&] {
            // One frame before the end the distance must still be off its target, and on the next
            // frame it must be there, which pins the duration to a single frame.
            RunUntil(t0 + c.distanceSeconds - kFrame);
            EXPECT_NE(camera_->currentDistance, c.distance);
            Frame();
            EXPECT_FLOAT_EQ(camera_->currentDistance, c.distance);
        };
        // The clock only runs forward, so the earlier checkpoint has to come first. The finish and
        // super-bonus distances arrive at 0.45 s, before the 0.5 s midpoint of their angles; in
        // the other rows the midpoint comes first.
        if (c.distanceSeconds < c.angleSeconds / 2) {
            distanceArrives();
            halfWay();
        } else {
            halfWay();
            distanceArrives();
        }
        // The menu's two durations are both 2 s, so its angles have already arrived along with the
        // distance. The other rows still have between 0.2 s and 0.55 s of turning left.
        if (c.angleSeconds > c.distanceSeconds) {
            RunUntil(t0 + c.angleSeconds - kFrame);
            EXPECT_NE(camera_->currentAngleVertical, c.pitch);
            Frame();
        }
        EXPECT_FLOAT_EQ(camera_->top(), c.top);
        EXPECT_FLOAT_EQ(camera_->currentAngleVertical, c.pitch);
        EXPECT_FLOAT_EQ(camera_->currentAngleHorizontal, c.yaw);
    }
}

TEST_F(CameraFramingTest, AYawAbove180EndsAFullTurnUpAndIsTakenBackIntoRange) {
    struct Case {
        float from, halfWay;
    };
    // From 350 the yaw heads for 340, which is -20 plus a full turn, so it covers 10 degrees and
    // stands at 342.5 half way. From 100 it heads for -20 itself, covers 120 degrees and stands at
    // 10. Both must read -20 at the end.
    for (const Case& c : {Case{350, 350 - 10 * 0.75f}, Case{100, 100 - 120 * 0.75f}}) {
        SCOPED_TRACE(c.from);
        Pose(1, 30, c.from, 5);
        const float t0 = Now();
        camera_->CallMenuStart(false);
        RunUntil(t0 + 1);
        EXPECT_NEAR(camera_->currentAngleHorizontal, c.halfWay, 1e-3);
        RunUntil(t0 + 2);
        EXPECT_FLOAT_EQ(camera_->currentAngleHorizontal, -20);
    }
}

// Back and finish start no top tween when the top is already 1, and a difference of 0.001 is
// enough to start one for back. The shop and the world map start theirs even when the top is in
// place, and the banana finish leaves the top wherever it is.
TEST_F(CameraFramingTest, TheTopTweensWhenItMustMove) {
    struct Case {
        const char* name;
        float top;
        std::function<void(OrbitCamera&)> call;
        bool tweensTop;
    };
    const std::vector<Case> cases = {
        {"back, already at 1", 1, [](OrbitCamera& c) { c.CallBackFromBall({}); }, false},
        {"back, just off 1", 0.999f, [](OrbitCamera& c) { c.CallBackFromBall({}); }, true},
        {"finish, already at 1", 1, [](OrbitCamera& c) { c.CallFinish(); }, false},
        {"shop, already at -1", -1, [](OrbitCamera& c) { c.CallShowBall({}); }, true},
        {"world map, already at 2", 2, [](OrbitCamera& c) { c.CallShowWorlmap({}); }, true},
        {"banana, anywhere", 3, [](OrbitCamera& c) { c.CallFinishBanana(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No frame runs between the rows, so a top tween started by one row is still pending when
        // the next row calls. A row that expects false after one that expects true therefore also
        // requires its call to drop the pending tween.
        Set("currentTop", c.top);
        c.call(*camera_);
        EXPECT_EQ(engine::Tweens::IsTweening("tweenT"), c.tweensTop);
    }
}

TEST_F(CameraFramingTest, TheBananaFinishOnlyPullsBack) {
    // The pose differs from the pitch and yaw of every other framing, so any turn towards one of
    // them would show in the last checks.
    Pose(1, 17, 42, 6);
    const float t0 = Now();
    camera_->CallFinishBanana();
    EXPECT_FALSE(engine::Tweens::IsTweening("tweenV"));
    EXPECT_FALSE(engine::Tweens::IsTweening("tweenH"));
    RunUntil(t0 + 5 - kFrame);
    EXPECT_LT(camera_->currentDistance, 12);
    Frame();
    EXPECT_FLOAT_EQ(camera_->currentDistance, 12);
    // This is 15 s after the pull back has ended, longer than the 10 s between sways, so an armed
    // sway would have started and moved both the angles and the count.
    RunUntil(t0 + 20);
    EXPECT_FLOAT_EQ(camera_->currentAngleVertical, 17);
    EXPECT_FLOAT_EQ(camera_->currentAngleHorizontal, 42);
    EXPECT_EQ(Get<int>("index"), 0) << "no sway after the banana finish";
}

// The ball is moved after each call: the shop must keep the place the ball had when it was called,
// and the world map must take the new one.
TEST_F(CameraFramingTest, TheShopHoldsItsCentreWhileTheWorldMapFollowsTheBall) {
    ball_->transform().setPosition({1, 0, 0});
    camera_->CallShowBall({});
    ball_->transform().setPosition({5, 0, 0});
    Frames(3);
    EXPECT_EQ(camera_->currentTargetPosition, Vec3(1, 0, 0));
    camera_->CallShowWorlmap({});
    ball_->transform().setPosition({9, 0, 0});
    Frame();
    EXPECT_EQ(camera_->currentTargetPosition, Vec3(9, 0, 0));
}

// Each kind swings +1 on an even count and -r1 on an odd one, dips by r2 and comes back, every
// 10 s; the count is shared, so the kinds follow on from each other.
TEST_F(CameraFramingTest, SwaysSwingByTheirCountAndDipWithinTheirKindsRanges) {
    // Pitch and yaw are where the framing settles. The swing range applies to odd counts, as an
    // even count swings by exactly 1, and the dip range applies to both.
    struct Kind {
        const char* name;
        std::function<void(OrbitCamera&)> call;
        float pitch, yaw, swingMin, swingMax, dipMin, dipMax;
    };
    const std::vector<Kind> kinds = {
        {"menu", [](OrbitCamera& c) { c.CallMenuStart(true); }, 30, -20, 3, 6, 2, 4},
        {"world map", [](OrbitCamera& c) { c.CallShowWorlmap({}); }, 33, -5, 3, 6, 2, 4},
        {"finish", [](OrbitCamera& c) { c.CallFinish(); }, 15, -1, 1, 3, 1, 2},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        k.call(*camera_);
        // UntilSway returns in the very frame in which the count moves, so the time read next is
        // the start of the sway.
        ASSERT_TRUE(UntilSway());
        float start = Now();
        for (int sway = 0; sway < 3; ++sway) {
            // The count has already been raised when the sway is seen. The first sway starts on
            // count 0 and index then reads 1, so an odd index means that the running sway had an
            // even count.
            const bool even = Get<int>("index") % 2 == 1;  // counted already
            // Five seconds is the middle of the 10 s sway, where the pitch is at its lowest. For
            // the menu that is 30 less 2 to 4, so between 26 and 28.
            RunUntil(start + 5);
            const float dip = k.pitch - camera_->currentAngleVertical;
            EXPECT_GE(dip, k.dipMin);
            EXPECT_LE(dip, k.dipMax);
            ASSERT_TRUE(UntilSway());
            EXPECT_GE(Now() - start, 10.0f);
            EXPECT_LE(Now() - start, 10.0f + kFrame * 1.01f) << "a sway every 10 s";
            start = Now();
            // The next sway starts where this one ended.
            EXPECT_FLOAT_EQ(camera_->currentAngleVertical, k.pitch);
            // The swing is measured from the framing's own yaw, not from where the last sway
            // ended, so the swings do not add up. For the menu an even sway ends on -19 and an odd
            // one somewhere between -23 and -26.
            if (even) {
                EXPECT_FLOAT_EQ(camera_->currentAngleHorizontal, k.yaw + 1);
            } else {
                const float swing = k.yaw - camera_->currentAngleHorizontal;
                EXPECT_GE(swing, k.swingMin);
                EXPECT_LE(swing, k.swingMax);
            }
        }
    }
}

// The finish arms its sway 1 s in the past, so it starts in the frame its yaw arrives; the menu
// and the world map start theirs a frame later, and the instant menu framing on the next frame.
TEST_F(CameraFramingTest, TheFirstSwayStartsWhenItsFramingArrives) {
    // framesAfter is how many frames pass between the yaw's arrival and the start of the sway. A
    // yawSeconds of 0 marks a framing that is set at once and has no arrival to wait for.
    struct Case {
        const char* name;
        std::function<void(OrbitCamera&)> call;
        float yawSeconds, yaw;
        int framesAfter;
    };
    const std::vector<Case> cases = {
        {"finish", [](OrbitCamera& c) { c.CallFinish(); }, 1, -1, 0},
        {"menu", [](OrbitCamera& c) { c.CallMenuStart(false); }, 2, -20, 1},
        {"world map", [](OrbitCamera& c) { c.CallShowWorlmap({}); }, 1, -5, 1},
        {"menu at once", [](OrbitCamera& c) { c.CallMenuStart(true); }, 0, -20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The yaw of 40 is away from every target, so the check one frame before arrival has a
        // difference to find.
        Pose(1, 25, 40, 8);
        const float t0 = Now();
        const int before = Get<int>("index");
        c.call(*camera_);
        if (c.yawSeconds > 0) {
            RunUntil(t0 + c.yawSeconds - kFrame);
            EXPECT_NE(camera_->currentAngleHorizontal, c.yaw);
            Frame();
            EXPECT_FLOAT_EQ(camera_->currentAngleHorizontal, c.yaw) << "the yaw arrives";
        }
        // On the arrival frame only the finish has counted a sway. One frame later every row must
        // stand at exactly one more than before, which also shows that the finish does not start a
        // second sway straight away.
        EXPECT_EQ(Get<int>("index"), before + (c.framesAfter == 0 ? 1 : 0));
        Frame();
        EXPECT_EQ(Get<int>("index"), before + 1);
    }
}

TEST_F(CameraFramingTest, AfterTheSuperBonusTheFirstDipGoesFrom35ToBetween13And14) {
    camera_->CallFinishSuperBonus();
    ASSERT_TRUE(UntilSway());
    EXPECT_FLOAT_EQ(camera_->currentAngleVertical, 35);
    // The sway starts from the pitch of 35 that the super-bonus framing left. The low point of 13
    // to 14 equals the plain finish's pitch of 15 less its dip of 1 to 2, so the first dip is far
    // deeper than those that follow a plain finish.
    RunUntil(Now() + 5);
    EXPECT_GE(camera_->currentAngleVertical, 13);
    EXPECT_LE(camera_->currentAngleVertical, 14);
}

TEST_F(CameraFramingTest, ClosingTheShopEarlyDropsItsActionAndRunsTheBackActionOnArrival) {
    int shown = 0, back = 0;
    camera_->CallShowBall(Count(shown));
    // The shop's move takes 0.8 s, so at 0.5 s its action is still waiting to be run.
    RunUntil(Now() + 0.5f);
    const float closed = Now();
    camera_->CallBackFromBall(Count(back));
    RunUntil(closed + 0.8f - kFrame);
    EXPECT_EQ(back, 0);
    Frame();
    EXPECT_EQ(back, 1);
    // Well past the time when the shop's own move would have ended, so an action that was only
    // postponed would have been counted by now. The back action must not have run a second time
    // either.
    RunUntil(closed + 5);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(back, 1);
}

TEST_F(CameraFramingTest, AFramingCutShortLeavesNoSwayArmed) {
    // The menu's yaw cut off by play, then back in the menu without a framing.
    camera_->CallMenuStart(false);
    // Half way through the menu's 2 s turn, so the sway that would follow the yaw's arrival is
    // still to come.
    RunUntil(Now() + 1);
    game::Globals::appState() = game::AppState::game;
    camera_->CallPlay();
    game::Globals::appState() = game::AppState::menu;
    // Fifteen seconds is longer than the 10 s between sways, so a sway left armed by the cut
    // framing would show up as a change in the count.
    EXPECT_FALSE(UntilSway(15)) << "after play";
    // The finish cut off by the banana finish.
    camera_->CallFinish();
    RunUntil(Now() + 0.5f);
    camera_->CallFinishBanana();
    EXPECT_FALSE(UntilSway(15)) << "after the banana finish";
    // The count only shows that no sway has started, so the flag is checked as well.
    EXPECT_FALSE(camera_->swayArmed());
}

// ---- shake --------------------------------------------------------------------------------

class CameraShakeTest : public CameraFramingTest {
  protected:
    // The base SetUp ends by setting the menu state, so the game state has to be set after it.
    void SetUp() override {
        CameraFramingTest::SetUp();
        game::Globals::appState() = game::AppState::game;
    }
    // The shake moves the child camera within the rig, so its local position is the offset alone,
    // and it is zero at rest.
    Vec3 Offset() const { return camera_->camera->transform().localPosition(); }
};

// The offsets, read against the same random draws, show the envelope: full amplitude for the
// first three quarters, then falling linearly to nothing at the end; the rig itself stays put.
TEST_F(CameraShakeTest, TheShakeIsFullForThreeQuartersThenFadesToRest) {
    camera_->lerpUpdate = false;  // the rig stands still on the resting ball
    Frame();
    const Vec3 rig = camera_->transform().position();
    // A copy of the global generator taken just before the shake, so it yields the draws the
    // camera is about to make without using them up. Any other draw from the global generator
    // during the loop would put the two out of step.
    engine::math::RandomSource draws = engine::math::Random::Global();
    camera_->Shake(0.2f, 0.15f);
    float elapsed = 0.0f;
    int frames = 0;
    while (camera_->isShaking() && frames < 30) {
        // The time is advanced before the first comparison, and no Frame() has run by then, so
        // Shake itself must apply the first step of the shake.
        elapsed += kFrame;
        const float p = elapsed / 0.2f;
        // The two parts meet at p = 0.75, where 4 × 0.25 is 1. At p = 0.9 the factor is 0.4 and
        // the amplitude 0.06; the clamp to zero covers a last step that lands just past the end.
        const float amplitude = 0.15f * (p <= 0.75f ? 1.0f : std::max(0.0f, 4.0f * (1.0f - p)));
        // Two draws a step, x before y, each mapped from 0..1 to -1..1. Swapping them would
        // compare each axis with the other's draw.
        const float u1 = draws.Range(0.0f, 1.0f), u2 = draws.Range(0.0f, 1.0f);
        ExpectNear(Offset(), Vec3((2 * u1 - 1) * amplitude, (2 * u2 - 1) * amplitude, 0), 1e-5f);
        EXPECT_EQ(camera_->transform().position(), rig);
        Frame();
        ++frames;
    }
    // 0.2 s is 16 frames of 1/80 s. The seventeenth allows for the rounding of the summed frame
    // times.
    EXPECT_GE(frames, 16);
    EXPECT_LE(frames, 17);
    EXPECT_FALSE(camera_->isShaking());
    EXPECT_EQ(Offset(), Vec3(0));
}

TEST_F(CameraShakeTest, AShakeWhileOneRunsIsIgnored) {
    camera_->Shake(0.1f, 0.15f);
    Frames(2);
    camera_->Shake(5.0f, 10.0f);
    float largest = 0;
    // Starts at 2 for the frames already run. The first shake's 0.1 s is 8 frames, so the limit of
    // 9 leaves one for rounding, while a shake of 5 s would run into the loop's cap.
    int frames = 2;
    for (; camera_->isShaking() && frames < 100; ++frames) {
        largest = std::max({largest, std::abs(Offset().x), std::abs(Offset().y)});
        Frame();
    }
    EXPECT_LE(frames, 9) << "not extended";
    EXPECT_LE(largest, 0.15f) << "not strengthened";
}

TEST_F(CameraShakeTest, AFreezeOrAnAirborneBallEndsTheShakeAtOnce) {
    for (const char* cause : {"freeze", "airborne"}) {
        SCOPED_TRACE(cause);
        // The shake is a full second long, so an end on the second frame can only come from the
        // cause under test.
        camera_->Shake(1.0f, 0.15f);
        Frame();
        ASSERT_NE(Offset(), Vec3(0));
        if (std::string(cause) == "freeze")
            game::EventManager::GameFreeze();
        else
            ball_->isAirborne = true;
        Frame();
        EXPECT_FALSE(camera_->isShaking());
        EXPECT_EQ(Offset(), Vec3(0));
        // Both causes are undone whichever was used, so that the next round's shake can start.
        game::EventManager::GameUnfreeze();
        ball_->isAirborne = false;
    }
}

// Through the ball's contacts: a touched ball rolling into a wall shakes the camera by the
// impact, nothing for a soft one, the strongest (0.2 s, at most 0.15) for a hard one.
TEST_F(CameraShakeTest, TheBallsImpactsSetTheShake) {
    // The floor's top is at y = 0 and the wall's near face at z = 5.5. The start position puts the
    // ball 0.2 s of travel before z = 5: at 4.8 for speed 1 and at -1 for speed 30.
    Box("Floor", {0, -0.5f, 0}, {8, 1, 40});
    Box("Wall", {0, 1, 6}, {8, 2, 1});
    struct Case {
        float speed;
        bool shakes;
    };
    for (const Case& c : {Case{1, false}, Case{30, true}}) {
        SCOPED_TRACE(c.speed);
        // About 0.2 s before the wall.
        ball_->transform().setPosition({0, 0.5f, 5 - 0.2f * c.speed});
        ball_->ResumeMovement();
        ball_->initState = false;
        ball_->rigidbody->setVelocity({0, 0, c.speed});
        int frames = 0, shaking = 0;
        float largest = 0;
        // Ends once a shake has been seen and is over. The soft impact never meets that condition
        // and uses all 160 frames, 2 s, which leaves ample time after the contact for a late shake
        // to be counted.
        for (; frames < 160 && !(shaking > 0 && !camera_->isShaking()); ++frames) {
            Frame();
            if (camera_->isShaking()) {
                ++shaking;
                largest = std::max({largest, std::abs(Offset().x), std::abs(Offset().y)});
            }
        }
        if (c.shakes) {
            // 0.2 s is 16 frames, with one frame allowed on either side.
            EXPECT_GE(shaking, 15) << "0.2 s";
            EXPECT_LE(shaking, 17);
            EXPECT_GT(largest, 0.05f);
            EXPECT_LE(largest, 0.15f);
        } else {
            EXPECT_EQ(shaking, 0);
        }
        ball_->StopMovement();
    }
}

// ---- scripted behaviours and the side view -------------------------------------------------

class CameraBehaviourTest : public CameraFramingTest {
  protected:
    void SetUp() override {
        CameraFramingTest::SetUp();
        game::Globals::appState() = game::AppState::game;
    }
};

TEST_F(CameraBehaviourTest, TheGateOpenViewTurnsHalfRoundWhenTheBallIsPastTheGate) {
    auto gate = engine::GameObject::Create("Gate");
    gate->transform().setPosition({0, 0, 10});
    gate->transform().setRotation(engine::math::Euler(0, 30, 0));
    struct Case {
        float ballZ, yaw;
    };
    // The gate stands at z = 10 and is turned 30 degrees. With the ball at 0 the view takes the
    // gate's yaw as it is; at 20 the ball is beyond the gate and the yaw becomes 30 + 180 = 210.
    for (const Case& c : {Case{0, 30}, Case{20, 210}}) {
        SCOPED_TRACE(c.ballZ);
        ball_->transform().setPosition({0, 0, c.ballZ});
        camera_->CustomBehaviourGateOpenStart(gate);
        EXPECT_EQ(Get<std::string>("customBehaviour"), "gateopen");
        EXPECT_NEAR(Get<float>("customAngleHorizontal"), c.yaw, 1e-3);
        EXPECT_FLOAT_EQ(camera_->acceleration, 0.3f);
        Frame();
        EXPECT_FLOAT_EQ(camera_->distance, 6) << "the play follow holds the distance";
        EXPECT_FLOAT_EQ(camera_->lerpFactorDistance, 6);
        camera_->CustomBehaviourGateOpenEnd();
        EXPECT_EQ(Get<std::string>("customBehaviour"), "");
        EXPECT_FLOAT_EQ(camera_->acceleration, 0);
    }
}

TEST_F(CameraBehaviourTest, TheDelayedBallResetViewStartsAndEndsByName) {
    game::SpawnPoint::SetPosition({0, 0, 10}, true);
    // Pitched down: the reset view measures the yaw on the unflattened axis, the watch on the level.
    game::SpawnPoint::SetRotation(engine::math::Euler(30, 45, 0));
    const float t0 = Now();
    camera_->CustomBehaviourOnBallResetStartDelayed(0.5f);
    RunUntil(t0 + 0.5f - kFrame);
    EXPECT_EQ(Get<std::string>("customBehaviour"), "");
    Frame();
    EXPECT_EQ(Get<std::string>("customBehaviour"), "ballreset");
    const Vec3 f = game::SpawnPoint::GetGameObject()->transform().forward();
    // With a pitch of 30 and a yaw of 45 the forward axis has z = cos 30 × cos 45, about 0.612, so
    // this yaw is about 52.2 degrees. The watch view below flattens the axis first and gets 45.
    EXPECT_NEAR(camera_->angleHorizontal, std::acos(f.z) * engine::math::kRad2Deg, 1e-3);
    EXPECT_FLOAT_EQ(camera_->distance, 7.8f);
    EXPECT_FLOAT_EQ(camera_->lerpFactorAngleHorizontal, 100) << "forced by the play follow";
    // Ending another behaviour's view does nothing.
    camera_->CustomBehaviourGateOpenEnd();
    EXPECT_EQ(Get<std::string>("customBehaviour"), "ballreset");

    camera_->CustomBehaviourOnBallResetEndDelayed(0.25f);
    RunUntil(Now() + 0.25f);
    EXPECT_EQ(Get<std::string>("customBehaviour"), "");
    EXPECT_LT(camera_->acceleration, 0.02f) << "the follow comes back from a standing start";

    camera_->CustomBehaviourWatchSpawnPoint();
    EXPECT_NEAR(camera_->angleHorizontal, 45, 1e-3);
    // The running view is now the watch one, so the end of the ball reset view must leave it in
    // place.
    camera_->CustomBehaviourOnBallResetEnd();
    EXPECT_EQ(Get<std::string>("customBehaviour"), "watchspawnpoint");
}

// The side view slows the game to a tenth for a moment and eases it back; the ease alone would
// stop just short of 1, so it snaps there, and ending the view restores full speed at once.
TEST_F(CameraBehaviourTest, TheSideViewsSlowMotionComesBackToFullSpeed) {
    // Without gravity or drag the ball keeps its 18 units a second, so the side view follows a
    // steady target.
    ball_->ResumeMovement();
    ball_->rigidbody->setUseGravity(false);
    ball_->rigidbody->setDrag(0);
    ball_->rigidbody->setVelocity({0, 0, 18});
    Frame();
    camera_->SwitchToLateralView();
    EXPECT_FLOAT_EQ(camera_->distance, 5.8f + 6);
    EXPECT_FLOAT_EQ(camera_->height, -3);
    // Measured on the real clock, as the game clock itself is slowed: at a tenth of the speed, 2.9
    // real seconds are only about 0.29 s of game time.
    const float started = engine::Time::realtimeSinceStartup();
    while (engine::Time::realtimeSinceStartup() < started + 2.9f) Frame();
    EXPECT_NEAR(engine::Time::timeScale(), 0.1f, 1e-3);
    while (engine::Time::realtimeSinceStartup() < started + 10.0f) Frame();
    // An exact comparison on purpose, since an ease that stopped a hair short of 1 would pass a
    // tolerance.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    camera_->SwitchToLateralView();
    Frames(40);
    // Makes sure that the slow motion is in force, or the return to full speed below would prove
    // nothing.
    ASSERT_LT(engine::Time::timeScale(), 0.5f);
    camera_->EndLateralView();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(camera_->lateralView);
    EXPECT_FLOAT_EQ(camera_->height, 0);
    // Without a side view it leaves a stopped game stopped.
    engine::Time::setTimeScale(0);
    camera_->EndLateralView();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The time scale is global, so it is put back before the test ends.
    engine::Time::setTimeScale(1);
}
