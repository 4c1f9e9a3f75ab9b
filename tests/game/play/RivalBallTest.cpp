// Rival balls of the packaged template replaying small hand-made recordings: the poses step by
// step, the finish of each mode, the board, the reading of a recording and what a rival makes of
// one it cannot use, bananas taken for the rival, the skin handed back, and the visual rolling
// like the player's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/CoinObject.h"
#include "game/core/DataBallManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelMapControl.h"
#include "game/play/BallBehaviourCustom.h"
#include "game/play/BallGyroCustom.h"
#include "game/play/BoardIndexRacing.h"
#include "tests/game/GameFixture.h"
#include "tests/support/VectorExpect.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using game::BallBehaviourCustom;
using game::GameType;

namespace {

// One recorded step: the rival at z = `z` rolling along +z.
std::string Step(float z, const char* element = "b") {
    // std::to_string writes six decimals, so Step(1) gives the position
    // "0.00000;0.50000;1.000000". The recorded numbers therefore need not share one width, and the
    // reader has to split them at the semicolons.
    const std::string pos = "0.00000;0.50000;" + std::to_string(z);
    return std::string("<") + element + " pos=\"" + pos +
           "\" rot=\"1.00000;0.00000;0.00000;0.00000\" vel=\"0.00000;0.00000;5.00000\""
           " avel=\"5.00000;0.00000;0.00000\" heading=\"0.00000;0.00000;1.00000\"/>";
}

// Frame i stands at z = 1 + 0.1 * i, so Recording(5) runs from z = 1.0 to z = 1.4 at a constant
// recorded speed of 5. Zero frames give a well-formed document with an empty BallData element. The
// touches are pasted in as they are, so a test can pass broken ones.
std::string Recording(int frames, const std::string& touches = "") {
    std::string ball;
    for (int i = 0; i < frames; ++i) ball += Step(1.0f + 0.1f * static_cast<float>(i));
    return "<GameRecord><BallData>" + ball + "</BallData><TouchData>" + touches + "</TouchData></GameRecord>";
}

std::shared_ptr<const engine::TextAsset> Text(std::string text) {
    return std::make_shared<engine::TextAsset>("GameRecording_test", std::move(text));
}

}  // namespace

// A small race track with a catalogue of skins, a manager, a level with its finish, the player's
// ball and a start point. Each test makes its own rivals on it, because a rival gets its recording
// when it is set up and plays it once.
class RivalBallTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The catalogue is ready before any rival exists. The tests compare a rival's skin index
        // with it and look for the returned skin in its pool.
        balls_ = engine::Instantiate(engine::Resources::Load("Prefabs/BallCatalogue"))
                     ->GetComponent<game::DataBallManager>();
        balls_->Init();
        manager_ = GameObject::Create("GameManager")->AddComponent<game::GameManager>();
        auto level = GameObject::Create("Level");
        auto end = GameObject::Create("Level Finish", &level->transform());
        // The finish anchor at (0, 1, 40) is the origin of the expected resting place of a racing
        // rival, (0, 1.5, 44.5).
        end->transform().setPosition({0, 1, 40});
        auto piece = level->AddComponent<game::LevelMapControl>();
        piece->SetPosEnd(Ref<Transform>(end->transform()));
        // The player's ball stands at x = 5, off the line x = 0 that the recordings follow, so
        // what lies on that line can only be met by the rival.
        player_ = MakeBall({5, 0.5f, 0});
        MakeCamera(Ref<GameObject>(player_->gameObject()));
        start_ = GameObject::Create("Start");
        // A rival is placed half a unit above this point, at (0, 0.5, 1), which is also the first
        // position of every recording made by Recording.
        start_->transform().setPosition({0, 0, 1});
        Frame();
        // After the manager's start, which builds its own chain.
        manager_->currentLevel = piece;
    }

    // Each call makes a separate copy of the template and hands it the start and the text, but
    // does not start the replay. The returned component sits on the child "Ball", so a test that
    // removes a rival has to destroy the parent of its transform, not the ball alone.
    Ref<BallBehaviourCustom> MakeRival(const std::string& text) {
        auto root = engine::Instantiate(engine::Resources::Load("Prefabs/RivalBall"));
        auto rival = root->transform().Find("Ball")->gameObject().GetComponent<BallBehaviourCustom>();
        rival->Init(Ref<Transform>(start_->transform()), Text(text));
        return rival;
    }
    // Reads what the rival's board shows now, through the visual that owns the board.
    std::string Board(const BallBehaviourCustom& rival) {
        return rival.ballGyroCustom->boardIndexRacing->textMesh->text;
    }

    Ref<game::DataBallManager> balls_;
    Ref<game::GameManager> manager_;
    Ref<game::BallBehaviour> player_;
    Ref<GameObject> start_;
};

TEST_F(RivalBallTest, InitPlacesTheRivalAboveTheStartWithARandomSkinWaiting) {
    // A quarter turn about the vertical makes the start face +x while the recording heads along
    // +z. The expected heading (1, 0, 0) can thus only come from the start point.
    start_->transform().setRotation(engine::math::Euler(0, 90, 0));
    auto rival = MakeRival(Recording(3));
    ExpectNear(rival->transform().position(), {0, 0.5f, 1});
    ExpectNear(rival->transform().forward(), {1, 0, 0});
    ExpectNear(rival->heading, {1, 0, 0});
    EXPECT_FALSE(rival->isPlaying);
    // The recording is already read during Init, before anything is played.
    EXPECT_EQ(rival->recordPosition.size(), 3u);
    game::BallGyroCustom& visual = *rival->ballGyroCustom;
    // The three parts are dereferenced below, so the test has to stop here if the skin was not put
    // together.
    ASSERT_TRUE(visual.objBody && visual.objCore && visual.objTire);
    EXPECT_EQ(visual.objBody->transform().parent(), visual.parentBody.get());
    EXPECT_EQ(visual.ballIndex, balls_->ballIndex);
    // Three steps would be enough to replay the whole recording, up to z = 1.2, if the rival began
    // by itself.
    Steps(3);
    ExpectNear(rival->transform().position(), {0, 0.5f, 1});  // waits until Play
    Frame();
    ExpectNear(visual.transform().position(), rival->transform().position());
    // The board's offset is in world axes: 0.39 along x and 0.3 up, although this rival faces +x.
    // An offset turned with the rival would fail here.
    ExpectNear(visual.boardIndexRacing->transform().position(),
               rival->transform().position() + Vec3(0.39f, 0.3f, 0));
}

TEST_F(RivalBallTest, NFramesMoveTheRivalForExactlyNStepsThenEachModeFinishesItsWay) {
    const Vec3 finish(0, 1.5f, 44.5f);  // end anchor + 4.5 forward + 0.5 up
    // The fifth frame of Recording(5): 1 + 0.1 * 4 = 1.4.
    const Vec3 last(0, 0.5f, 1.4f);
    struct Case {
        const char* name;
        GameType mode;
        // Gliding to the finish needs both this flag and the racing mode, as the second and third
        // cases show by lacking one of them. Stilling the visual depends on the flag alone.
        bool resumeAfterPlay;
        Vec3 at;  // 0.5 s after the last frame
    };
    for (const Case c :
         {Case{"race", GameType::racing, true, finish}, Case{"banana", GameType::banana, true, last},
          Case{"race, no finish", GameType::racing, false, last}}) {
        SCOPED_TRACE(c.name);
        // The mode is set before the rival is made and played, since it decides what happens after
        // the last frame.
        manager_->gameType = c.mode;
        auto rival = MakeRival(Recording(5));
        rival->resumeAfterPlay = c.resumeAfterPlay;
        rival->Play();
        // Step i applies frame i, and recordFrame counts the frames already applied. The replay
        // ends in the same step that applies the last frame, so isPlaying is false after i = 4 and
        // there is no extra empty step.
        for (int i = 0; i < 5; ++i) {
            Steps(1);
            ExpectNear(rival->transform().position(), rival->recordPosition[static_cast<size_t>(i)]);
            EXPECT_EQ(rival->recordFrame, i + 1);
            EXPECT_EQ(rival->isPlaying, i < 4) << "step " << i;
        }
        EXPECT_TRUE(rival->rigidbody->isKinematic());
        // The finish stills the visual; without it the rival keeps its last frame's motion.
        EXPECT_EQ(rival->velocityMagnitude, c.resumeAfterPlay ? 0.0f : 5.0f);
        const float t0 = engine::Time::time();
        // Halfway through the half second the rival must be well away from both ends, between z =
        // 2.4 and z = 43.5. This tells a glide from a jump at either end of the interval.
        RunUntil(t0 + 0.25f);
        if (c.at == finish) {
            EXPECT_GT(rival->transform().position().z, last.z + 1.0f) << "gliding";
            EXPECT_LT(rival->transform().position().z, finish.z - 1.0f);
        }
        RunUntil(t0 + 0.5f);
        ExpectNear(rival->transform().position(), c.at, 1e-3f);
        // Five more steps could run through all five frames again, so a restarted replay would
        // show in the frame count or in the position.
        Steps(5);
        EXPECT_EQ(rival->recordFrame, 5) << "a rival is never restarted";
        ExpectNear(rival->transform().position(), c.at, 1e-3f);
        // The whole template copy is removed, and a frame is run, so that the next case begins
        // without this rival.
        engine::Object::Destroy(rival->transform().parent()->gameObject());
        Frame();
    }
}

TEST_F(RivalBallTest, TheRankReachesTheBoardOnlyWhileReplayingAndTheNameAlways) {
    // Two frames, so that the two steps below are exactly the whole replay.
    auto rival = MakeRival(Recording(2));
    rival->ChangeText("3");
    // The rank given before Play is dropped and not kept for later: the board stays empty until
    // the name is set.
    EXPECT_EQ(Board(*rival), "");
    rival->ChangeTextName("Orla Thistle");
    EXPECT_EQ(Board(*rival), "Orla Thistle");
    rival->Play();
    rival->ChangeText("2");
    EXPECT_EQ(Board(*rival), "2");
    // The second step applies the last frame and ends the replay, which closes the board to new
    // ranks but not to names.
    Steps(2);
    EXPECT_FALSE(rival->isPlaying);
    rival->ChangeText("5");
    EXPECT_EQ(Board(*rival), "2") << "a finished rival keeps the rank it finished with";
    rival->ChangeTextName("Bran");
    EXPECT_EQ(Board(*rival), "Bran");
}

TEST_F(RivalBallTest, EveryChildOfTheContainersCountsWhateverItsName) {
    // The unknown element ahead of BallData shows that the containers need not come first. The
    // five entries inside them carry five different tag names and must all be read, in document
    // order.
    const std::string text =
        "<GameRecord><Extra/><BallData>" + Step(1, "b") + Step(2, "frame") + Step(3, "x") +
        "</BallData><TouchData><t f=\"0\" posS=\"0.5;0.1;0\" posE=\"0.5;0.6;0\" dur=\"0.36000\"/>"
        "<swipe f=\"2\" posS=\"0.5;0.1;0\" posE=\"0.2;0.6;0\" dur=\"0.02000\"/></TouchData>"
        "</GameRecord>";
    auto rival = MakeRival(text);
    EXPECT_EQ(rival->recordPosition.size(), 3u);
    EXPECT_EQ(rival->recordHeading.size(), 3u);
    ExpectNear(rival->recordPosition[2], {0, 0.5f, 3});
    // The numbers come from the f attributes and not from the place in the list; the second swipe
    // has index 1 but frame 2.
    EXPECT_EQ(rival->recordTouchFrames, (std::vector<int>{0, 2}));
    EXPECT_FLOAT_EQ(rival->recordTouchDurations[0], 0.36f);
    EXPECT_TRUE(
        log_.Contains("GameRecorderPlayer -> RefreshRecord - record found : frames = 3, touches = 2"));
}

// A recording the rival cannot use leaves every list empty; such a rival finishes in its first
// step without reading a frame.
TEST_F(RivalBallTest, ARecordingWithoutUsableFramesEndsTheReplayInItsFirstStep) {
    // In racing mode an unusable recording can be told by the glide: the rival must still reach
    // the finish.
    manager_->gameType = GameType::racing;
    // Both frames are good but BallData and the root are never closed, so the text fails as a
    // whole.
    const std::string bad = "<GameRecord><BallData>" + Step(1) + Step(2);
    struct Case {
        const char* name;
        std::string text;
        bool logged;
    };
    // The first frame is complete and only the second lacks its heading. Reading is all or
    // nothing: the good first frame must not stay in the lists.
    const std::string noHeading = "<GameRecord><BallData>" + Step(1) +
                                  "<b pos=\"0;0.5;2\" rot=\"1;0;0;0\" vel=\"0;0;5\" avel=\"5;0;0\"/>"
                                  "</BallData><TouchData/></GameRecord>";
    // The two ball frames are good here. A swipe that cannot be read empties the ball lists as
    // well as its own.
    const std::string badDuration = Recording(2, "<t f=\"0\" posS=\"0;0;0\" posE=\"0;1;0\" dur=\"soon\"/>");
    // Only the first case is not logged as a failure, because a recording with no frames is still
    // well formed. The rival treats all four alike afterwards.
    for (const Case& c : {Case{"empty BallData", Recording(0), false}, Case{"not XML", bad, true},
                          Case{"a frame without heading", noHeading, true},
                          Case{"a swipe whose duration is no number", badDuration, true}}) {
        SCOPED_TRACE(c.name);
        // The message of an earlier case would otherwise satisfy the check of this one.
        log_.Clear();
        auto rival = MakeRival(c.text);
        EXPECT_TRUE(rival->recordPosition.empty() && rival->recordRotation.empty() &&
                    rival->recordVelocity.empty() && rival->recordAngularVelocity.empty() &&
                    rival->recordHeading.empty() && rival->recordTouchFrames.empty() &&
                    rival->recordTouchDurations.empty());
        EXPECT_EQ(log_.Contains("GameRecorderPlayer -> RefreshRecord - no record found (Exception UNKNOWN)"),
                  c.logged);
        rival->Play();
        Steps(1);
        EXPECT_FALSE(rival->isPlaying);
        // The count stays at 0, so the step that ended the replay did not apply a frame.
        EXPECT_EQ(rival->recordFrame, 0);
        RunUntil(engine::Time::time() + 0.5f);
        ExpectNear(rival->transform().position(), {0, 1.5f, 44.5f}, 1e-3f);  // finished like any rival
        engine::Object::Destroy(rival->transform().parent()->gameObject());
        Frame();
    }
}

TEST_F(RivalBallTest, ARivalTakesTheBananaItRollsThroughForItself) {
    manager_->gameType = GameType::banana;
    // The banana lies at z = 1.6 on the rival's line. Ten frames run from z = 1.0 to z = 1.9, so
    // the rival passes right through it before the replay ends.
    auto banana = engine::Instantiate(engine::Resources::Load("Prefabs/Banana"), Vec3(0, 0, 1.6f),
                                      engine::math::IdentityQuat())
                      ->GetComponent<game::CoinObject>();
    // A reference of its own, which turns false once the banana is destroyed and so can still be
    // asked at the end.
    const Ref<Transform> flying(banana->transform());
    auto rival = MakeRival(Recording(10));
    rival->Play();
    Steps(10);
    EXPECT_FALSE(banana->col->enabled());
    EXPECT_EQ(flying->parent(), &rival->ballGyroCustom->transform()) << "flies into the rival's visual";
    // The banana goes to the rival without being added to the player's count.
    EXPECT_EQ(manager_->countBanana, 0);
    RunUntil(engine::Time::time() + 0.7f);
    EXPECT_FALSE(flying);
}

TEST_F(RivalBallTest, ClearPoolLeavesTheSkinDetachedAndOffForItsPool) {
    auto rival = MakeRival(Recording(1));
    game::BallGyroCustom& visual = *rival->ballGyroCustom;
    // The references are copied, along with the index below, because the visual that holds them
    // cannot be asked once the rival is destroyed.
    const std::vector<Ref<GameObject>> parts = {visual.objBody, visual.objCore, visual.objTire};
    const int id = visual.ballIndex;
    // This has to come before the rival is destroyed: destroying an object takes its children
    // along, so parts still attached below it would be lost to the pool.
    rival->ClearPool();
    engine::Object::Destroy(rival->transform().parent()->gameObject());
    Frame();
    for (const auto& part : parts) {
        ASSERT_TRUE(part) << "outlives the rival";
        EXPECT_EQ(part->transform().parent(), nullptr);
        EXPECT_FALSE(part->activeSelf());
    }
    // Asking the pool for the same index must hand back the very same body object, not a new copy.
    EXPECT_EQ(balls_->PoolBall(id).objBody, parts[0]) << "free again in its pool";
}

TEST_F(RivalBallTest, TheRivalVisualTurnsAndSpinsAsThePlayersForTheSameMotion) {
    // The rival is never played, so no recorded frame overwrites the motion written to it below.
    auto rival = MakeRival(Recording(1));
    player_->StopMovement();  // the ball keeps the motion the test gives it
    player_->initState = false;
    game::BallGiro& playerVisual = *game::BallGiro::GetInstance();
    game::BallGyroCustom& rivalVisual = *rival->ballGyroCustom;
    struct Motion {
        Vec3 velocity, angularVelocity, heading;
    };
    // A straight roll, a diagonal with a heading that is not of unit length, a crawl with the
    // heading tilted upward, and a ball at rest facing -x. The last is repeated, so the visuals
    // are compared on a second step at rest too.
    const std::vector<Motion> motions = {{{0, 0, 5}, {5, 0, 0}, {0, 0, 1}},
                                         {{3, 0, 3}, {3, 0, -3}, {1, 0, 1}},
                                         {{0, 0.05f, 0.1f}, {0.1f, 0, 0}, {0, 0.5f, 1}},
                                         {{0, 0, 0}, {0, 0, 0}, {-1, 0, 0}},
                                         {{0, 0, 0}, {0, 0, 0}, {-1, 0, 0}}};
    for (size_t i = 0; i < motions.size(); ++i) {
        const Motion& m = motions[i];
        player_->velocity = rival->velocity = m.velocity;
        // The magnitude is a separate field that does not follow the velocity by itself, so it has
        // to be written along with it.
        player_->velocityMagnitude = rival->velocityMagnitude = engine::math::Magnitude(m.velocity);
        player_->angularVelocity = rival->angularVelocity = m.angularVelocity;
        player_->heading = rival->heading = m.heading;
        Steps(1);
        SCOPED_TRACE(i);
        EXPECT_TRUE(engine::math::ApproxEqual(playerVisual.transform().rotation(),
                                              rivalVisual.transform().rotation()));
        EXPECT_TRUE(engine::math::ApproxEqual(playerVisual.rotationParent->transform().rotation(),
                                              rivalVisual.rotationParent->transform().rotation()));
    }
    // Two visuals that never turned would agree in every comparison above. This check makes sure
    // that there was a rotation to compare.
    EXPECT_FALSE(engine::math::ApproxEqual(rivalVisual.transform().rotation(), engine::math::IdentityQuat()));
}

// Every rival starts on the player's start point: its body meets the pickup triggers and nothing
// else, so it neither pushes the player's ball nor moves the camera zones.
TEST_F(RivalBallTest, TheTemplateBodyMeetsOnlyThePickupTriggers) {
    auto rival = MakeRival(Recording(1));
    const int layer = rival->gameObject().layer;
    EXPECT_EQ(layer, Layer("Rival"));
    for (const char* other :
         {"Default", "Ground", "Ball", "MovingPlatform", "Pipe", "NoVerticalCamera", "Rival", "CameraZone"})
        EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(layer, Layer(other))) << other;
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(layer, Layer("Trigger")));
    // Ties the ignored layer to the packaged zone: if the zone were moved to another layer, the
    // check above would say nothing about it.
    auto zone = engine::Instantiate(engine::Resources::Load("Prefabs/CameraZone"));
    EXPECT_EQ(static_cast<int>(zone->layer), Layer("CameraZone"));
}
