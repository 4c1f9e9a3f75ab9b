// The course objects' own sounds, heard as a player would: the sound test course as the first
// level, Play and swipes, read back from the null mixer's journal and the audio section of the
// dump at sample times.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameRun.h"

using e2e::Fields;
using e2e::Json;
using e2e::Object;

namespace {

// Journal entries of `event` from the source at `source`.
std::vector<Json> Entries(const Json& dump, const std::string& event, const std::string& source) {
    std::vector<Json> out;
    for (const Json& e : dump["audio"]["journal"])
        if (e["event"] == event && e["source"] == source) out.push_back(e);
    return out;
}

// The looping source of the object at `source`.
const Json* Loop(const Json& dump, const std::string& source) {
    for (const Json& s : dump["audio"]["sources"])
        if (s["source"] == source && s["loop"] == true) return &s;
    return nullptr;
}

}  // namespace

class SoundEmittersRun : public e2e::TestCourseRun {
  protected:
    SoundEmittersRun() : TestCourseRun("Sounds") {}
    // No emitter on the course may lack its source.
    e2e::GameRun At(double seconds, const std::string& name) {
        e2e::GameRun r = TestCourseRun::At(seconds, name);
        EXPECT_EQ(r.output.find("soundSource = null"), std::string::npos);
        return r;
    }
};

// The rock lands on the chute after Play (near 2.1 s), rolls down it faster and faster, along the
// run, and drops off the run's end near 5.9 s.
TEST_F(SoundEmittersRun, TheRockThudsItsLoopRisesWithItsSpeedAndFadesWhenItFallsFree) {
    struct Sample {
        double at;
        int contacts;
    };
    const Sample samples[] = {{1.5, 0}, {2.5, 1}, {3.0, 1}, {3.5, 1}, {5.0, 1}, {7.0, 0}};
    std::vector<double> volumes;
    e2e::GameRun last;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        e2e::GameRun r = At(s.at, "at" + std::to_string(static_cast<int>(s.at * 10)));
        const Json* emitter = Fields(r.dump, "Course/Rock", "SoundEmitter");
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ((*emitter)["contacts"], s.contacts);
        const Json* loop = Loop(r.dump, "Course/Rock");
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ((*loop)["clip"], "Audio/BoulderRumble");
        EXPECT_EQ((*loop)["playing"], true) << "silent, not stopped, while it touches nothing";
        volumes.push_back((*loop)["volume"]);
        last = std::move(r);
    }
    EXPECT_EQ(volumes[0], 0.0) << "in the air, before its first contact";
    EXPECT_LT(volumes[1], volumes[2]);
    EXPECT_LT(volumes[2], volumes[3]) << "louder as it speeds down the chute";
    EXPECT_GT(volumes[4], 0.2) << "rolling along the run at about 10";
    EXPECT_LT(volumes[5], 1e-3) << "faded out in the fall";
    EXPECT_EQ((*Fields(last.dump, "Course/Rock", "SoundEmitter"))["soundRollVolume"], 0.0);

    // The journal: the loop started with the course, the landing thud after Play and nothing
    // from the rock while it fell.
    const auto play = Entries(last.dump, "play", "AudioControl/Button");
    ASSERT_EQ(play.size(), 1u);
    const auto started = Entries(last.dump, "loop", "Course/Rock");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["frame"], 0);
    const auto thuds = Entries(last.dump, "one-shot", "Course/Rock");
    ASSERT_FALSE(thuds.empty());
    EXPECT_GT(thuds[0]["frame"], play[0]["frame"]);
    EXPECT_EQ(thuds[0]["clip"], "Audio/BoulderImpact");
    EXPECT_GT(thuds[0]["volume"].get<double>(), 0.2) << "a fall of about 22";
    for (const Json& t : thuds) EXPECT_LT(t["frame"].get<int>(), 6 * 80) << "silent in the fall";
}

TEST_F(SoundEmittersRun, TheCratesAreHeardOnlyWhileTheBallIsPlayed) {
    const e2e::GameRun r = At(4.0, "crates");
    // The low crate landed in the menu, silent; it lies on its ledge.
    EXPECT_TRUE(Entries(r.dump, "one-shot", "Course/CrateLow").empty());
    EXPECT_NEAR((*Object(r.dump, "Course/CrateLow"))["position"][1].get<double>(), 0.3, 0.05);
    // The high one landed in play.
    const auto play = Entries(r.dump, "play", "AudioControl/Button");
    ASSERT_EQ(play.size(), 1u);
    const auto knocks = Entries(r.dump, "one-shot", "Course/CrateHigh");
    ASSERT_FALSE(knocks.empty());
    EXPECT_GT(knocks[0]["frame"], play[0]["frame"]);
    EXPECT_EQ(knocks[0]["clip"], "Audio/DebrisKnock");
    EXPECT_EQ(r.dump["game"]["gameState"], "Playing");
}
