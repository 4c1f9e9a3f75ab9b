// The run replayer on the player ball, its panel controls, the facade and the swipe hint view.
#include <cmath>

#include "engine/math/Rotation.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/Game.h"
#include "game/play/GameRecorder.h"
#include "game/play/GameRecorderPlayer.h"
#include "game/play/TutorialInterface.h"
#include "game/play/TutorialRecordControl.h"
#include "game/play/TutorialTouchView.h"
#include "tests/game/GameFixture.h"
#include "tests/support/VectorExpect.h"

namespace {

using engine::Ref;
using game::GameRecorderPlayer;
using game::TutorialInterface;
using game::TutorialRecordControl;
using game::TutorialTouchView;
using glm::vec2;

void ExpectNear2(const vec2& a, const vec2& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// The scene's hint set-up in small: a root canvas "Tutorial Canvas" with the facade, a panel and
// a view anchored at its lower-left corner holding head (its tail below it) and hand.
class ReplayTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        ball_ = MakeBall(Vec3(0.0f, 5.0f, 0.0f));
        auto canvas = engine::RectTransform::CreateObject("Tutorial Canvas");
        canvas->AddComponent<engine::Canvas>();
        player_ = canvas->AddComponent<GameRecorderPlayer>();
        recorder_ = canvas->AddComponent<game::GameRecorder>();
        facade_ = canvas->AddComponent<TutorialInterface>();

        auto panel = engine::RectTransform::CreateObject("RecordControl", &canvas->transform());
        panel_ = panel->AddComponent<TutorialRecordControl>();
        panel_->gameRecorder = recorder_;
        panel_->gameRecorderPlayer = player_;
        panel_->buttonPlay = engine::RectTransform::CreateObject("BtnReplay", &panel->transform())
                                 ->AddComponent<engine::Button>();
        panel_->buttonRec = engine::RectTransform::CreateObject("BtnRec", &panel->transform())
                                ->AddComponent<engine::Button>();
        panel_->textStatus =
            engine::RectTransform::CreateObject("Status", &panel->transform())->AddComponent<engine::Text>();

        auto view = engine::RectTransform::CreateObject("TouchView", &canvas->transform());
        auto* rect = static_cast<engine::RectTransform*>(&view->transform());
        // With both anchors at the lower-left corner, anchoredPosition is measured from there in
        // canvas units, so a touch fraction turns into an expected position by plain
        // multiplication with Canvas().
        rect->setAnchorMin(vec2(0.0f));
        rect->setAnchorMax(vec2(0.0f));
        head_ = Picture("Head", view->transform(), vec2(64.0f));
        // A child of the head, so it turns with it. Its width of 40 differs from the head's 64,
        // which lets the stretch test see that the tail takes over the head's width.
        tail_ = Picture("Tail", head_->transform(), vec2(40.0f, 64.0f));
        hand_ = Picture("Hand", view->transform(), vec2(120.0f, 150.0f));
        // Set with the scene before the view is enabled, as a template would.
        view->SetActive(false);
        view_ = view->AddComponent<TutorialTouchView>();
        view_->canvasRect =
            Ref<engine::RectTransform>(static_cast<engine::RectTransform*>(&canvas->transform()));
        view_->trailHead = head_;
        view_->trailTail = tail_;
        view_->hand = hand_;
        view->SetActive(true);
        facade_->touchView = view_;
        facade_->recordControl = panel_;
    }

    static Ref<engine::Image> Picture(const char* name, engine::Transform& parent, vec2 size) {
        auto g = engine::RectTransform::CreateObject(name, &parent);
        static_cast<engine::RectTransform&>(g->transform()).setSizeDelta(size);
        return g->AddComponent<engine::Image>();
    }

    // `steps` recorded steps at (0, 1, k) and the flicks' "f", each flick from (0.1 k, 0.2) to
    // (0.1 k, 0.8) over 0.1 s; ready to replay.
    void Load(int steps, const std::vector<int>& flicks) {
        // The lists are appended to, not replaced, so a second Load in one test needs them emptied
        // first by disabling the replayer. A step's z equals its index and its speed is 1, which
        // is how the tests tell which step was applied.
        for (int k = 0; k < steps; ++k) {
            player_->recordPosition.push_back(Vec3(0.0f, 1.0f, static_cast<float>(k)));
            player_->recordRotation.push_back(engine::math::Quat(1.0f, 0.0f, 0.0f, 0.0f));
            player_->recordVelocity.push_back(Vec3(0.0f, 0.0f, 1.0f));
            player_->recordAngularVelocity.push_back(Vec3(0.0f));
        }
        for (size_t k = 0; k < flicks.size(); ++k) {
            player_->recordTouchFrames.push_back(flicks[k]);
            player_->recordTouchStarts.push_back(Vec3(0.1f * static_cast<float>(k), 0.2f, 0.0f));
            player_->recordTouchEnds.push_back(Vec3(0.1f * static_cast<float>(k), 0.8f, 0.0f));
            player_->recordTouchDurations.push_back(0.1f);
        }
        player_->isAvailable = true;
    }

    engine::RectTransform& ViewRect() const {
        return static_cast<engine::RectTransform&>(view_->transform());
    }
    static vec2 Canvas() { return vec2(1080.0f, 1920.0f); }  // a 540 x 960 screen in canvas units

    Ref<game::BallBehaviour> ball_;
    Ref<GameRecorderPlayer> player_;
    Ref<game::GameRecorder> recorder_;
    Ref<TutorialInterface> facade_;
    Ref<TutorialRecordControl> panel_;
    Ref<TutorialTouchView> view_;
    Ref<engine::Image> head_, tail_, hand_;
};

// ---- the replay ----------------------------------------------------------------------------

TEST_F(ReplayTest, AReplayTakesOneStepPerPhysicsStepAndResumesTheBallRightAfterTheLast) {
    int resumed = 0;
    game::BallBehaviour::BallResumedEvent().Subscribe([&] { ++resumed; });
    Load(3, {});
    Frame();
    player_->Play(false, false);
    // Step k puts the ball at pose k. The first two of the three steps are checked here: the body
    // is held kinematic while the ball still counts as active, and velocityMagnitude follows the
    // recorded velocity.
    for (int k = 0; k < 2; ++k) {
        Steps(1);
        EXPECT_TRUE(player_->isPlaying);
        EXPECT_TRUE(ball_->rigidbody->isKinematic());
        EXPECT_TRUE(ball_->isActive);
        ExpectNear(ball_->transform().position(), Vec3(0.0f, 1.0f, static_cast<float>(k)), 1e-5f);
        EXPECT_FLOAT_EQ(ball_->velocityMagnitude, 1.0f);
    }
    EXPECT_EQ(resumed, 0);
    EXPECT_FALSE(log_.Contains("1"));
    Steps(1);
    EXPECT_FALSE(player_->isPlaying);
    EXPECT_EQ(player_->recordFrame, 3);
    EXPECT_EQ(resumed, 1);
    EXPECT_FALSE(ball_->rigidbody->isKinematic());
    EXPECT_TRUE(log_.Contains("1"));
    // Placed at the last pose, then its own physics from rest.
    EXPECT_NEAR(ball_->transform().position().z, 2.0f, 1e-4f);
    Steps(3);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(log_.Count("1"), 1u);
}

TEST_F(ReplayTest, EachHintStartsFiveStepsAheadOfItsFlickAndOnlyOnce) {
    struct Case {
        std::vector<int> flicks;
        std::vector<int> shownAt;  // the step applied when each hint started
    };
    for (const Case& c : {
             // A hint is due at its flick's step minus five: 5 gives step 0 and 40 gives step 35.
             // In the second row 2 and 3 are both overdue at step 0, but a step starts one hint at
             // most, so the second waits for step 1; 20 gives 15.
             Case{{5, 40}, {0, 35}},
             // Already due when the replay starts: shown at once, in order, and the later ones
             // are still shown.
             Case{{2, 3, 20}, {0, 1, 15}},
         }) {
        SCOPED_TRACE(::testing::PrintToString(c.flicks));
        player_->setEnabled(false);  // drops the lists
        player_->setEnabled(true);
        Load(45, c.flicks);
        Frame();
        player_->Play(false, false);
        std::vector<int> shownAt;
        for (int step = 0; player_->isPlaying; ++step) {
            // The counter holds the number of hints already started, so before the step it is also
            // the index of the next flick. That index gives the expected start: flick 1 begins at
            // (0.1, 0.2), which is (108, 384) on the canvas.
            const int before = player_->currentStepTouches;
            Steps(1);
            if (player_->currentStepTouches == before) continue;
            ASSERT_EQ(player_->currentStepTouches, before + 1) << "one hint per step";
            shownAt.push_back(step);
            const vec2 start = vec2(0.1f * static_cast<float>(before), 0.2f) * Canvas();
            ExpectNear2(ViewRect().anchoredPosition(), start, 1e-3f);
        }
        EXPECT_EQ(shownAt, c.shownAt);
        EXPECT_FALSE(player_->haveTouches);
    }
}

TEST_F(ReplayTest, PlayOnAnUnavailableReplayerDoesNothingNotEvenTheRestart) {
    engine::GameObject::Create("_GAME_")->AddComponent<game::Game>();
    int resets = 0;
    game::EventManager::WorldResetEvent().Subscribe([&] { ++resets; });
    Frame();
    const game::GameState state = game::Game::gameState();
    player_->Play(true, true);  // no recording set
    EXPECT_FALSE(player_->isPlaying);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(game::Game::gameState(), state);
    Steps(2);
    EXPECT_EQ(player_->recordFrame, 0);
}

TEST_F(ReplayTest, PlayWithARestartResetsTheWorldAndPosesTheBallInTheNextStep) {
    engine::GameObject::Create("_GAME_")->AddComponent<game::Game>();
    int resets = 0;
    game::EventManager::WorldResetEvent().Subscribe([&] { ++resets; });
    Load(10, {});
    Frame();
    // The reset happens inside the call: the ball made at height 5 is already at the origin when
    // Play returns. The recorded pose waits for the next physics step, after which the body is
    // kinematic.
    player_->Play(true, false);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(game::Game::gameState(), game::GameState::ReadyToStart);
    ExpectNear(ball_->transform().position(), Vec3(0.0f), 1e-5f);  // reset at the world origin
    Steps(1);
    EXPECT_TRUE(ball_->rigidbody->isKinematic());
    ExpectNear(ball_->transform().position(), Vec3(0.0f, 1.0f, 0.0f), 1e-5f);
}

TEST_F(ReplayTest, ARecordingWithoutStepsEndsInItsFirstStep) {
    // With no pose to apply, the replay still goes through its normal end, so the ball isn't left
    // kinematic.
    Load(0, {});
    Frame();
    player_->Play(false, false);
    Steps(1);
    EXPECT_FALSE(player_->isPlaying);
    EXPECT_FALSE(ball_->rigidbody->isKinematic());
    EXPECT_TRUE(log_.Contains("1"));
}

// ---- the panel ------------------------------------------------------------------------------

TEST_F(ReplayTest, PlayDuringAReplayStopsItAndResumesTheBallAtOnce) {
    player_->data = "Recordings/GameRecording_1";
    Frame();
    panel_->ShowControls(true);
    // OnPlay is a toggle: the first call starts the replay, the second stops it. That stop gives
    // the ball back within the same call, without waiting for a step, and logs 2, while 1 belongs
    // to a replay that ran to its end.
    panel_->OnPlay();
    EXPECT_TRUE(player_->isPlaying);
    EXPECT_EQ(panel_->textStatus->text(), "PLAY");
    Steps(4);
    EXPECT_TRUE(ball_->rigidbody->isKinematic());
    panel_->OnPlay();
    EXPECT_FALSE(player_->isPlaying);
    EXPECT_TRUE(log_.Contains("2"));
    EXPECT_FALSE(ball_->rigidbody->isKinematic());
    EXPECT_EQ(panel_->textStatus->text(), "");
    EXPECT_FALSE(log_.Contains("1"));
}

TEST_F(ReplayTest, PlayFromResourcesLeavesTheBallKinematicAtTheLastPoseAndLogsNothing) {
    player_->data = "Recordings/GameRecording_1";
    Frame();
    panel_->PlayFromResources();
    ASSERT_TRUE(player_->isAvailable);
    // The length comes from the loaded recording, so the test doesn't depend on how long that
    // resource is. Stepping exactly that many times reaches the end.
    const int steps = static_cast<int>(player_->recordPosition.size());
    const Vec3 last = player_->recordPosition.back();
    log_.Clear();
    Steps(steps);
    EXPECT_FALSE(player_->isPlaying);
    // Further steps show that the end is stable: the body is still kinematic, so physics doesn't
    // carry the ball away from the last pose.
    Steps(3);
    EXPECT_TRUE(ball_->rigidbody->isKinematic());
    ExpectNear(ball_->transform().position(), last, 1e-4f);
    EXPECT_FALSE(log_.Contains("1"));
    EXPECT_FALSE(log_.Contains("2"));
}

TEST_F(ReplayTest, DisablingThePanelStopsTheReplayWithoutResumingTheBall) {
    int resumed = 0;
    game::BallBehaviour::BallResumedEvent().Subscribe([&] { ++resumed; });
    Load(10, {});
    Frame();
    player_->Play(false, false);
    Steps(2);
    // Unlike a stop through OnPlay, this leaves the ball as the replay had it: kinematic, with no
    // resumed event. recordFrame stays at 2 over the next steps, so the replay really stands
    // still.
    panel_->setEnabled(false);
    EXPECT_FALSE(player_->isPlaying);
    Steps(2);
    EXPECT_EQ(player_->recordFrame, 2);
    EXPECT_TRUE(ball_->rigidbody->isKinematic());
    EXPECT_EQ(resumed, 0);
}

// ---- the facade ----------------------------------------------------------------------------

TEST_F(ReplayTest, TheFacadeShowsNoHintBeforeItsObjectHasStarted) {
    const vec2 before = ViewRect().anchoredPosition();
    // The static call needs the facade's instance, which is in place once a frame has run; a call
    // made earlier is dropped without touching the view. The same call after the frame lands at
    // 0.5 x 1080 = 540 and 0.2 x 1920 = 384.
    TutorialInterface::ShowSwipe(Vec3(0.5f, 0.2f, 0.0f), Vec3(0.5f, 0.8f, 0.0f), 0.2f, true);
    EXPECT_EQ(ViewRect().anchoredPosition(), before);
    EXPECT_FALSE(view_->tween.valid());
    Frame();
    EXPECT_EQ(TutorialInterface::instance(), facade_);
    TutorialInterface::ShowSwipe(Vec3(0.5f, 0.2f, 0.0f), Vec3(0.5f, 0.8f, 0.0f), 0.2f, true);
    ExpectNear2(ViewRect().anchoredPosition(), vec2(540.0f, 384.0f), 1e-3f);
}

TEST_F(ReplayTest, TheFacadeReachesThePanel) {
    player_->data = "Recordings/GameRecording_1";
    Frame();
    // The recording becomes available although the panel's object is inactive, so loading doesn't
    // depend on the panel being shown.
    TutorialInterface::SetActive(false, false, true);
    EXPECT_FALSE(view_->gameObject().activeSelf());
    EXPECT_FALSE(panel_->gameObject().activeSelf());
    EXPECT_TRUE(player_->isAvailable);
    TutorialInterface::SetActive(true, true, false);
    EXPECT_TRUE(panel_->showControlsButtons);
    EXPECT_TRUE(panel_->buttonPlay->interactable());
    TutorialInterface::Play();
    EXPECT_TRUE(player_->isPlaying);
    EXPECT_FALSE(player_->resumeAfterPlay);
    TutorialInterface::StopAll();
    EXPECT_FALSE(player_->isPlaying);
}

// ---- the hint view -------------------------------------------------------------------------

TEST_F(ReplayTest, AHintGlidesFromStartToEndInCanvasUnitsWithTheHeadAlongTheMotion) {
    struct Case {
        Vec3 from, to;
        float headZ;  // the head's roll in degrees: counter-clockwise positive
    };
    for (const Case& c : {
             // The head picture points up at zero roll: moving up needs none, moving left takes a
             // quarter turn counter-clockwise, which is +90, and moving right takes -90.
             Case{{0.5f, 0.2f, 0.0f}, {0.5f, 0.8f, 0.0f}, 0.0f},
             Case{{0.8f, 0.5f, 0.0f}, {0.2f, 0.5f, 0.0f}, 90.0f},
             Case{{0.2f, 0.5f, 0.0f}, {0.8f, 0.5f, 0.0f}, -90.0f},
         }) {
        SCOPED_TRACE(c.headZ);
        Frame();
        view_->ShowSwipe(c.from, c.to, 0.5f, true);
        ExpectNear2(ViewRect().anchoredPosition(), vec2(c.from) * Canvas(), 1e-3f);
        const float start = engine::Time::time();
        // Half of the 0.5 s glide. An in-sine ease has covered 1 - cos(45 degrees) by then, about
        // 0.29 of the way, which is well under the half checked below.
        RunUntil(start + 0.25f);
        const vec2 mid = ViewRect().anchoredPosition();
        // In-sine: less than half way at half time.
        EXPECT_LT(glm::length(mid - vec2(c.from) * Canvas()),
                  0.5f * glm::length(vec2(c.to - c.from) * Canvas()));
        EXPECT_FLOAT_EQ(head_->alpha(), 1.0f);
        EXPECT_FLOAT_EQ(tail_->alpha(), 1.0f);
        EXPECT_FLOAT_EQ(hand_->alpha(), 1.0f);
        const engine::math::Quat expected = engine::math::Euler(0.0f, 0.0f, c.headZ);
        // A quaternion and its negative describe the same rotation, so the sign of the dot product
        // is ignored; a magnitude of 1 means equal rolls.
        EXPECT_NEAR(std::abs(glm::dot(head_->transform().localRotation(), expected)), 1.0f, 1e-5f);
        EXPECT_GT(tail_->rectTransform()->rect().height, 64.0f) << "stretched while moving";
        RunUntil(start + 0.5f);
        ExpectNear2(ViewRect().anchoredPosition(), vec2(c.to) * Canvas(), 1e-3f);
        // The fade-out runs on real time, even with the game stopped.
        engine::Time::setTimeScale(0.0f);
        Frames(13);
        // The next row measures its glide in game time, so the scale has to be 1 again before it
        // starts.
        engine::Time::setTimeScale(1.0f);
        EXPECT_FLOAT_EQ(head_->alpha(), 0.0f);
        EXPECT_FLOAT_EQ(hand_->alpha(), 0.0f);
    }
}

TEST_F(ReplayTest, WithoutTheHandOnlyTheTrailShows) {
    Frame();
    view_->ShowSwipe(Vec3(0.5f, 0.2f, 0.0f), Vec3(0.5f, 0.8f, 0.0f), 0.4f, false);
    for (int k = 0; k < 30; ++k) {
        Frame();
        ASSERT_EQ(hand_->alpha(), 0.0f) << k;
    }
    EXPECT_FLOAT_EQ(head_->alpha(), 1.0f);
}

TEST_F(ReplayTest, ASecondHintCutsTheFirstOffWithoutItsFadeOutAndRunsInFull) {
    Frame();
    const float start = engine::Time::time();
    view_->ShowSwipe(Vec3(0.5f, 0.2f, 0.0f), Vec3(0.5f, 0.8f, 0.0f), 1.0f, true);
    RunUntil(start + 0.2f);
    // The second hint runs from 0.2 s to 1.2 s and across from 0.1 x 1080 = 108 to 0.9 x 1080 =
    // 972. The view jumps to the new start within the call, before another frame has run.
    view_->ShowSwipe(Vec3(0.1f, 0.1f, 0.0f), Vec3(0.9f, 0.1f, 0.0f), 1.0f, true);
    EXPECT_FLOAT_EQ(ViewRect().anchoredPosition().x, 108.0f) << "from the new start";
    // The first hint would have ended at 1.0 s. Had its fade-out survived, the shared head and
    // hand would be transparent by now, in the middle of the second glide.
    RunUntil(start + 1.15f);  // past the first hint's end and its fade-out
    EXPECT_FLOAT_EQ(head_->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(hand_->alpha(), 1.0f);
    EXPECT_LT(ViewRect().anchoredPosition().x, 972.0f);
    RunUntil(start + 1.2f);
    ExpectNear2(ViewRect().anchoredPosition(), vec2(972.0f, 192.0f), 1e-3f);
    RunUntil(start + 1.4f);
    EXPECT_FLOAT_EQ(head_->alpha(), 0.0f);
}

TEST_F(ReplayTest, TheTailStretchesWithTheSpeedUpTo51TimesItsRestHeight) {
    Frame();
    // Across the whole canvas within one frame: far beyond the largest speed.
    view_->ShowSwipe(Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f), 0.001f, true);
    // The speed shows once a frame has moved the view. It is capped at kMaxSpeed, where the tail
    // is 51 x 64 = 3264 units high, and its width has gone from 40 to the head's 64.
    Frame();
    EXPECT_FLOAT_EQ(view_->speed, TutorialTouchView::kMaxSpeed);
    EXPECT_FLOAT_EQ(tail_->rectTransform()->rect().height, 51.0f * 64.0f);
    EXPECT_FLOAT_EQ(tail_->rectTransform()->rect().width, 64.0f) << "the head's width";
}

TEST_F(ReplayTest, WhileTimeStandsStillTheSpeedKeepsItsValue) {
    Frame();
    view_->ShowSwipe(Vec3(0.5f, 0.2f, 0.0f), Vec3(0.5f, 0.8f, 0.0f), 1.0f, true);
    Frames(20);
    const float speed = view_->speed;
    const float height = tail_->rectTransform()->rect().height;
    ASSERT_GT(speed, 0.0f);
    // Game time doesn't advance at scale 0, so dividing a distance by the time passed would give
    // infinity or no number at all. Speed and tail height must keep the values of the last moving
    // frame instead.
    engine::Time::setTimeScale(0.0f);
    Frames(3);
    EXPECT_EQ(view_->speed, speed);
    EXPECT_TRUE(std::isfinite(tail_->rectTransform()->rect().height));
    EXPECT_EQ(tail_->rectTransform()->rect().height, height);
    engine::Time::setTimeScale(1.0f);
}

}  // namespace
