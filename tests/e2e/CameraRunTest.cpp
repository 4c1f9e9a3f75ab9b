// The camera rig as a player sees it: the menu framing swaying before Play, the finish framing
// after the gate, and the shake of a hard hit; read back through the dump and the run's report.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "GameRun.h"

namespace fs = std::filesystem;
using e2e::Fields;
using e2e::Json;
using e2e::Object;

namespace {

// The frame of the first report line "frame N: camera <what>".
std::optional<int> ReportedFrame(const std::string& output, const std::string& what) {
    const size_t at = output.find(": camera " + what);
    if (at == std::string::npos) return std::nullopt;
    const size_t frame = output.rfind("frame ", at);
    if (frame == std::string::npos) return std::nullopt;
    return std::stoi(output.substr(frame + 6, at - frame - 6));
}

double Gap(const Json& a, const Json& b) {
    return std::hypot(a[0].get<double>() - b[0].get<double>(), a[1].get<double>() - b[1].get<double>(),
                      a[2].get<double>() - b[2].get<double>());
}

}  // namespace

class CameraRun : public e2e::GameRunTest {
  protected:
    const Json& Rig(const e2e::GameRun& r) { return *Fields(r.dump, "Z Camera", "OrbitCamera"); }
    // The game scene for `frames` frames (the last one is frame `frames` - 1).
    e2e::GameRun Frames(const std::string& script, int frames, const std::string& name,
                        const std::string& extra = "") {
        const fs::path file = dir_ / (name + ".txt");
        std::ofstream(file) << script;
        const fs::path dumpFile = dir_ / (name + ".json");
        const e2e::Result r = e2e::RunGame(
            "--scene 1 --seed 3 --frames " + std::to_string(frames) + " --script " + file.string() +
            " --data-dir " + (dir_ / name).string() + " --dump " + dumpFile.string() + " " + extra);
        e2e::GameRun run{r.code, r.output, {}};
        if (fs::exists(dumpFile)) run.dump = Json::parse(e2e::Slurp(dumpFile));
        return run;
    }
};

TEST_F(CameraRun, TheMenuFramingSwaysFromTheStart) {
    const e2e::GameRun r = Play("", 1);
    ASSERT_EQ(r.code, 0) << r.output;
    const Json& rig = Rig(r);
    EXPECT_EQ(rig["currentTop"], 1.0);
    EXPECT_EQ(rig["currentDistance"], 5.0);
    // A second into the first sway: the yaw on its way to -19, the pitch dipping below 30.
    EXPECT_GT(rig["currentAngleHorizontal"].get<double>(), -20.0);
    EXPECT_LT(rig["currentAngleHorizontal"].get<double>(), -19.9);
    EXPECT_LT(rig["currentAngleVertical"].get<double>(), 30.0);
    EXPECT_GT(rig["currentAngleVertical"].get<double>(), 29.5);
    EXPECT_EQ(rig["index"], 1);
}

TEST_F(CameraRun, TheFinishFramingArrivesASecondAfterTheGateAndSways) {
    const std::string script = Script("tests/e2e/course.txt");
    const e2e::GameRun run = Play(script, 12);
    ASSERT_EQ(run.code, 0) << run.output;
    const std::optional<int> finish = ReportedFrame(run.output, "finish framing, settling");
    ASSERT_TRUE(finish) << run.output;
    EXPECT_EQ(ReportedFrame(run.output, "finish framing, swaying"), *finish + 80);
    // Swaying about the finish view 3 s on: distance and top held, yaw and pitch within the
    // swing and the dip.
    const Json& swaying = Rig(run);
    EXPECT_EQ(swaying["currentDistance"], 15.0);
    EXPECT_EQ(swaying["currentTop"], 1.0);
    EXPECT_GE(swaying["currentAngleHorizontal"].get<double>(), -4.0);
    EXPECT_LE(swaying["currentAngleHorizontal"].get<double>(), 0.0);
    EXPECT_GE(swaying["currentAngleVertical"].get<double>(), 13.0);
    EXPECT_LT(swaying["currentAngleVertical"].get<double>(), 15.0);

    // On the frame the yaw arrives, 1 s after the finish: the finish framing itself.
    const e2e::GameRun arrived = Frames(script, *finish + 81, "arrived");
    ASSERT_EQ(arrived.code, 0) << arrived.output;
    const Json& rig = Rig(arrived);
    EXPECT_NEAR(rig["currentAngleVertical"].get<double>(), 15.0, 1e-4);
    EXPECT_NEAR(rig["currentAngleHorizontal"].get<double>(), -1.0, 1e-4);
    EXPECT_NEAR(rig["currentDistance"].get<double>(), 15.0, 1e-4);
    EXPECT_EQ(rig["currentTop"], 1.0);
    EXPECT_EQ(rig["isFinish"], true);

    const e2e::GameRun again = Frames(script, *finish + 81, "again");
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(e2e::Slurp(dir_ / "arrived.json"), e2e::Slurp(dir_ / "again.json"));
}

TEST_F(CameraRun, AHardSwipeIntoAWallShakesTheChildCamera) {
    const auto content = e2e::WallAcrossTheStart(dir_ / "content");
    const std::string script = Script("tests/e2e/wall.txt");
    const std::string withWall = "--content " + content->root().string();

    const e2e::GameRun run = Frames(script, 240, "run", withWall);
    ASSERT_EQ(run.code, 0) << run.output;
    const std::optional<int> hit = ReportedFrame(run.output, "shake began");
    const std::optional<int> rest = ReportedFrame(run.output, "back at rest");
    ASSERT_TRUE(hit && rest) << run.output;
    ASSERT_GE(*rest - *hit, 4) << "a hard hit shakes for several frames";

    // The frames just after the hit, at full strength (the last steps fade to nothing).
    for (int frame = *hit + 1; frame <= *hit + 2; ++frame) {
        const e2e::GameRun shaking = Frames(script, frame + 1, "shaking" + std::to_string(frame), withWall);
        ASSERT_EQ(shaking.code, 0) << shaking.output;
        EXPECT_EQ(Rig(shaking)["shaking"], true);
        EXPECT_GT(Gap((*Object(shaking.dump, "Z Camera"))["position"],
                      (*Object(shaking.dump, "Z Camera/Camera"))["position"]),
                  1e-3)
            << "frame " << frame;
    }
    const e2e::GameRun after = Frames(script, *rest + 1, "after", withWall);
    ASSERT_EQ(after.code, 0) << after.output;
    EXPECT_EQ(Rig(after)["shaking"], false);
    EXPECT_LT(Gap((*Object(after.dump, "Z Camera"))["position"],
                  (*Object(after.dump, "Z Camera/Camera"))["position"]),
              1e-6);
}
