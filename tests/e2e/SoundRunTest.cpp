// What a player hears in the game scene, read back from the null mixer's journal and the audio
// section of the dump: the music of the menu and of play, the rolling loop, the cues, and the
// sound switch kept in the store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <set>

#include "GameRun.h"

using e2e::Json;
using e2e::Object;

namespace {

// Journal entries of `event` from the source at `source` (any when empty) for `clip`.
std::vector<Json> Entries(const Json& dump, const std::string& event, const std::string& clip,
                          const std::string& source = "") {
    std::vector<Json> out;
    for (const Json& e : dump["audio"]["journal"])
        if (e["event"] == event && e["clip"] == clip && (source.empty() || e["source"] == source))
            out.push_back(e);
    return out;
}

const Json* Source(const Json& dump, const std::string& clip) {
    for (const Json& s : dump["audio"]["sources"])
        if (s["clip"] == clip) return &s;
    return nullptr;
}

}  // namespace

class SoundRun : public e2e::GameRunTest {
  protected:
    // From launch (the start-up scene hands over to the game scene), or the game scene on its own.
    e2e::GameRun FromLaunch(const std::string& script, double seconds, const std::string& name) {
        return PlayFromStartup(script, seconds, name);
    }
    e2e::GameRun GameScene(const std::string& script, double seconds, const std::string& name) {
        return Play(script, seconds, name);
    }
};

// The demo of `make run`, from launch: the start-up scene's manager and cue player play for the
// whole run, and the game scene's own copies remove themselves when it opens.
TEST_F(SoundRun, MenuMusicThenGameMusicTheRollingLoopTheCoinAndBothWinLayers) {
    const std::string demo = Script("demo/play.txt");  // Play at 4.5 s, the gate at about 12.6 s
    const e2e::GameRun r = FromLaunch(demo, 13.5, "run");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("NO AUDIO !"), std::string::npos);
    EXPECT_EQ(r.output.find("WTF: Audio clip is NULL"), std::string::npos);
    const Json& dump = r.dump;
    auto count = [](const Json& objects, const std::string& name) {
        int n = 0;
        for (const Json& o : objects) n += o["name"] == name;
        return n;
    };
    EXPECT_EQ(dump["scenes"][0]["name"], "Game");
    EXPECT_EQ(count(dump["kept"]["objects"], "Audio (indestructible)"), 1);
    EXPECT_EQ(count(dump["kept"]["objects"], "AudioControl"), 1);
    EXPECT_EQ(count(dump["scenes"][0]["objects"], "Audio"), 0) << "the game scene's copy removed itself";
    EXPECT_EQ(count(dump["scenes"][0]["objects"], "AudioControl"), 0);

    // Play sounds the button cue: everything before it is the menu.
    const auto button = Entries(dump, "play", "Audio/CueButton", "AudioControl/Button");
    ASSERT_EQ(button.size(), 1u);
    const int play = button[0]["frame"];
    const auto menu = Entries(dump, "loop", "Audio/MusicMenu", "Audio (indestructible)");
    ASSERT_FALSE(menu.empty());
    EXPECT_LT(menu.front()["frame"], play);
    EXPECT_EQ(menu.back()["time"], 0) << "from its start";
    const auto game = Entries(dump, "loop", "Audio/MusicGame");
    ASSERT_EQ(game.size(), 1u);
    EXPECT_EQ(game[0]["frame"], play);
    const std::set<double> seeks{0.0, 31.4, 75.0, 129.37};
    EXPECT_TRUE(seeks.count(std::round(game[0]["time"].get<double>() * 100) / 100)) << game[0];
    EXPECT_EQ(Source(dump, "Audio/MusicGame")->at("volume"), 0.5) << "faded in to its scale";

    const auto rolling = Entries(dump, "loop", "Audio/RollingFloor");
    ASSERT_EQ(rolling.size(), 1u);
    EXPECT_GT(rolling[0]["frame"], play);
    EXPECT_TRUE(Entries(dump, "loop", "Audio/RollingPipe").empty());

    // The course's two coins on the demo's line, each restarting the cue.
    const auto coin = Entries(dump, "play", "Audio/CueCoin", "AudioControl/Coin");
    ASSERT_EQ(coin.size(), 2u);
    const auto win1 = Entries(dump, "play", "Audio/CueWin1", "AudioControl/Win1");
    const auto win2 = Entries(dump, "play", "Audio/CueWin2", "AudioControl/Win2");
    ASSERT_EQ(win1.size(), 1u);
    ASSERT_EQ(win2.size(), 1u);
    EXPECT_EQ(win1[0]["frame"], win2[0]["frame"]) << "both layers in the finish frame";
    EXPECT_GT(win1[0]["frame"], coin[1]["frame"]);
    EXPECT_FALSE(Entries(dump, "play", "Audio/CueCheckpoint").empty());
    EXPECT_FALSE(Entries(dump, "one-shot", "Audio/CollisionFloor").empty()) << "the ball's landings";

    // The listener is on the manager's object, which follows the ball (at rest beyond the gate).
    EXPECT_EQ(dump["audio"]["listener"], "Audio (indestructible)");
    const Json& ears = (*Object(dump, "Audio (indestructible)"))["position"];
    const Json& ball = (*Object(dump, "TheBall"))["position"];
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(ears[i].get<double>(), ball[i].get<double>(), 1e-3);

    const e2e::GameRun again = FromLaunch(demo, 13.5, "again");
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(again.dump["audio"]["journal"], dump["audio"]["journal"]);
}

// The game scene opened on its own plays on its own copies.
TEST_F(SoundRun, TheGameSceneOnItsOwnSoundsTooAndTheRollingLoopFollowsTheBallsSpeed) {
    const std::string course = Script("tests/e2e/course.txt");  // Play at 0.5 s
    double lastVolume = 0, lastPitch = 0;
    for (double t : {1.5, 2.5, 3.5}) {
        SCOPED_TRACE(t);
        const e2e::GameRun r = GameScene(course, t, "at" + std::to_string(static_cast<int>(t * 10)));
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(Entries(r.dump, "loop", "Audio/MusicGame").size(), 1u);
        const Json* loop = Source(r.dump, "Audio/RollingFloor");
        ASSERT_NE(loop, nullptr);
        EXPECT_EQ((*loop)["playing"], true);
        const double volume = (*loop)["volume"], pitch = (*loop)["pitch"];
        // The ball speeds up along the course: louder and higher each time, at most the clip's scale.
        EXPECT_GT(volume, lastVolume);
        EXPECT_GT(pitch, lastPitch);
        EXPECT_LE(volume, 0.7);
        lastVolume = volume;
        lastPitch = pitch;
        // The loop plays at its scale times the volume the ball last set.
        const Json* audio = e2e::Fields(r.dump, "Audio (indestructible)", "Audio");
        ASSERT_NE(audio, nullptr);
        EXPECT_NEAR(volume, 0.7 * (*audio)["rollingVolumeSet"].get<double>(), 1e-6);
    }
}

TEST_F(SoundRun, WithSoundSwitchedOffInTheStoreOnlyTheMusicPlays) {
    const e2e::GameRun first = FromLaunch("", 0.05, "muted");
    ASSERT_EQ(first.code, 0) << first.output;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "muted" / "preferences.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE preferences SET value = 1 WHERE key = 'isEnabledSound';", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    const e2e::GameRun r = FromLaunch(Script("demo/play.txt"), 13.5, "muted");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.dump["preferences"]["isEnabledSound"]["value"], 1);
    EXPECT_FALSE(Entries(r.dump, "loop", "Audio/MusicMenu").empty());
    EXPECT_EQ(Entries(r.dump, "loop", "Audio/MusicGame").size(), 1u);
    for (const Json& e : r.dump["audio"]["journal"]) {
        EXPECT_NE(e["event"], "one-shot") << e;
        EXPECT_NE(e["event"], "play") << e;
        EXPECT_NE(e["clip"], "Audio/RollingFloor") << e;
    }
    EXPECT_NE(r.output.find("UIControl.CallEndGame()"), std::string::npos) << "the run itself is the same";
}
