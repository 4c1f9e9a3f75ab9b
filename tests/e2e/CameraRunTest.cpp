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

double Gap(const Json& a, const Json& b) {
    return std::hypot(a[0].get<double>() - b[0].get<double>(), a[1].get<double>() - b[1].get<double>(),
                      a[2].get<double>() - b[2].get<double>());
}

}  // namespace

class CameraRun : public e2e::GameRunTest {
  protected:
    const Json& Rig(const e2e::GameRun& r) { return *Fields(r.dump, "Z Camera", "OrbitCamera"); }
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
    const std::optional<int> finish = e2e::ReportedFrame(run.output, "camera finish framing, settling");
    ASSERT_TRUE(finish) << run.output;
    EXPECT_EQ(e2e::ReportedFrame(run.output, "camera finish framing, swaying"), *finish + 80);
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
    const std::optional<int> hit = e2e::ReportedFrame(run.output, "camera shake began");
    const std::optional<int> rest = e2e::ReportedFrame(run.output, "camera back at rest");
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
