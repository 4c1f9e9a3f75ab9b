// What the launcher test course's boulders and debris block sound, as a player hears it: the
// course as the first level, Play and swipes, read back from the null mixer's journal, the audio
// section of the dump and the launchers' shot lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameRun.h"

using e2e::Fields;
using e2e::Json;
using e2e::Object;

namespace {

constexpr double kFrame = 1.0 / 80;

std::vector<Json> Entries(const Json& dump, const std::string& event, const std::string& source) {
    std::vector<Json> out;
    for (const Json& e : dump["audio"]["journal"])
        if (e["event"] == event && e["source"] == source) out.push_back(e);
    return out;
}

// The times of the lines "launcher: RollingBallSpawner 'BoulderLauncher' shot at T s".
std::vector<double> BoulderShots(const std::string& output) {
    const std::string key = "launcher: RollingBallSpawner 'BoulderLauncher' shot at ";
    std::vector<double> out;
    for (size_t at = output.find(key); at != std::string::npos; at = output.find(key, at + 1))
        out.push_back(std::stod(output.substr(at + key.size())));
    return out;
}

}  // namespace

class LauncherSoundsRun : public e2e::TestCourseRun {
  protected:
    LauncherSoundsRun() : TestCourseRun("Launchers") {}
    // No emitter on the course may lack its source.
    e2e::GameRun At(double seconds, const std::string& name) {
        e2e::GameRun r = TestCourseRun::At(seconds, name);
        EXPECT_EQ(r.output.find("soundSource = null"), std::string::npos);
        return r;
    }
};

TEST_F(LauncherSoundsRun, BeforePlayNothingOnTheCourseSounds) {
    const e2e::GameRun r = At(0.45, "menu");
    for (const Json& e : r.dump["audio"]["journal"]) {
        const std::string source = e["source"];
        EXPECT_TRUE(source.rfind("Audio", 0) == 0) << e << ": only the manager and the cue player";
    }
    // The block has stood on its lane since the course was made: that contact was not heard.
    ASSERT_NE(Fields(r.dump, "Course/Debris", "CollisionSoundEmitter"), nullptr);
    EXPECT_NE((*Fields(r.dump, "Course/Debris", "CollisionSoundEmitter"))["soundSource"], nullptr);
}

// Each boulder thuds when it drops out of its launcher onto the top platform (0.3 s slide, then
// the push), starts its rumble when it is made, and the first one's rumble swells as it speeds down
// the ramp and the run-out, then fades when it falls free off the end near 7.9 s.
TEST_F(LauncherSoundsRun, EachBoulderThudsAndItsRumbleRisesWithItsSpeedThenFadesInTheFall) {
    const e2e::GameRun all = At(10, "journal");
    const std::vector<double> shots = BoulderShots(all.output);
    ASSERT_GE(shots.size(), 3u) << all.output;
    const auto thuds = Entries(all.dump, "one-shot", "Course/BoulderLauncher/Boulder");
    const auto rumbles = Entries(all.dump, "loop", "Boulder");  // made before it joins its launcher
    ASSERT_EQ(rumbles.size(), shots.size());
    for (size_t k = 0; k < shots.size(); ++k) {
        SCOPED_TRACE(shots[k]);
        EXPECT_EQ(rumbles[k]["clip"], "Audio/BoulderRumble");
        EXPECT_EQ(rumbles[k]["volume"], 0.0) << "silent until it touches something";
        EXPECT_NEAR(rumbles[k]["frame"].get<int>() * kFrame, shots[k], 0.03);
        int landed = 0;
        for (const Json& t : thuds) {
            const double at = t["frame"].get<int>() * kFrame;
            if (at < shots[k] + 0.3 || at > shots[k] + 0.6) continue;
            EXPECT_EQ(t["clip"], "Audio/BoulderImpact");
            if (t["volume"].get<double>() > 0.05) ++landed;
        }
        EXPECT_EQ(landed, 1) << "one thud as it is pushed off onto the platform";
    }

    struct Sample {
        double at;
        int contacts;
    };
    const Sample samples[] = {{3.0, 1}, {5.0, 1}, {7.5, 1}, {9.0, 0}};
    std::vector<double> volumes;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        const e2e::GameRun r = At(s.at, "at" + std::to_string(static_cast<int>(s.at * 10)));
        const Json* launcher = Object(r.dump, "Course/BoulderLauncher");
        ASSERT_NE(launcher, nullptr);
        const Json* first = e2e::Child(*launcher, "Boulder");
        ASSERT_NE(first, nullptr);
        const Json& emitter = *e2e::Fields(*first, "SoundEmitter");
        EXPECT_EQ(emitter["contacts"], s.contacts);
        // Sources are listed in creation order: the first looping one on a boulder is the first's.
        const Json* loop = nullptr;
        for (const Json& src : r.dump["audio"]["sources"])
            if (src["source"] == "Course/BoulderLauncher/Boulder" && src["loop"] == true) {
                loop = &src;
                break;
            }
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ((*loop)["playing"], true);
        EXPECT_NEAR((*loop)["volume"].get<double>(), emitter["soundRollVolumeSet"].get<double>(), 1e-6)
            << "the clip's scale is 1";
        volumes.push_back((*loop)["volume"]);
    }
    EXPECT_GT(volumes[0], 0.05);
    EXPECT_LT(volumes[0], volumes[1]);
    EXPECT_LT(volumes[1], volumes[2]) << "louder as it speeds up";
    EXPECT_LT(volumes[3], 1e-3) << "faded out in the fall";
}

TEST_F(LauncherSoundsRun, TheDebrisBlockIsHeardOnlyWhenTheProjectileKnocksItInPlay) {
    const e2e::GameRun r = At(4, "debris");
    const auto play = Entries(r.dump, "play", "AudioControl/Button");
    ASSERT_EQ(play.size(), 1u);
    const auto knocks = Entries(r.dump, "one-shot", "Course/Debris");
    ASSERT_FALSE(knocks.empty());
    EXPECT_GT(knocks[0]["frame"], play[0]["frame"]);
    EXPECT_EQ(knocks[0]["clip"], "Audio/DebrisKnock");
    // In the frame of the projectile's hit.
    const auto hits = Entries(r.dump, "one-shot", "Course/BulletLauncher/Bullet");
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(knocks[0]["frame"], hits[0]["frame"]);
    EXPECT_GT(knocks[0]["volume"].get<double>(), 0.1);
}
