// The launcher test course played as the first level: nothing fires in the menu; from Play the
// boulders and projectiles come on their grids, a boulder rolls down its lane past the ball and is
// removed below its fall distance, the first projectile knocks the debris block off its lane with
// a hit that is heard, the block is removed as it falls, and one seed repeats exactly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameRun.h"

using e2e::Fields;
using e2e::Json;
using e2e::Object;

namespace {

// The first physics step after the frame of Play (the tap at 0.5 s lands in the frame at 0.5125).
constexpr double kActive = 0.52;
// The course stands 2.5 ahead of the locked gate at the origin.
constexpr double kCourseZ = 2.5;

// The objects named `name` hanging under the launcher at `path`, oldest first.
std::vector<const Json*> Launched(const Json& dump, const std::string& path, const std::string& name) {
    std::vector<const Json*> out;
    const Json* launcher = Object(dump, path);
    if (!launcher) return out;
    for (const Json& c : (*launcher)["children"])
        if (c["name"] == name) out.push_back(&c);
    return out;
}

double Coord(const Json& object, int axis) {
    return object["position"][axis].get<double>();
}

}  // namespace

class LaunchersRun : public e2e::TestCourseRun {
  protected:
    LaunchersRun() : TestCourseRun("Launchers") {}
};

TEST_F(LaunchersRun, NothingFiresBeforePlay) {
    const e2e::GameRun r = At(0.45, "menu");
    for (const char* type : {"RollingBallSpawner", "BulletBallSpawner2"}) {
        const char* path =
            std::string(type) == "RollingBallSpawner" ? "Course/BoulderLauncher" : "Course/BulletLauncher";
        const Json* f = Fields(r.dump, path, type);
        ASSERT_NE(f, nullptr) << path;
        EXPECT_EQ((*f)["isActive"], false) << type;
        EXPECT_EQ((*f)["running"], false) << type;
    }
    EXPECT_TRUE(Launched(r.dump, "Course/BoulderLauncher", "Boulder").empty());
    EXPECT_TRUE(Launched(r.dump, "Course/BulletLauncher", "Bullet").empty());
    EXPECT_EQ((*Fields(r.dump, "Course/Debris", "DestroyFollowVelocity"))["enabled"], false);
    EXPECT_EQ(r.output.find("launcher: "), std::string::npos) << r.output;
}

TEST_F(LaunchersRun, FromPlayTheGridsGiveTheBouldersAndProjectiles) {
    // Boulders every 3 s from the first step after Play; projectiles every 2 s from 0.5 s later,
    // each up to 0.25 s off its grid time, flying 25.4 at 15 (1.69 s) from z 18.6 of the course.
    const double boulderAt = kActive, bulletAt = kActive + 0.5;
    for (const double at : {1.8, 5.8, 7.8, 9.8}) {
        SCOPED_TRACE(at);
        const e2e::GameRun r = At(at, "at" + std::to_string(at));
        const Json& boulders = *Fields(r.dump, "Course/BoulderLauncher", "RollingBallSpawner");
        const Json& bullets = *Fields(r.dump, "Course/BulletLauncher", "BulletBallSpawner2");
        EXPECT_NEAR(boulders["startTime"].get<double>(), kActive, 1e-5);
        EXPECT_NEAR(bullets["startTime"].get<double>(), kActive, 1e-5);
        const int boulderShots = static_cast<int>((at - boulderAt) / 3) + 1;
        const int bulletShots = static_cast<int>((at - bulletAt) / 2) + 1;
        // The grid's base moves by exactly one interval a shot: the offsets never add up.
        EXPECT_NEAR(boulders["lastIntervalTime"].get<double>(), boulderAt + 3 * (boulderShots - 1), 1e-4);
        EXPECT_NEAR(bullets["lastIntervalTime"].get<double>(), bulletAt + 2 * (bulletShots - 1), 1e-4);
        // None of the boulders has fallen off yet.
        EXPECT_EQ(Launched(r.dump, "Course/BoulderLauncher", "Boulder").size(),
                  static_cast<size_t>(boulderShots));
        // 0.8 s after a grid time: its projectile, and only it, is in the air on the line.
        const auto flying = Launched(r.dump, "Course/BulletLauncher", "Bullet");
        ASSERT_EQ(flying.size(), 1u);
        const double age = Coord(*flying[0], 2) - (kCourseZ + 18.6);
        EXPECT_GE(age / 15, 0.8 - 0.25 - 0.021);
        EXPECT_LE(age / 15, 0.8 + 0.25 + 0.021);
        EXPECT_NEAR(Coord(*flying[0], 0), -8, 1e-3);
        EXPECT_NEAR(Coord(*flying[0], 1), 0.6, 1e-3);
    }
    const e2e::GameRun end = At(9.8, "lines");
    EXPECT_NE(end.output.find("launcher: RollingBallSpawner 'BoulderLauncher' shot at 0.520 s"),
              std::string::npos);
    EXPECT_NE(end.output.find("launcher: RollingBallSpawner 'BoulderLauncher' shot at 9.520 s"),
              std::string::npos);
    EXPECT_NE(end.output.find("launcher: BulletBallSpawner2 'BulletLauncher' shot at 1.020 s"),
              std::string::npos);
}

TEST_F(LaunchersRun, ABoulderRollsDownPastTheBallAndIsGoneBelowItsFallDistance) {
    // The first boulder is ahead of the ball on its lane at 3 s and behind it at 5 s.
    const e2e::GameRun ahead = At(3, "ahead");
    const e2e::GameRun behind = At(5, "behind");
    const Json& ballAhead = *Object(ahead.dump, "TheBall");
    const Json& ballBehind = *Object(behind.dump, "TheBall");
    const Json& first3 = *Launched(ahead.dump, "Course/BoulderLauncher", "Boulder").at(0);
    const Json& first5 = *Launched(behind.dump, "Course/BoulderLauncher", "Boulder").at(0);
    EXPECT_GT(Coord(first3, 2), Coord(ballAhead, 2));
    EXPECT_LT(Coord(first5, 2), Coord(ballBehind, 2));
    EXPECT_LT(Coord(first5, 1), Coord(first3, 1)) << "down the ramp";
    EXPECT_NEAR(Coord(first5, 0), 8, 0.1) << "on its lane";
    EXPECT_NE(behind.output.find("after 0 falls"), std::string::npos) << "the ball was never hit";

    // Off the end of its lane at 10 s: 29 below the launcher (its limit is 30), shrinking, no collider.
    const e2e::GameRun falling = At(10, "falling");
    const Json& low = *Launched(falling.dump, "Course/BoulderLauncher", "Boulder").at(0);
    const double d = Coord(low, 1) - 8.8;
    ASSERT_LT(d, -22.5);
    ASSERT_GT(d, -30);
    EXPECT_NEAR(low["scale"][0].get<double>(), 1.6 * (-30 - d) / -7.5, 1e-3);
    EXPECT_EQ((*Fields(low, "SphereCollider"))["enabled"], false);
    EXPECT_EQ((*Fields(low, "RollingBall"))["destroyYLimit"], -30.0);
    // Gone by 10.5 s; the three after it roll on.
    const e2e::GameRun gone = At(10.5, "gone");
    const auto left = Launched(gone.dump, "Course/BoulderLauncher", "Boulder");
    ASSERT_EQ(left.size(), 3u);
    for (const Json* b : left) EXPECT_GT(Coord(*b, 1), 0.0);
}

TEST_F(LaunchersRun, TheFirstProjectileKnocksTheDebrisOffWithAHitThatIsHeard) {
    const e2e::GameRun r = At(12, "hit");
    std::vector<Json> hits;
    for (const Json& e : r.dump["audio"]["journal"])
        if (e["event"] == "one-shot" && e["clip"] == "Audio/Shot") hits.push_back(e);
    ASSERT_EQ(hits.size(), 1u) << "one block, one hit";
    EXPECT_EQ(hits[0]["source"], "Course/BulletLauncher/Bullet");
    EXPECT_EQ(hits[0]["volume"], 1.0) << "at 15 a second: full volume";
    // The block fell off its lane and was removed when it fell at 70 a second.
    EXPECT_EQ(Object(r.dump, "Course/Debris"), nullptr);
    const e2e::GameRun before = At(6, "falls");
    const Json* debris = Object(before.dump, "Course/Debris");
    ASSERT_NE(debris, nullptr);
    EXPECT_LT(Coord(*debris, 1), -10) << "off the lane";
    EXPECT_EQ((*Fields(*debris, "DestroyFollowVelocity"))["enabled"], true);
}

TEST_F(LaunchersRun, TwoRunsWithOneSeedGiveIdenticalDumps) {
    const e2e::GameRun a = At(8, "a");
    const e2e::GameRun b = At(8, "b");
    EXPECT_EQ(a.dump["scenes"], b.dump["scenes"]);
    EXPECT_EQ(a.dump["game"], b.dump["game"]);
    EXPECT_EQ(a.dump["audio"]["journal"], b.dump["audio"]["journal"]);
}
