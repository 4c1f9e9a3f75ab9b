// Replaying the packaged recording with the developer panel, as a developer does: the setting
// developerTools on, f12 shows the panel, PLAY restarts the level and replays; read back through
// the dump at sample times and the log.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "GameRun.h"

using e2e::Fields;
using e2e::Json;
using e2e::Object;
namespace fs = std::filesystem;

namespace {

struct Vec {
    double x = 0, y = 0, z = 0;
};

Vec ParseVec(const std::string& text) {
    Vec v;
    std::sscanf(text.c_str(), "%lf;%lf;%lf", &v.x, &v.y, &v.z);
    return v;
}

struct Flick {
    int f;
    Vec start, end;
};

// The packaged recording's step positions and flicks.
struct Recording {
    std::vector<Vec> positions;
    std::vector<Flick> flicks;
};

// The text of attribute `name` of the element starting at `at`.
std::string Attribute(const std::string& text, size_t at, const std::string& name) {
    const size_t begin = text.find(" " + name + "=\"", at) + name.size() + 3;
    return text.substr(begin, text.find('"', begin) - begin);
}

Recording ReadPackaged() {
    const std::string text =
        e2e::Slurp(fs::path(SKYROLL_SOURCE_DIR) / "content/Recordings/GameRecording_1.xml");
    Recording r;
    for (size_t at = text.find("<b "); at != std::string::npos; at = text.find("<b ", at + 1))
        r.positions.push_back(ParseVec(Attribute(text, at, "pos")));
    for (size_t at = text.find("<t "); at != std::string::npos; at = text.find("<t ", at + 1))
        r.flicks.push_back({std::stoi(Attribute(text, at, "f")), ParseVec(Attribute(text, at, "posS")),
                            ParseVec(Attribute(text, at, "posE"))});
    return r;
}

constexpr const char* kScript = "0.30 key f12\n0.50 tap BtnReplay\n";
constexpr double kStepLength = 0.02;
constexpr double kFrame = 0.0125;
const Vec kCanvas{1080, 1920, 0};

}  // namespace

class ReplayRun : public e2e::GameRunTest {
  protected:
    e2e::GameRun Replay(double seconds, const std::string& name) {
        fs::create_directories(dir_ / name);
        std::ofstream(dir_ / name / "settings.json") << R"({"developerTools": true})";
        return Play(kScript, seconds, name);
    }
    const Recording rec_ = ReadPackaged();
};

TEST_F(ReplayRun, PlayRestartsTheLevelAndTheBallFollowsTheRecordingWithEachHintAheadOfItsFlick) {
    ASSERT_GT(rec_.positions.size(), 300u);
    ASSERT_GE(rec_.flicks.size(), 10u);
    // Which step a dump at 2 s shows; the replay begins in the first physics step after the tap.
    const e2e::GameRun probe = Replay(2.0, "probe");
    ASSERT_EQ(probe.code, 0) << probe.output;
    const int probed =
        (*Fields(probe.dump, "Tutorial Canvas", "GameRecorderPlayer"))["recordFrame"].get<int>() - 1;
    for (size_t j = 0; j < rec_.flicks.size(); ++j) {
        const Flick& flick = rec_.flicks[j];
        SCOPED_TRACE("flick " + std::to_string(j) + " at step " + std::to_string(flick.f));
        // A frame while step f - 1 is applied: the hint has been moving for four steps.
        const double at = std::round((2.0 + (flick.f - 1 - probed) * kStepLength) / kFrame) * kFrame;
        const e2e::GameRun r = Replay(at, "flick" + std::to_string(j));
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("run state SpawningForRestart"), std::string::npos) << "the level restarts";

        const Json& player = *Fields(r.dump, "Tutorial Canvas", "GameRecorderPlayer");
        ASSERT_EQ(player["isPlaying"], true);
        const int k = player["recordFrame"].get<int>() - 1;
        ASSERT_GE(k, flick.f - 5);
        ASSERT_LT(k, flick.f) << "the finger has not gone down yet";
        EXPECT_EQ(player["currentStepTouches"], j + 1);

        // The ball is driven kinematically through the recorded positions.
        const Json& ball = *Object(r.dump, "TheBall");
        EXPECT_EQ((*Fields(r.dump, "TheBall", "Rigidbody"))["isKinematic"], true);
        EXPECT_NEAR(ball["position"][0].get<double>(), rec_.positions[k].x, 1e-3);
        EXPECT_NEAR(ball["position"][1].get<double>(), rec_.positions[k].y, 1e-3);
        EXPECT_NEAR(ball["position"][2].get<double>(), rec_.positions[k].z, 1e-3);

        // The hint is on its way from the flick's start to its end, and visible.
        const Json& view = (*Object(r.dump, "Tutorial Canvas/TouchView"))["rect"]["anchoredPosition"];
        const double sx = flick.start.x * kCanvas.x, sy = flick.start.y * kCanvas.y;
        const double ex = flick.end.x * kCanvas.x, ey = flick.end.y * kCanvas.y;
        const double x = view[0].get<double>(), y = view[1].get<double>();
        const double along =
            ((x - sx) * (ex - sx) + (y - sy) * (ey - sy)) / ((ex - sx) * (ex - sx) + (ey - sy) * (ey - sy));
        EXPECT_GT(along, 0.01);
        EXPECT_LT(along, 0.99);
        EXPECT_GT((*Fields(r.dump, "Tutorial Canvas/TouchView/Head", "Image"))["color"][3].get<double>(),
                  0.5);
        EXPECT_GT((*Fields(r.dump, "Tutorial Canvas/TouchView/Hand", "Image"))["color"][3].get<double>(),
                  0.5);

        const Json& status = *Fields(r.dump, "Tutorial Canvas/RecordControl/Status", "Text");
        EXPECT_EQ(status["text"], "PLAY");
        EXPECT_EQ(status["color"], Json::array({0.0, 1.0, 0.0, 1.0}));
    }
}

TEST_F(ReplayRun, AtTheEndTheBallIsResumedAndTwoRunsGiveIdenticalDumps) {
    const e2e::GameRun r = Replay(10, "a");
    ASSERT_EQ(r.code, 0) << r.output;
    const Json& player = *Fields(r.dump, "Tutorial Canvas", "GameRecorderPlayer");
    EXPECT_EQ(player["isPlaying"], false);
    EXPECT_EQ(player["recordFrame"], rec_.positions.size());
    EXPECT_NE(r.output.find("\n[debug] 1\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("\n[debug] 2\n"), std::string::npos);
    EXPECT_EQ((*Fields(r.dump, "TheBall", "Rigidbody"))["isKinematic"], false);
    EXPECT_EQ((*Fields(r.dump, "TheBall", "BallBehaviour"))["isActive"], true);
    EXPECT_EQ((*Fields(r.dump, "Tutorial Canvas/RecordControl/Status", "Text"))["text"], "");
    EXPECT_EQ((*Fields(r.dump, "Tutorial Canvas/TouchView/Head", "Image"))["color"][3], 0.0) << "faded out";

    const e2e::GameRun again = Replay(10, "b");
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(r.dump, again.dump);
}
