// The visual ball as a player sees it: the selected skin on the menu, the visual on the rolling
// ball facing its rolling axis with the skin spun, the spark of a hard hit, the facing after a
// fall; read back through the dump and the run's report.
#include <gtest/gtest.h>
#include <sqlite3.h>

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

constexpr double kPi = 3.14159265358979;

// The forward axis of a dumped rotation [x, y, z, w].
void Forward(const Json& q, double& fx, double& fy, double& fz) {
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    fx = 2 * (x * z + w * y);
    fy = 2 * (y * z - w * x);
    fz = 1 - 2 * (x * x + y * y);
}

// Degrees between two dumped rotations.
double Between(const Json& a, const Json& b) {
    double dot = 0;
    for (int i = 0; i < 4; ++i) dot += a[i].get<double>() * b[i].get<double>();
    return 2 * std::acos(std::min(1.0, std::abs(dot))) * 180 / kPi;
}

// The root objects of the dump's scene with this name.
int RootsNamed(const Json& dump, const std::string& name) {
    int n = 0;
    for (const Json& o : dump["scenes"][0]["objects"]) n += o["name"] == name;
    return n;
}

}  // namespace

class BallVisualRun : public e2e::GameRunTest {
  protected:
    // A data folder whose store has ball `id` selected, as the shop leaves it.
    void SelectBall(const std::string& name, int id) {
        ASSERT_EQ(Frames("", 1, name).code, 0);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / name / "preferences.sqlite").c_str(), &db), SQLITE_OK);
        const std::string sql = "UPDATE preferences SET value = json_set(value, '$.IndexBall', " +
                                std::to_string(id) + ") WHERE key = 'data_ball';";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    static std::string Material(const Json& dump, const std::string& path) {
        return (*Fields(dump, path, "MeshRenderer"))["materials"][0];
    }
};

TEST_F(BallVisualRun, TheSelectedSkinRollsUnderTheVisualFacingItsRollingAxis) {
    SelectBall("lagoon", 2);
    const std::string script = Script("tests/e2e/course.txt");  // Play at 0.5 s, then swipes up the course
    // A second into the menu: the selected ball's parts on the mounts.
    const e2e::GameRun menu = Frames(script, 30, "lagoon");
    ASSERT_EQ(menu.code, 0) << menu.output;
    EXPECT_NE(menu.output.find("ball skin: Lagoon (ball 2), wearing body, core, tire"), std::string::npos)
        << menu.output;
    const std::string pivot = "BallGiro/Model/Pivot/";
    EXPECT_EQ(Material(menu.dump, pivot + "Body/Body_5/Shell"), "Materials/Ball/Lagoon/Shell");
    EXPECT_EQ(Material(menu.dump, pivot + "Core/Core_5/Core"), "Materials/Ball/Lagoon/Core");
    EXPECT_EQ(Material(menu.dump, pivot + "Tire/Tire_5/Tire"), "Materials/Ball/Lagoon/Tire");
    EXPECT_EQ((*Object(menu.dump, "BallGiroBoard"))["activeSelf"], false) << "no board outside a race";

    // Rolling up the course after Play and a few swipes.
    const e2e::GameRun rolling = Frames(script, 320, "lagoon");
    ASSERT_EQ(rolling.code, 0) << rolling.output;
    const Json& visual = *Object(rolling.dump, "BallGiro");
    const Json& ball = *Object(rolling.dump, "TheBall");
    EXPECT_EQ(visual["position"], ball["position"]);
    const Json& v = (*Fields(rolling.dump, "TheBall", "BallBehaviour"))["velocity"];
    const double vx = v[0], vz = v[2];
    ASSERT_GT(std::hypot(vx, vz), 3.0) << "rolling";
    // The visual's forward axis is the rolling axis: the direction of travel turned a quarter right.
    double fx, fy, fz;
    Forward(visual["rotation"], fx, fy, fz);
    EXPECT_NEAR(fy, 0.0, 1e-5);
    const double cosine = (fx * vz - fz * vx) / std::hypot(vx, vz);
    EXPECT_GT(cosine, std::cos(15 * kPi / 180)) << "within 15 degrees of the rolling axis";
    EXPECT_GT(Between((*Object(rolling.dump, "BallGiro/Model/Pivot"))["rotation"], visual["rotation"]), 1.0)
        << "the skin has spun";
    EXPECT_NE(rolling.output.find("ball visual faces (1.00, 0.00,"), std::string::npos)
        << "placed for Play, it faces the start's forward turned right\n"
        << rolling.output;

    // The same seed, script and history on another folder: the same run.
    SelectBall("twin", 2);
    ASSERT_EQ(Frames(script, 30, "twin").code, 0);
    ASSERT_EQ(Frames(script, 320, "twin").code, 0);
    EXPECT_EQ(e2e::Slurp(dir_ / "lagoon.json"), e2e::Slurp(dir_ / "twin.json"));
}

TEST_F(BallVisualRun, AHardHitSparksWhereTheBallMetTheWallAndTheSparksAreGoneOncePlayed) {
    const auto content = e2e::WallAcrossTheStart(dir_ / "content");
    const std::string script = Script("tests/e2e/wall.txt");
    const std::string withWall = "--content " + content->root().string();

    const e2e::GameRun run = Frames(script, 240, "run", withWall);
    ASSERT_EQ(run.code, 0) << run.output;
    const std::optional<int> hit = e2e::ReportedFrame(run.output, "camera shake began");
    ASSERT_TRUE(hit) << run.output;

    const e2e::GameRun sparks = Frames(script, *hit + 1, "sparks", withWall);
    ASSERT_EQ(sparks.code, 0) << sparks.output;
    ASSERT_EQ(RootsNamed(sparks.dump, "BallHit"), 1);
    EXPECT_EQ(RootsNamed(sparks.dump, "BallPuff"), 0) << "the wall is beside the ball, not under it";
    const Json* effect = Object(sparks.dump, "BallHit");
    const Json& at = (*effect)["position"];
    const Json& centre = (*Object(sparks.dump, "BallGiro"))["position"];
    EXPECT_NEAR(std::hypot(at[0].get<double>() - centre[0].get<double>(),
                           at[1].get<double>() - centre[1].get<double>(),
                           at[2].get<double>() - centre[2].get<double>()),
                0.5, 0.05)
        << "half a unit towards the contact from where the visual stood in that step, a frame behind the "
           "ball";
    EXPECT_GT(at[2].get<double>(), centre[2].get<double>()) << "on the wall's side";

    const e2e::GameRun later = Frames(script, *hit + 80, "later", withWall);
    ASSERT_EQ(later.code, 0) << later.output;
    EXPECT_EQ(RootsNamed(later.dump, "BallHit"), 0);
}

TEST_F(BallVisualRun, AfterAFatalFallTheVisualFacesTheCheckpointsForwardTurnedRight) {
    const e2e::GameRun fell = Play(Script("tests/e2e/falls.txt"), 9.9, "fell");
    ASSERT_EQ(fell.code, 0) << fell.output;
    ASSERT_NE(fell.output.find("the ball fell"), std::string::npos);
    double fx, fy, fz;
    Forward((*Object(fell.dump, "BallGiro"))["rotation"], fx, fy, fz);
    EXPECT_NEAR(fx, 1.0, 1e-4);
    EXPECT_NEAR(fz, 0.0, 1e-2);
    const Json& look = (*Fields(fell.dump, "BallGiro", "BallGiro"))["lookVelocity"];
    EXPECT_NEAR(look[0].get<double>(), 1.0, 1e-6);
    EXPECT_NEAR(look[2].get<double>(), 0.0, 1e-6);
}
