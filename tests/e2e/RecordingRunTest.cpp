// Recording a run with the developer panel, as a developer does: the setting developerTools on,
// f12 shows the panel, REC starts the run, the finish saves it; read back through the saved
// file, the log and the dump.
#include <gtest/gtest.h>

#include <cmath>

#include "GameRun.h"

using e2e::Fields;
using e2e::Json;
using e2e::Object;
namespace fs = std::filesystem;

namespace {

// Both strings are fragments of log lines, matched by substring search: the saved line goes on
// with the time taken and the file's path, the found line with the frame count.
constexpr const char* kSaved = "GameRecorder -> StopRecording - saving xml took: ";
constexpr const char* kFound = "GameRecorderPlayer -> RefreshRecord - record found : frames = ";

// The scripted flicks' durations: each "up" time minus the "down" time before it.
std::vector<double> ScriptedDurations(const std::string& script) {
    std::vector<double> out;
    std::istringstream in(script);
    double down = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        double t;
        std::string verb;
        // Lines that do not start with a number followed by a word, such as blank lines and #
        // comments, fail the extraction and are passed over.
        if (!(words >> t >> verb)) continue;
        if (verb == "down") down = t;
        // With "1.00 down" and "1.08 up" this adds 0.08. The latest down is the one that counts,
        // so the script has to pair each up with a down before it.
        if (verb == "up") out.push_back(t - down);
    }
    return out;
}

}  // namespace

class RecordingRun : public e2e::GameRunTest {
  protected:
    // Has to run before Play, since the game reads its settings from the data folder. The tests
    // here pass "run", the folder Play uses when given no name.
    void DeveloperTools(const std::string& name) {
        fs::create_directories(dir_ / name);
        std::ofstream(dir_ / name / "settings.json") << R"({"developerTools": true})";
    }
    const std::string script_ = Script("tools/recordings/level1.txt");
};

TEST_F(RecordingRun, RecStartsTheRunAndTheFinishSavesItAsThePackagedRecording) {
    DeveloperTools("run");
    const e2e::GameRun r = Play(script_, 14);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("UIControl.BtnPlay()"), std::string::npos);
    EXPECT_NE(r.output.find("UIControl.CallEndGame()"), std::string::npos) << "the level ends";

    const fs::path file = dir_ / "run" / "GameRecording_.xml";
    ASSERT_TRUE(fs::exists(file)) << r.output;
    const std::string text = e2e::Slurp(file);
    EXPECT_EQ(text.find('\n'), std::string::npos) << "one line";
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with check.
    EXPECT_EQ(text.rfind("<GameRecord><BallData><b ", 0), 0u);

    const std::vector<double> scripted = ScriptedDurations(script_);
    std::vector<double> recorded;
    for (size_t at = text.find("<t f=\""); at != std::string::npos; at = text.find("<t f=\"", at + 1)) {
        // The 5 skips the characters of dur=" so that the substring begins at the number and stops
        // before the closing quote.
        const size_t dur = text.find("dur=\"", at) + 5;
        recorded.push_back(std::stod(text.substr(dur, text.find('"', dur) - dur)));
    }
    // The flicks up to the finish, in order; the script's last swipes come after it.
    ASSERT_GE(recorded.size(), 10u);
    // Keeps scripted[i] in range in the loop below.
    ASSERT_LE(recorded.size(), scripted.size());
    // A recorded duration may be off by one 0.02 s physics step: a scripted 0.08 passes from 0.06
    // to 0.10. The 1e-6 absorbs floating-point rounding at those limits.
    for (size_t i = 0; i < recorded.size(); ++i) EXPECT_NEAR(recorded[i], scripted[i], 0.02 + 1e-6) << i;

    const size_t saved = r.output.find(kSaved + std::string("0.000000000 path:") + (dir_ / "run").string() +
                                       "/GameRecording_.xml");
    ASSERT_NE(saved, std::string::npos) << r.output;
    // The search starts at the save's own line, so a record found earlier in the run does not
    // count.
    EXPECT_NE(r.output.find(kFound, saved), std::string::npos) << "the replayer reloads after the save";
    EXPECT_EQ((*Object(r.dump, "Tutorial Canvas/RecordControl"))["activeSelf"], true);

    // The packaged recording is this run's file.
    EXPECT_EQ(text, e2e::Slurp(fs::path(SKYROLL_SOURCE_DIR) / "content/Recordings/GameRecording_1.xml"))
        << "regenerate it with scripts/make-recording.sh build/dev/skyroll/skyroll";
}

TEST_F(RecordingRun, ASaveThatFailsIsLoggedAndTheLevelStillEnds) {
    DeveloperTools("run");
    // A directory standing at the recording's path cannot be opened as a file for writing, which
    // makes the save fail.
    fs::create_directories(dir_ / "run" / "GameRecording_.xml");
    const e2e::GameRun r = Play(script_, 14);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("GameRecorder -> StopRecording - saving xml failed"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find(kSaved), std::string::npos);
    EXPECT_NE(r.output.find("UIControl.CallEndGame()"), std::string::npos);
    EXPECT_EQ((*Fields(r.dump, "Gate", "BoxCollider"))["enabled"], false) << "the gate closed";
    // Recording has to stop even though nothing could be written.
    EXPECT_EQ((*Fields(r.dump, "Tutorial Canvas", "GameRecorder"))["isRecording"], false);
}

TEST_F(RecordingRun, WhileThePanelIsShownADeathWithNoLivesLeftRespawns) {
    DeveloperTools("run");
    // The key line goes in front of the falls script, so the panel is already up when the ball
    // starts to fall.
    const e2e::GameRun r = Play("0.30 key f12\n" + Script("tests/e2e/falls.txt"), 16);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("UIControl.SetBall(0)"), std::string::npos);
    // The line above shows the ball count reaching 0; without the panel's exception the refill
    // offer would follow.
    EXPECT_EQ(r.output.find("UIControl.CallRefill()"), std::string::npos) << r.output;
    EXPECT_EQ((*Fields(r.dump, "TheBall", "BallBehaviour"))["isActive"], true);
    EXPECT_EQ((*Object(r.dump, "BallGiro/Model"))["activeSelf"], true);
}

TEST_F(RecordingRun, WithoutTheSettingF12DoesNothing) {
    // The recording test's script again, but with no settings.json written first, so its f12 press
    // and its tap on BtnRec must have no effect.
    const e2e::GameRun r = Play(script_, 3);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ((*Object(r.dump, "DeveloperKeys"))["activeSelf"], false);
    EXPECT_EQ((*Object(r.dump, "Tutorial Canvas/RecordControl"))["activeSelf"], false);
    EXPECT_EQ((*Fields(r.dump, "Tutorial Canvas", "GameRecorder"))["isRecording"], false);
    EXPECT_EQ(r.output.find("UIControl.BtnPlay()"), std::string::npos) << "BtnRec cannot be tapped";
}
