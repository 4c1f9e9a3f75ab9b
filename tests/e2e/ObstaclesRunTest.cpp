// The obstacle test course played as the first level: the bridge and the hammer stand still in
// the menu, follow their curves from the frame of Play, the ball rides the bridge over the gap,
// passes the hammer and reaches the gate, and one seed repeats exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "GameRun.h"

using e2e::Fields;
using e2e::Json;
using e2e::Object;

namespace {

constexpr double kStep = 0.02;

// The hammer's swing about world z, in degrees within (-180, 180].
double HammerZ(const e2e::GameRun& r) {
    const Json& q = (*Object(r.dump, "Course/Hammer"))["rotation"];
    EXPECT_NEAR(q[0].get<double>(), 0, 1e-5);
    EXPECT_NEAR(q[1].get<double>(), 0, 1e-5);
    return 2 * std::atan2(q[2].get<double>(), q[3].get<double>()) * 180 / M_PI;
}

double X(const e2e::GameRun& r, const char* path) {
    return (*Object(r.dump, path))["position"][0].get<double>();
}

// The flat-ended ease of the hammer prefab's curves.
double Smooth(double s) {
    return s * s * (3 - 2 * s);
}

}  // namespace

// The game scene opened on its own with the course in place of the first level; Play at 0.5 s.
class ObstaclesRun : public e2e::TestCourseRun {
  protected:
    ObstaclesRun() : TestCourseRun("Obstacles") {}
};

TEST_F(ObstaclesRun, BeforePlayTheMoversStandWhereTheTemplatePutThem) {
    const e2e::GameRun r = At(0.4, "menu");
    ASSERT_NE(Object(r.dump, "Course/Bridge"), nullptr);
    // The course stands 2.5 ahead of the gate at the origin.
    EXPECT_EQ((*Object(r.dump, "Course/Bridge"))["position"], Json::parse("[-10, 0, 48.5]"));
    EXPECT_EQ(HammerZ(r), 0.0);
    for (const char* type : {"MoveingPlatform", "HammerControl"}) {
        const char* path = std::string(type) == "HammerControl" ? "Course/Hammer" : "Course/Bridge";
        const Json& f = *Fields(r.dump, path, type);
        EXPECT_EQ(f["isCurrent"], false) << type;
        EXPECT_EQ(f["stateMove"], "delay_start") << type;
    }
    EXPECT_EQ((*Fields(r.dump, "Course/Bridge", "AudioSource"))["isPlaying"], true) << "heard from the start";
    EXPECT_EQ((*Fields(r.dump, "Course/Bridge", "AudioSource"))["volume"], 0.0)
        << "but silent until it moves";
}

TEST_F(ObstaclesRun, AfterPlayTheMoversFollowTheirCurvesFromTheFrameOfPlay) {
    // The frame of Play: both movers started in it.
    const e2e::GameRun start = At(0.6, "start");
    const double t0 = (*Fields(start.dump, "Course/Bridge", "MoveingPlatform"))["timeCount"];
    EXPECT_NEAR(t0, 0.5125, 1e-6) << "the frame after the tap";
    EXPECT_EQ((*Fields(start.dump, "Course/Hammer", "HammerControl"))["timeCount"], t0);
    EXPECT_NEAR(HammerZ(start), -60, 1e-3) << "snapped to its start angles, waiting its 0.6 s";

    // Placements are those of the last physics step before the dump; the bridge's curve is a
    // straight line over 2 s, the hammer's flat-ended over 1.2 s after its delay.
    struct Sample {
        double at;
        const char* bridgeStage;
        double bridgeX;
        const char* hammerStage;
    };
    const double hammerOut = 1.12;  // the first step past t0 + 0.6
    const double backFrom = 8.54;   // the first step past the bridge's 6 s pause, itself from 2.52
    const Sample samples[] = {
        {1.5, "move_start", -10 + 10 * (1.5 - t0) / 2, "move_start"},
        {1.725, "move_start", -10 + 10 * (1.72 - t0) / 2, "move_start"},
        {3.0, "delay_back", 0, "move_back"},
        {9.5, "move_back", -10 * (9.5 - backFrom) / 2, "move_start"},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        const e2e::GameRun r = At(s.at, "at" + std::to_string(s.at));
        const double step = std::floor(s.at / kStep + 1e-6) * kStep;
        const Json& bridge = *Fields(r.dump, "Course/Bridge", "MoveingPlatform");
        EXPECT_EQ(bridge["stateMove"], s.bridgeStage);
        EXPECT_NEAR(X(r, "Course/Bridge"), s.bridgeX, 1e-3);
        EXPECT_EQ((*Fields(r.dump, "Course/Hammer", "HammerControl"))["stateMove"], s.hammerStage);
        if (s.at < 2) {
            const double p = (step - hammerOut) / 1.2;
            EXPECT_NEAR(HammerZ(r), -60 + 120 * Smooth(p), 1e-2);
            // The movement sound swells over the first half of the move and fades over the second.
            const double q = (step - t0) / 2;
            EXPECT_NEAR((*Fields(r.dump, "Course/Bridge", "AudioSource"))["volume"].get<double>(),
                        q <= 0.5 ? 2 * q : 2 * (1 - q), 1e-3);
        }
    }
}

TEST_F(ObstaclesRun, TheBallRidesTheBridgeOverTheGapPassesTheHammerAndReachesTheGate) {
    const e2e::GameRun over = At(4.5, "over");
    const Json& ball = (*Object(over.dump, "TheBall"))["position"];
    EXPECT_GT(ball[2].get<double>(), 42.5) << "past the start platform's end";
    EXPECT_LT(ball[2].get<double>(), 54.5) << "short of the far platform";
    EXPECT_NEAR(ball[1].get<double>(), 0.5, 0.2) << "on the bridge, not falling";
    EXPECT_NEAR(X(over, "Course/Bridge"), 0, 1e-6);

    const e2e::GameRun end = At(8, "end");
    EXPECT_NE(end.output.find("UIControl.CallEndGame()"), std::string::npos) << end.output;
    EXPECT_NE(end.output.find("after 0 falls"), std::string::npos);
    EXPECT_EQ(end.dump["game"]["appState"], "menu") << "the finish framing";
    EXPECT_GT((*Object(end.dump, "TheBall"))["position"][2].get<double>(), 78);
    // The decorations beside the path: the sign has switched itself off 3 s after the course was
    // built, the spinners have turned.
    EXPECT_EQ((*Object(end.dump, "Course/Sign"))["activeSelf"], false);
    EXPECT_NE((*Object(end.dump, "Course/Spinner/Spinner"))["rotation"],
              (*Object(over.dump, "Course/Spinner/Spinner"))["rotation"]);
    EXPECT_NE((*Object(end.dump, "Course/Skin"))["rotation"],
              (*Object(over.dump, "Course/Skin"))["rotation"]);
    EXPECT_NE((*Object(end.dump, "Course/Wheel"))["rotation"],
              (*Object(over.dump, "Course/Wheel"))["rotation"]);

    // The stage lines of both movers, in the order they happened.
    const size_t out = end.output.find("mover: MoveingPlatform 'Bridge' move_start at 0.512 s");
    const size_t pause = end.output.find("mover: MoveingPlatform 'Bridge' delay_back at 2.520 s");
    EXPECT_NE(out, std::string::npos);
    EXPECT_LT(out, pause);
    EXPECT_NE(pause, std::string::npos);
    EXPECT_NE(end.output.find("mover: HammerControl 'Hammer' move_start at 1.120 s"), std::string::npos);
}

TEST_F(ObstaclesRun, TwoRunsWithOneSeedGiveIdenticalDumps) {
    const e2e::GameRun a = At(7, "a");
    const e2e::GameRun b = At(7, "b");
    EXPECT_EQ(a.dump["scenes"], b.dump["scenes"]);
    EXPECT_EQ(a.dump["game"], b.dump["game"]);
}
