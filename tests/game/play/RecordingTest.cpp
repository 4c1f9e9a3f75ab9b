// The run recorder, the one reader of its format and the recording panel.
#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/device/Culture.h"
#include "engine/storage/StorageError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Game.h"
#include "game/play/GameRecorder.h"
#include "game/play/GameRecorderPlayer.h"
#include "game/play/RunRecording.h"
#include "game/play/TutorialRecordControl.h"
#include "tests/game/GameFixture.h"

namespace {

using game::GameRecorder;
using game::GameRecorderPlayer;
using game::RunRecording;
using game::TutorialRecordControl;
using TouchState = game::Vesmaro::Utils::TouchState;
namespace fs = std::filesystem;

// Binary mode passes the bytes through unchanged. A file that can't be opened gives an empty
// string, not an error, so tests for absence ask fs::exists.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t CountOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Gives a test its own data folder, a ball and a recorder on an object of its own. The recorder
// samples the ball once per physics step, so tests drive it with Steps and read the result back
// from disk after StopRecording.
class RecordingTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Process id and test name together keep test processes running side by side out of each
        // other's folders. Whatever an earlier run left under the same name is cleared first,
        // since a leftover GameRecording_.xml would upset the tests that expect no file.
        data_ = fs::temp_directory_path() / ("skyroll-rec-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data_);
        fs::create_directories(data_);
        // Has to come before AddComponent: the recorder takes its file path from the data folder
        // when it is enabled, so a later call would leave it pointing at the old folder.
        engine::Application::SetRun(data_.string(), true);
        ball_ = MakeBall(Vec3(0.0f, 5.0f, 0.0f));
        auto g = engine::GameObject::Create("Recorder");
        recorder_ = g->AddComponent<GameRecorder>();
    }
    void TearDown() override {
        GameTest::TearDown();
        std::error_code ec;
        fs::remove_all(data_, ec);
    }

    // A touch report for the recorder's next sample.
    void Touch(TouchState state, Vec3 pixels) {
        ball_->recordTouch = true;
        ball_->recordTouchState = state;
        ball_->recordTouchPosition = pixels;
    }
    std::string Saved() const { return ReadFile(data_ / "GameRecording_.xml"); }

    fs::path data_;
    engine::Ref<game::BallBehaviour> ball_;
    engine::Ref<GameRecorder> recorder_;
};

TEST_F(RecordingTest, EachStepWritesOneBallElementAndTheStopSavesOneLine) {
    Frame();
    recorder_->StartRecording();
    Steps(7);
    EXPECT_EQ(recorder_->recordFrameCount, 7);
    recorder_->StopRecording();
    const std::string text = Saved();
    EXPECT_EQ(CountOf(text, "<b "), 7u);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.rfind("<GameRecord><BallData><b pos=\"", 0), 0u) << text;
    EXPECT_NE(text.find("\" rot=\"1.00000;0.00000;0.00000;0.00000\" vel=\""), std::string::npos);
    EXPECT_NE(text.find("\" heading=\"0.00000;0.00000;1.00000\"/>"), std::string::npos);
    EXPECT_FALSE(recorder_->isRecording);
    EXPECT_TRUE(log_.ContainsSubstring("GameRecorder -> StopRecording - saving xml took: 0.000000000 path:" +
                                       data_.string() + "/GameRecording_.xml"));
}

TEST_F(RecordingTest, AnImmediateStopSavesEmptyContainers) {
    Frame();
    recorder_->StartRecording();
    recorder_->StopRecording();
    // Both containers are written even when they are empty, in their short self-closing form, so
    // the document has the same structure whether or not anything was sampled.
    EXPECT_EQ(Saved(), "<GameRecord><BallData/><TouchData/></GameRecord>");
}

TEST_F(RecordingTest, AFlickIsPairedByStepIndex) {
    Frame();
    recorder_->StartRecording();
    Steps(12);
    Touch(TouchState::touchEnd, Vec3(10.0f, 10.0f, 0.0f));  // an up with no down: no flick
    Steps(1);
    Touch(TouchState::touchBegin, Vec3(54.0f, 96.0f, 0.0f));  // replaced by the next down
    Steps(1);
    ASSERT_EQ(recorder_->recordFrameCount, 14);
    // Clears the start index left by the touch above and sets the step counter back, so the
    // expected numbers below don't depend on the steps spent so far.
    recorder_->tempTouchStartFrame = 0;
    recorder_->recordFrameCount = 12;  // the second down falls in the step of index 12
    Touch(TouchState::touchBegin, Vec3(270.0f, 96.0f, 0.0f));
    Steps(1);
    // The down falls in step 12, the counter then runs on to 30, and the up falls in step 30. They
    // are 18 steps apart, and 18 steps of 0.02 s give the expected duration of 0.36.
    Steps(17);
    Touch(TouchState::touchEnd, Vec3(405.0f, 480.0f, 0.0f));
    Steps(1);
    recorder_->StopRecording();
    const std::string text = Saved();
    // Four reports make a single flick: the up without a down and the replaced down leave no
    // element. Positions are stored as fractions of the 540 x 960 screen, so 270 and 96 become 0.5
    // and 0.1, and 405 and 480 become 0.75 and 0.5.
    EXPECT_EQ(CountOf(text, "<t "), 1u) << text;
    EXPECT_NE(
        text.find("<TouchData><t f=\"12\" posS=\"0.50000;0.10000;0.00000\" posE=\"0.75000;0.50000;0.00000\" "
                  "dur=\"0.36000\"/></TouchData>"),
        std::string::npos)
        << text;
}

TEST_F(RecordingTest, NumbersKeepTheirFormUnderADecimalCommaLocale) {
    EXPECT_EQ(GameRecorder::NumberToString(0.36f), "0.36000");
    // The value is rounded to seven significant digits first and then padded to five decimals:
    // 123.456789 becomes 123.4568 and then 123.45680. Rounding straight to five decimals would
    // give 123.45679.
    EXPECT_EQ(GameRecorder::NumberToString(123.456789f), "123.45680");
    EXPECT_EQ(GameRecorder::NumberToString(-2.0f), "-2.00000");
    ball_->transform().setPosition(Vec3(1.5f, 0.0f, -2.0f));
    // A kinematic body isn't moved by forces, so both recordings sample the same pose and their
    // texts can be compared as a whole.
    ball_->rigidbody->setIsKinematic(true);
    Frame();
    recorder_->StartRecording();
    Steps(1);
    recorder_->StopRecording();
    const std::string plain = Saved();
    EXPECT_NE(plain.find("pos=\"1.50000;0.00000;-2.00000\""), std::string::npos) << plain;

    // The game's display culture and, where one is installed, a decimal-comma C locale.
    const engine::device::Culture before = engine::device::Culture::Current();
    engine::device::Culture::SetCurrent(engine::device::Culture::FromName("de-DE"));
    // setlocale returns null and changes nothing when a locale isn't installed, hence the second
    // try. With neither present the test still covers the display culture.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, "fr_FR.UTF-8");
    recorder_->StartRecording();
    Steps(1);
    recorder_->StopRecording();
    std::setlocale(LC_ALL, "C");
    engine::device::Culture::SetCurrent(before);
    EXPECT_EQ(Saved(), plain);
}

TEST_F(RecordingTest, TheFileNameDropsEveryDotOfTheLevelName) {
    EXPECT_EQ(GameRecorder::FileNameFor("1.2"), "GameRecording_12.xml");
    EXPECT_EQ(GameRecorder::FileNameFor("a.b.c"), "GameRecording_abc.xml");
    EXPECT_EQ(GameRecorder::FileNameFor(""), "GameRecording_.xml");
    // Taken when the recorder is enabled, with the data folder.
    recorder_->fileName.clear();
    recorder_->setEnabled(false);
    recorder_->setEnabled(true);
    EXPECT_EQ(recorder_->fileName, "GameRecording_.xml");
    EXPECT_EQ(recorder_->filePath, data_.string() + "/");
}

TEST_F(RecordingTest, AStopWhileIdleAndADisabledRecordingWriteNothing) {
    Frame();
    recorder_->StopRecording();
    recorder_->StartRecording();
    Steps(3);
    // Disabling ends the recording and drops its three steps. Enabling again doesn't resume it, so
    // the stop that follows finds an idle recorder and writes no file and no log line.
    recorder_->setEnabled(false);
    EXPECT_FALSE(recorder_->isRecording);
    recorder_->setEnabled(true);
    recorder_->StopRecording();
    EXPECT_FALSE(fs::exists(data_ / "GameRecording_.xml"));
    EXPECT_FALSE(log_.ContainsSubstring("StopRecording"));
    // The next start begins a new document.
    recorder_->StartRecording();
    Steps(2);
    recorder_->StopRecording();
    EXPECT_EQ(CountOf(Saved(), "<b "), 2u);
}

TEST_F(RecordingTest, ASaveThatFailsIsLoggedAndLeavesTheRecorderIdle) {
    fs::create_directories(data_ / "GameRecording_.xml");  // a folder where the file should go
    Frame();
    recorder_->StartRecording();
    Steps(2);
    // StopRecording deals with the failure itself: the caller sees no exception, one error line
    // takes the place of the success line, and isRecording is cleared although nothing was saved.
    EXPECT_NO_THROW(recorder_->StopRecording());
    EXPECT_FALSE(recorder_->isRecording);
    EXPECT_EQ(log_.CountAtLeast(spdlog::level::err), 1u);
    EXPECT_TRUE(log_.ContainsSubstring("GameRecorder -> StopRecording - saving xml failed"));
    EXPECT_FALSE(log_.ContainsSubstring("saving xml took"));
    EXPECT_TRUE(fs::is_directory(data_ / "GameRecording_.xml"));
}

// ---- the reader ----------------------------------------------------------------------------

TEST(RunRecordingRead, ChildrenCountByPositionWhateverTheirNames) {
    RunRecording r;
    // Children of a container are taken in order whatever their tag, so the x element becomes step
    // 1. A second BallData adds to the same lists, giving 2 + 1 = 3 steps, and the empty Other
    // element adds nothing.
    RunRecording::Read(
        "<Any><BallData><b pos='1;2;3' rot='1;0;0;0' vel='0;0;1' avel='0;0;0'/>"
        "<x pos='4;5;6' rot='0;1;0;0' vel='0;0;0' avel='0;0;0'/></BallData><Other/>"
        "<TouchData><t f='12' posS='0.5;0.1;0' posE='0.75;0.5;0' dur='0.36000'/></TouchData>"
        "<BallData><b pos='7;8;9' rot='1;0;0;0' vel='0;0;0' avel='0;0;0'/></BallData></Any>",
        r);
    ASSERT_EQ(r.positions.size(), 3u);
    EXPECT_EQ(r.positions[2], glm::vec3(7.0f, 8.0f, 9.0f));
    // Rotations are stored w first and then x, y, z, so 0;1;0;0 is read as x = 1.
    EXPECT_EQ(r.rotations[1].x, 1.0f);
    EXPECT_EQ(r.rotations[0].w, 1.0f);
    ASSERT_EQ(r.touchFrames.size(), 1u);
    EXPECT_EQ(r.touchFrames[0], 12);
    EXPECT_FLOAT_EQ(r.touchDurations[0], 0.36f);
    EXPECT_EQ(r.touchEnds[0], glm::vec3(0.75f, 0.5f, 0.0f));
    EXPECT_TRUE(r.headings.empty());
}

TEST(RunRecordingRead, AMissingAttributeStopsWithWhatWasReadBefore) {
    RunRecording r;
    EXPECT_THROW(
        RunRecording::Read("<GameRecord><BallData><b pos='1;2;3' rot='1;0;0;0' vel='0;0;0' avel='0;0;0'/>"
                           "<b pos='1;2;3' rot='1;0;0;0' vel='0;0;0'/></BallData></GameRecord>",
                           r),
        std::invalid_argument);
    // The second element has a pos but no avel, and positions still holds one entry. The
    // incomplete element adds to neither list, which keeps positions and angular velocities the
    // same length.
    EXPECT_EQ(r.positions.size(), 1u);
    EXPECT_EQ(r.angularVelocities.size(), 1u);
    // Attribute text that isn't a number raises the same exception type as a missing attribute,
    // while XML that doesn't parse raises StorageError. A caller that wants to survive a bad
    // recording has to expect both.
    EXPECT_THROW(RunRecording::Read("<GameRecord><TouchData><t f='x' posS='0;0;0' posE='0;0;0' dur='1'/>"
                                    "</TouchData></GameRecord>",
                                    r),
                 std::invalid_argument);
    EXPECT_THROW(RunRecording::Read("<GameRecord><BallData>", r), engine::StorageError);
}

// ---- the replayer's load -------------------------------------------------------------------

class PlayerLoadTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        root_ = fs::temp_directory_path() / ("skyroll-recres-" + std::to_string(getpid()));
        fs::create_directories(root_ / "Recordings");
        // The root has to be set before a load, as recordings are named relative to it:
        // Recordings/good is looked up as Recordings/good.xml below this folder.
        engine::Resources::SetRoot(root_.string());
        player_ = engine::GameObject::Create("Player")->AddComponent<GameRecorderPlayer>();
    }
    void TearDown() override {
        GameTest::TearDown();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "Recordings" / (name + ".xml")) << text;
    }
    fs::path root_;
    engine::Ref<GameRecorderPlayer> player_;
};

TEST_F(PlayerLoadTest, RefreshRecordLogsWhatItFound) {
    Write("good",
          "<GameRecord><BallData><b pos='1;2;3' rot='1;0;0;0' vel='0;0;0' avel='0;0;0' heading='0;0;1'/>"
          "</BallData><TouchData><t f='0' posS='0;0;0' posE='1;1;0' dur='0.1'/>"
          "<t f='3' posS='0;0;0' posE='1;1;0' dur='0.1'/></TouchData></GameRecord>");
    Write("bad", "<GameRecord><BallData>");
    Write("short",
          "<GameRecord><BallData><b pos='1;2;3' rot='1;0;0;0' vel='0;0;0' avel='0;0;0'/>"
          "<b pos='1;2;3'/></BallData></GameRecord>");

    player_->RefreshRecord();  // no recording set: nothing, not even a line
    EXPECT_FALSE(player_->isAvailable);
    EXPECT_TRUE(log_.Texts().empty());

    player_->data = "Recordings/good";
    player_->RefreshRecord();
    EXPECT_TRUE(player_->isAvailable);
    EXPECT_TRUE(
        log_.Contains("GameRecorderPlayer -> RefreshRecord - record found : frames = 1, touches = 2"));
    EXPECT_EQ(player_->recordTouchFrames, (std::vector<int>{0, 3}));

    player_->data = "Recordings/bad";
    player_->RefreshRecord();
    // The bad file isn't complete XML. The lists loaded from the good one are gone as well, so
    // this failed load doesn't leave the former recording behind.
    EXPECT_FALSE(player_->isAvailable);
    EXPECT_TRUE(player_->recordPosition.empty());
    EXPECT_TRUE(log_.Contains("GameRecorderPlayer -> RefreshRecord - no record found (Exception UNKNOWN)"));

    player_->data = "Recordings/short";
    player_->RefreshRecord();
    // This load fails at the second element, which has no rot. The first step stays in the list,
    // so code must ask isAvailable and not judge by the list's size.
    EXPECT_FALSE(player_->isAvailable);
    EXPECT_EQ(player_->recordPosition.size(), 1u);
    EXPECT_EQ(log_.CountAtLeast(spdlog::level::err), 2u);

    player_->setEnabled(false);
    EXPECT_TRUE(player_->recordPosition.empty());
}

// ---- the panel ------------------------------------------------------------------------------

class PanelTest : public RecordingTest {
  protected:
    void SetUp() override {
        RecordingTest::SetUp();
        auto g = engine::GameObject::Create("Panel");
        panel_ = g->AddComponent<TutorialRecordControl>();
        player_ = g->AddComponent<GameRecorderPlayer>();
        panel_->gameRecorder = recorder_;
        panel_->gameRecorderPlayer = player_;
        panel_->buttonRec =
            engine::GameObject::Create("BtnRec", &g->transform())->AddComponent<engine::Button>();
        panel_->buttonPlay =
            engine::GameObject::Create("BtnReplay", &g->transform())->AddComponent<engine::Button>();
        panel_->buttonPlayImage = panel_->buttonPlay->gameObject().AddComponent<engine::Image>();
        panel_->textStatus =
            engine::GameObject::Create("Status", &g->transform())->AddComponent<engine::Text>();
        panel_->spritePlay = "play";
        panel_->spriteStop = "stop";
    }
    engine::Ref<TutorialRecordControl> panel_;
    engine::Ref<GameRecorderPlayer> player_;
};

TEST_F(PanelTest, ControlsFollowTheRecorderAndTheReplayer) {
    struct Case {
        bool recording, available, replaying;
        bool playInteractable, recInteractable;
        const char* status;
        glm::vec4 colour;
        const char* picture;
    };
    const glm::vec4 white(1.0f), red(1, 0, 0, 1), green(0, 1, 0, 1);
    // The rows add up to these rules. Play is usable when a recording is available and none is
    // being made, rec unless a replay runs. Recording wins over replaying for status, colour and
    // picture, as the last row shows with REC although both flags are set.
    for (const Case& c : {
             Case{false, false, false, false, true, "", white, "play"},
             Case{false, true, false, true, true, "", white, "play"},
             Case{true, true, false, false, true, "REC", red, "play"},
             Case{false, true, true, true, false, "PLAY", green, "stop"},
             Case{true, true, true, false, false, "REC", red, "play"},
         }) {
        panel_->textStatus->setColor(white);
        recorder_->isRecording = c.recording;
        player_->isAvailable = c.available;
        player_->isPlaying = c.replaying;
        panel_->UpdateButtonsStates();
        SCOPED_TRACE(std::string(c.status) + (c.available ? " available" : ""));
        EXPECT_EQ(panel_->buttonPlay->interactable(), c.playInteractable);
        EXPECT_EQ(panel_->buttonRec->interactable(), c.recInteractable);
        EXPECT_EQ(panel_->textStatus->text(), c.status);
        EXPECT_EQ(panel_->textStatus->color(), c.colour);
        EXPECT_EQ(panel_->buttonPlayImage->sprite(), c.picture);
    }
}

TEST_F(PanelTest, RecTogglesAndTheReplayerReloadsThreeFramesAfterTheStop) {
    player_->data = "Recordings/GameRecording_1";
    Frame();
    panel_->OnRec();
    EXPECT_TRUE(recorder_->isRecording);
    EXPECT_EQ(panel_->textStatus->text(), "REC");
    Steps(3);
    panel_->OnRec();
    EXPECT_FALSE(recorder_->isRecording);
    EXPECT_TRUE(fs::exists(data_ / "GameRecording_.xml"));
    // The reload is delayed: after two frames the recording isn't available yet, after the third
    // it is, and the play button has been refreshed along with it.
    Frames(2);
    EXPECT_FALSE(player_->isAvailable);
    Frame();
    EXPECT_TRUE(player_->isAvailable);
    EXPECT_TRUE(log_.ContainsSubstring("GameRecorderPlayer -> RefreshRecord - record found : frames = "));
    EXPECT_TRUE(panel_->buttonPlay->interactable());
}

TEST_F(PanelTest, DisablingThePanelStopsWithoutSaving) {
    Frame();
    panel_->OnRec();
    // Set by hand without a real replay: what counts is that disabling the panel clears the flags
    // of both parts. The recorder is then idle, so the later StopRecording writes no file.
    player_->isPlaying = true;
    panel_->setEnabled(false);
    EXPECT_FALSE(recorder_->isRecording);
    EXPECT_FALSE(player_->isPlaying);
    recorder_->StopRecording();
    EXPECT_FALSE(fs::exists(data_ / "GameRecording_.xml"));
}

}  // namespace
