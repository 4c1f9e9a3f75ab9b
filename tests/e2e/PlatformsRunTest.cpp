// The platform test course played as the first level: the see-saw tilts under the ball and is
// levelled again once the ball has left, the trampoline throws the ball up at its force and is
// heard, the ball waits against the wall on the vanishing platform, falls when it goes, dies and is
// put back at the checkpoint with the platform whole again; one seed repeats exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "GameRun.h"

using e2e::Fields;
using e2e::Json;
using e2e::Object;

namespace {

// The see-saw's lean about its right axis (world x), in degrees.
double Lean(const e2e::GameRun& r) {
    const Json& q = (*Object(r.dump, "Course/SeeSaw"))["rotation"];
    return 2 * std::asin(q[0].get<double>()) * 180 / M_PI;
}

const Json& Ball(const e2e::GameRun& r) {
    return (*Object(r.dump, "TheBall"))["position"];
}

// The time logged right after the first `text` in `output`; -1 when it is absent.
double SecondsAfter(const std::string& output, const std::string& text) {
    const size_t at = output.find(text);
    return at == std::string::npos ? -1.0 : std::stod(output.substr(at + text.size()));
}

// The course stands 2.5 ahead of the gate at the origin: its local z plus 2.5 is world z.
constexpr double kCourseZ = 2.5;

}  // namespace

// The game scene opened on its own with the course in place of the first level; Play at 0.5 s.
class PlatformsRun : public e2e::TestCourseRun {
  protected:
    PlatformsRun() : TestCourseRun("Platforms") {}
};

TEST_F(PlatformsRun, TheSeeSawTiltsUnderTheBallAndIsLevelAgainAfterItHasLeft) {
    const e2e::GameRun menu = At(0.4, "menu");
    const Json& idle = *Fields(menu.dump, "Course/SeeSaw", "PlatformBalance");
    EXPECT_EQ(idle["init"], true) << "not set up before Play";
    EXPECT_EQ(idle["hingeJoint"], nullptr);
    EXPECT_EQ((*Fields(menu.dump, "Course/SeeSaw", "Rigidbody"))["isKinematic"], true);

    const e2e::GameRun on = At(3.0, "on");
    const Json& tilting = *Fields(on.dump, "Course/SeeSaw", "PlatformBalance");
    EXPECT_EQ(tilting["contacts"], 1) << "the ball on it";
    EXPECT_EQ(tilting["activated"], true);
    EXPECT_EQ(tilting["hingeJoint"], "Course/SeeSaw");
    EXPECT_GT(std::abs(Lean(on)), 5) << "leaning under the ball";
    EXPECT_LE(std::abs(Lean(on)), 15.5) << "within its limit";
    // Beside the path, started with the piece: the rocking see-saw turns, the hinged platform has
    // its body.
    const Json& rocking = *Fields(on.dump, "Course/Rocking", "PlatformBalance");
    EXPECT_EQ(rocking["autoRunning"], true);
    EXPECT_EQ(rocking["direction"], -1.0) << "up to its limit in 1.5 s and on its way back";
    EXPECT_NEAR(rocking["currentAngle"].get<double>(), 15 - 10 * (3.0 - 0.5 - 1.5), 0.5);
    ASSERT_NE(Fields(on.dump, "Course/Hinged", "Rigidbody"), nullptr);
    EXPECT_EQ((*Fields(on.dump, "Course/Hinged", "Rigidbody"))["mass"], 16.0);
    const double ballZ = Ball(on)[2].get<double>() - kCourseZ;
    EXPECT_GT(ballZ, 16);
    EXPECT_LT(ballZ, 28);

    const e2e::GameRun after = At(10.0, "after");
    const Json& free = *Fields(after.dump, "Course/SeeSaw", "PlatformBalance");
    EXPECT_EQ(free["contacts"], 0);
    EXPECT_EQ(free["activated"], false);
    EXPECT_LE(std::abs(Lean(after)), 0.6) << "levelled";
    EXPECT_EQ((*Fields(after.dump, "Course/SeeSaw", "Rigidbody"))["isKinematic"], false);
    // The motor took over once the ball had gone and let go at level.
    const size_t levelling = after.output.find("platform: PlatformBalance 'SeeSaw' levelling from");
    const size_t level = after.output.find("platform: PlatformBalance 'SeeSaw' level at", levelling);
    EXPECT_NE(levelling, std::string::npos) << after.output;
    EXPECT_NE(level, std::string::npos);
}

TEST_F(PlatformsRun, TheTrampolineSendsTheBallUpAtItsForceAndIsHeard) {
    const e2e::GameRun r = At(4.6, "up");
    const size_t at = r.output.find("platform: Trampoline 'Trampoline' launched the ball");
    ASSERT_NE(at, std::string::npos) << r.output;
    double when = 0, vx = 0, vy = 0, vz = 0;
    ASSERT_EQ(
        std::sscanf(r.output.c_str() + at,
                    "platform: Trampoline 'Trampoline' launched the ball at %lf s: velocity (%lf, %lf, %lf)",
                    &when, &vx, &vy, &vz),
        4);
    EXPECT_EQ(vy, 10.0) << "exactly its force, straight up";
    EXPECT_GT(vz, 3.0) << "its speed along the course kept";
    EXPECT_GT(Ball(r)[1].get<double>(), 1.0) << "high above the platform (its top is at -1.7)";

    int heard = 0;
    for (const Json& e : r.dump["audio"]["journal"])
        if (e["event"] == "one-shot" && e["clip"] == "Audio/Trampoline") {
            ++heard;
            EXPECT_EQ(e["source"], "Course/Trampoline") << "on its own source";
        }
    EXPECT_EQ(heard, 1);
    const Json& source = *Fields(r.dump, "Course/Trampoline", "AudioSource");
    EXPECT_EQ(source["spatialBlend"], 1.0);
    EXPECT_EQ(source["spread"], 360.0);
    EXPECT_EQ(Fields(r.dump, "Course/Trampoline", "MeshRenderer"), nullptr) << "its volume is unseen";
    EXPECT_NE(Fields(r.dump, "Course/Trampoline/Pad", "MeshRenderer"), nullptr);
}

TEST_F(PlatformsRun, TheBallWaitsOnTheVanishingPlatformFallsWhenItGoesAndComesBackToItWhole) {
    const Json green = Json::parse("[0.15294118, 0.68235296, 0.3764706, 1.0]");
    const e2e::GameRun menu = At(0.4, "menu");
    const Json& whole = (*Fields(menu.dump, "Course/Vanishing/Mesh", "MeshRenderer"))["color"];
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(whole[i].get<double>(), green[i].get<double>(), 1e-6);

    // Against the wall, on the platform as it greys.
    const e2e::GameRun waiting = At(7.5, "waiting");
    EXPECT_NEAR(Ball(waiting)[2].get<double>() - kCourseZ, 59.5, 0.1) << "at the wall";
    EXPECT_NEAR(Ball(waiting)[1].get<double>(), -1.2, 0.05) << "on the platform";
    EXPECT_EQ((*Fields(waiting.dump, "Course/Vanishing", "PlatformTemporary"))["running"], true);
    const Json& greying = (*Fields(waiting.dump, "Course/Vanishing/Mesh", "MeshRenderer"))["color"];
    EXPECT_LT(greying[1].get<double>(), green[1].get<double>() - 0.1) << "less green";

    // Gone two seconds after the touch: the ball falls.
    const e2e::GameRun gone = At(9.0, "gone");
    EXPECT_EQ((*Fields(gone.dump, "Course/Vanishing", "BoxCollider"))["enabled"], false);
    EXPECT_EQ((*Fields(gone.dump, "Course/Vanishing/Mesh", "MeshRenderer"))["enabled"], false);
    EXPECT_LT(Ball(gone)[1].get<double>(), -3.0);
    const double touch = SecondsAfter(gone.output, "PlatformTemporary 'Vanishing' touched by the ball at ");
    const double went = SecondsAfter(gone.output, "PlatformTemporary 'Vanishing' gone at ");
    EXPECT_NEAR(went - touch, 2.0, 0.021) << gone.output;

    // Dead, put back at the checkpoint, and the platform whole again with its colours.
    const e2e::GameRun back = At(10.6, "back");
    EXPECT_NE(back.output.find("the ball fell"), std::string::npos) << back.output;
    const Json& checkpoint = (*Object(back.dump, "Course/Checkpoint"))["position"];
    EXPECT_NEAR(Ball(back)[2].get<double>(), checkpoint[2].get<double>(), 1.0);
    EXPECT_NEAR(Ball(back)[1].get<double>(), -1.2, 0.35);
    EXPECT_EQ((*Fields(back.dump, "Course/Vanishing", "BoxCollider"))["enabled"], true);
    EXPECT_EQ((*Fields(back.dump, "Course/Vanishing", "PlatformTemporary"))["running"], false);
    const Json& mesh = *Fields(back.dump, "Course/Vanishing/Mesh", "MeshRenderer");
    EXPECT_EQ(mesh["enabled"], true);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(mesh["color"][i].get<double>(), green[i].get<double>(), 1e-6);
}

TEST_F(PlatformsRun, TwoRunsWithOneSeedGiveIdenticalDumps) {
    const e2e::GameRun a = At(11, "a");
    const e2e::GameRun b = At(11, "b");
    EXPECT_EQ(a.dump["scenes"], b.dump["scenes"]);
    EXPECT_EQ(a.dump["game"], b.dump["game"]);
    EXPECT_EQ(a.dump["audio"], b.dump["audio"]);
}
