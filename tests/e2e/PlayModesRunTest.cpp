// The play modes as a player reaches them, from launch: the home screen's mode buttons, the mode's
// map played by the first course's swipes, the result's Continue back to the normal chain; the
// roulette paying into the saved coins, the banana clock, the restart after the lives ran out and
// a banana run quit from the in-play screen. Read back through the dump and the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GameRun.h"

using e2e::Fields;
using e2e::Json;
using e2e::Object;

namespace {

double Distance(const Json& at, double x, double y, double z) {
    return std::hypot(at[0].get<double>() - x, at[1].get<double>() - y, at[2].get<double>() - z);
}

const Json& Manager(const e2e::GameRun& r) {
    return *Fields(r.dump, "GameManager", "GameManager");
}

Json Saved(const e2e::GameRun& r, const char* key) {
    return Json::parse(r.dump["preferences"][key]["value"].get<std::string>());
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

class PlayModesRun : public e2e::GameRunTest {
  protected:
    // `script` and `seconds` count from the game scene's opening, after the start-up's hand-over.
    e2e::GameRun Play(const std::string& script, double seconds, const std::string& name) {
        return PlayFromStartup(e2e::Later(script, e2e::kHandOver), seconds + e2e::kHandOver, name);
    }
    // The first course's swipes without its Play, moved so that they start `by` seconds later: a
    // mode entered at 0.5 s plays from 4.1 s, where the course's own Play at 0.5 s is moved by 3.6.
    static std::string Swipes(double by) {
        std::stringstream in(Script("tests/e2e/course.txt"));
        std::string kept;
        for (std::string line; std::getline(in, line);)
            if (line.find(" tap ") == std::string::npos) kept += line + "\n";
        return e2e::Later(kept, by);
    }
    // The first seed from 1 whose draw, with `button` tapped on the home screen at 0.5 s, names the
    // map `root`. The game draws the mode's map, so a run on one map searches for its seed (a short
    // run to a moment after the map is built), as the proofs do; the runs then play with it.
    uint64_t SeedDrawing(const std::string& button, const std::string& root) {
        for (uint64_t s = 1; s <= 200; ++s) {
            seed_ = s;
            // Each try on a fresh store, as the runs start.
            const e2e::GameRun r = Play("0.50 tap " + button + "\n", 1.25, "draw" + std::to_string(s));
            if (r.code != 0) break;
            if (Manager(r)["currentLevel"] == root) return s;
        }
        ADD_FAILURE() << "no seed from 1 to 200 draws " << root;
        return 3;
    }
    // The multiplier of the roulette's caption ("x3", "x1.5") in a run's log; 0 when none shows.
    static double Caption(const std::string& output) {
        const std::string mark = "UIControl.InitxtBonus(x";
        const size_t at = output.find(mark);
        return at == std::string::npos ? 0.0 : std::stod(output.substr(at + mark.size()));
    }
    // The timed lines of `script` in time order (a stable sort: lines of one time keep theirs).
    static std::string InOrder(const std::string& script) {
        std::stringstream in(script);
        std::vector<std::pair<double, std::string>> timed;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') timed.emplace_back(std::stod(line), line);
        std::stable_sort(timed.begin(), timed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string out;
        for (const auto& [time, line] : timed) out += line + "\n";
        return out;
    }
};

TEST_F(PlayModesRun, ARaceFromTheHomeScreenToItsGateAndBackToTheNormalChain) {
    // Race 001 is the first course's ground, which its swipes finish.
    seed_ = SeedDrawing("BtnRace", "race_001_v01");
    const std::string script = "0.50 tap BtnRace\n" + Swipes(3.6) + "14.50 tap BtnContinue\n";

    // Behind the curtain: the race map stands, the ball waits at its start in the menu.
    const e2e::GameRun behind = Play(script, 2.0, "behind");
    ASSERT_EQ(behind.code, 0) << behind.output;
    EXPECT_EQ(Manager(behind)["gameType"], "racing");
    EXPECT_EQ(Manager(behind)["currentLevel"], "race_001_v01");
    EXPECT_EQ(behind.dump["game"]["gameState"], "ReadyToStart");
    EXPECT_EQ(behind.dump["game"]["appState"], "menu");
    EXPECT_LT(Distance((*Object(behind.dump, "TheBall"))["position"], 0, 0.5, 4.5), 1e-3);
    EXPECT_EQ((*Object(behind.dump, "Canvas/Home"))["activeSelf"], false);
    EXPECT_EQ((*Object(behind.dump, "Canvas/Loading"))["activeSelf"], true);
    EXPECT_EQ(Object(behind.dump, "001_v01"), nullptr) << "the normal chain is gone";
    EXPECT_EQ(behind.output.find("clip 'Audio/MusicGame'"), std::string::npos) << "the menu music plays on";

    // The swipes take the ball to the race's gate; Continue returns.
    const e2e::GameRun back = Play(script, 18.5, "back");
    ASSERT_EQ(back.code, 0) << back.output;
    const size_t play = back.output.find("RacingControl.Play()");
    const size_t end = back.output.find("UIControl.CallEndGame()");
    const size_t cont = back.output.find("EndGameControl.BtnContinue()");
    const size_t cleared = back.output.find("RacingControl.ClearData()");
    ASSERT_NE(cleared, std::string::npos) << back.output;
    EXPECT_LT(play, end);
    EXPECT_LT(end, cont);
    EXPECT_LT(cont, cleared);
    // The game music from the race's Play on, the menu music again behind the return's curtain.
    const size_t gameMusic = back.output.find("loop 'Audio (indestructible)' clip 'Audio/MusicGame'");
    EXPECT_LT(gameMusic, play);
    EXPECT_NE(back.output.find("loop 'Audio (indestructible)' clip 'Audio/MusicMenu'", cleared),
              std::string::npos);
    EXPECT_EQ(Manager(back)["gameType"], "normal");
    EXPECT_EQ(Manager(back)["currentLevel"], "001_v01");
    EXPECT_EQ(Manager(back)["coin"], 20) << "a race pays nothing: its coins wait for a paying result";
    EXPECT_EQ(Saved(back, "data_game")["Coin"], 0);
    EXPECT_EQ(back.dump["game"]["gameState"], "ReadyToStart");
    EXPECT_EQ((*Object(back.dump, "Canvas/Home"))["activeSelf"], true);
    EXPECT_EQ((*Object(back.dump, "Canvas/Loading"))["activeSelf"], false);
    EXPECT_EQ(Object(back.dump, "race_001_v01"), nullptr);
    EXPECT_LT(Distance((*Object(back.dump, "TheBall"))["position"], 0, 0.5, 4.5), 1e-3);
}

TEST_F(PlayModesRun, TheSuperBonusEndsOnTheRouletteAndContinuePaysTheMultipliedCoins) {
    // Super bonus 001: a straight with four coins, then the drop onto the wheel.
    seed_ = SeedDrawing("BtnSuperBonus", "sbl_001_v01");
    const std::string script = "0.50 tap BtnSuperBonus\n" + Swipes(3.6) + "16.00 tap BtnContinue\n";
    const e2e::GameRun hit = Play(script, 12.0, "hit");
    ASSERT_EQ(hit.code, 0) << hit.output;
    const size_t coins = Count(hit.output, "UIControl.CreateText(+10)");
    EXPECT_EQ(coins, 4u) << "the four coins on the way";
    // Down off the platform onto the wheel: a segment's caption, the run's coins multiplied by it
    // (truncated), the wheel held.
    const double times = Caption(hit.output);
    const std::vector<double> segments = {3, 1.5, 2, 1};
    EXPECT_NE(std::find(segments.begin(), segments.end(), times), segments.end()) << hit.output;
    const int paidCoins = static_cast<int>(static_cast<float>(times) * static_cast<float>(10 * coins));
    EXPECT_EQ(Count(hit.output, "UIControl.CallEndGame()"), 1u);
    EXPECT_EQ(Manager(hit)["coin"], paidCoins);
    EXPECT_EQ((*Fields(hit.dump, "sbl_001_v01/Roulette", "RotateControl"))["angle"], 0);
    EXPECT_EQ((*Object(hit.dump, "Canvas/EndGame"))["activeSelf"], true);
    EXPECT_EQ(Saved(hit, "data_game")["Coin"], 0);

    const e2e::GameRun paid = Play(script, 20.0, "paid");
    ASSERT_EQ(paid.code, 0) << paid.output;
    EXPECT_EQ(Saved(paid, "data_game")["Coin"], paidCoins);
    EXPECT_EQ(Saved(paid, "data_game")["LevelCurrent"], 0) << "the level does not advance";
    EXPECT_EQ(Manager(paid)["coin"], 0);
    EXPECT_EQ(Manager(paid)["gameType"], "normal");
    EXPECT_EQ(Manager(paid)["currentLevel"], "001_v01");
    EXPECT_EQ((*Object(paid.dump, "Canvas/Home"))["activeSelf"], true);
}

TEST_F(PlayModesRun, TheBananaClockEndsTheRun30Point3SecondsAfterTheSwitch) {
    // Banana map 001: a straight with its bananas on the centre line, closed by a wall.
    seed_ = SeedDrawing("BtnBanana", "Bananas_001_v01");
    // Tapped at 0.5 s, the switch runs on the tap's release a frame later.
    const std::string script = "0.50 tap BtnBanana\n" + Swipes(3.6) + Swipes(13.6);
    const char* timer = "Canvas/Ingame/Gameplay/TxtTimerBanana";

    // Play at 4.1 s: no forward push, the ball waits at the start; the clock has run since 0.8 s.
    const e2e::GameRun start = Play(script, 4.5, "start");
    ASSERT_EQ(start.code, 0) << start.output;
    EXPECT_EQ(Manager(start)["gameType"], "banana");
    EXPECT_EQ(Manager(start)["currentLevel"], "Bananas_001_v01");
    EXPECT_LT(Distance((*Object(start.dump, "TheBall"))["position"], 0, 0.5, 2), 0.01);
    EXPECT_NEAR(Manager(start)["timeBanana"].get<double>(), 30 - (4.5 - 0.8125), 0.02);
    EXPECT_EQ((*Object(start.dump, timer))["activeSelf"], true);

    const e2e::GameRun before = Play(script, 30.75, "before");
    ASSERT_EQ(before.code, 0) << before.output;
    EXPECT_GT(Manager(before)["countBanana"].get<int>(), 0) << "bananas on the way";
    EXPECT_EQ(before.output.find("UIControl.CallEndGame()"), std::string::npos);
    EXPECT_GT(Manager(before)["timeBanana"].get<double>(), 0.0);

    const e2e::GameRun ended = Play(script, 31.0, "ended");
    ASSERT_EQ(ended.code, 0) << ended.output;
    EXPECT_EQ(Count(ended.output, "UIControl.CallEndGame()"), 1u);
    EXPECT_EQ(Manager(ended)["timeBanana"], 0.0);
    EXPECT_GE(Manager(ended)["countBanana"], Manager(before)["countBanana"]) << "the bananas stay counted";
    EXPECT_EQ(Manager(ended)["isCooldownTimeBanana"], false);
    EXPECT_EQ((*Fields(ended.dump, timer, "Text"))["text"], "00.00");
    // The banana result opens a tenth of a second after the end.
    EXPECT_EQ((*Object(ended.dump, "Canvas/EndGame"))["activeSelf"], true);
    EXPECT_EQ(ended.dump["game"]["appState"], "menu");
}

TEST_F(PlayModesRun, AFallWithNoLivesLeftThenRestartRebuildsTheLevelAndPlaysOn) {
    // The second fall finds no life and opens the out-of-lives dialog (at about 11 s).
    const std::string script = Script("tests/e2e/falls.txt") + "16.00 tap BtnRestart\n";
    const e2e::GameRun refill = Play(script, 15.9, "refill");
    ASSERT_EQ(refill.code, 0) << refill.output;
    EXPECT_EQ((*Object(refill.dump, "Canvas/Ingame/Refill"))["activeSelf"], true);
    EXPECT_EQ((*Object(refill.dump, "Canvas/Ingame/Gameplay"))["activeSelf"], false);
    EXPECT_GT(Manager(refill)["coin"].get<int>(), 0);

    const e2e::GameRun restarted = Play(script, 16.5, "restarted");
    ASSERT_EQ(restarted.code, 0) << restarted.output;
    EXPECT_NE(restarted.output.find("RefillUI.Restart()"), std::string::npos);
    EXPECT_EQ((*Object(restarted.dump, "Canvas/Ingame/Refill"))["activeSelf"], false);
    EXPECT_EQ((*Object(restarted.dump, "Canvas/Ingame/Gameplay"))["activeSelf"], true);
    EXPECT_EQ(Manager(restarted)["coin"], 0);
    EXPECT_EQ(Manager(restarted)["currentLevel"], "001_v01");
    // The rebuilt level's coins are back and the gate is armed; the ball rolls from the start.
    EXPECT_NE(Object(restarted.dump, "001_v01/Coin1"), nullptr);
    EXPECT_EQ((*Fields(*e2e::Root(restarted.dump, "Gate", 1), "BoxCollider"))["enabled"], true);
    EXPECT_EQ((*Fields(restarted.dump, "TheBall", "BallBehaviour"))["isActive"], true);
    EXPECT_LT(Distance((*Object(restarted.dump, "TheBall"))["position"], 0, 0.5, 4.5), 0.5);
    EXPECT_EQ((*Object(restarted.dump, "BallGiro/Model"))["activeSelf"], true);
}

TEST_F(PlayModesRun, ABananaRunQuitFromPlayEndsNoLevelAfterwards) {
    // Quit at 6.25 s between two swipes, the home screen from 9.85 s, Play at 10.5 s, then 40 s more.
    const std::string script =
        InOrder("0.50 tap BtnBanana\n" + Swipes(3.6) + "6.25 tap BtnQuit\n10.50 tap BtnPlay\n");
    const e2e::GameRun r = Play(script, 50.5, "quit");
    ASSERT_EQ(r.code, 0) << r.output;
    const size_t quit = r.output.find("IngameUI.QuitPause()");
    ASSERT_NE(quit, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("BananaModeMananger.ClearData()", quit), std::string::npos);
    EXPECT_EQ(Count(r.output, "UIControl.InitStart()"), 3u) << "the scene start, the return, the quit's own";
    EXPECT_EQ(r.output.find("UIControl.CallEndGame()"), std::string::npos);
    EXPECT_EQ(Manager(r)["gameType"], "normal");
    EXPECT_EQ(Manager(r)["isCooldownTimeBanana"], false);
    EXPECT_EQ(Manager(r)["countBanana"], 0);
    EXPECT_EQ(r.dump["game"]["appState"], "game");
    EXPECT_EQ(Saved(r, "data_game")["Coin"], 0) << "a quit pays nothing";
}

TEST_F(PlayModesRun, TheDemoEntersARaceAndComesBack) {
    // The demo of `make run` itself, which counts from launch: two courses, then a race and back,
    // with the seed the demo names, whose draw is the race map the first course's swipes finish.
    seed_ = e2e::DemoSeed();
    const e2e::GameRun behind = PlayFromStartup(Script("demo/play.txt"), 38, "behind");
    ASSERT_EQ(behind.code, 0) << behind.output;
    ASSERT_EQ(Manager(behind)["currentLevel"], "race_001_v01")
        << "the demo's seed " << seed_ << " no longer draws race map 001: find another for its header";
    const e2e::GameRun r = PlayFromStartup(Script("demo/play.txt"), 58, "demo");
    ASSERT_EQ(r.code, 0) << r.output;
    const size_t race = r.output.find("UIControl.PlayRace()");
    ASSERT_NE(race, std::string::npos) << r.output;
    EXPECT_EQ(Count(r.output.substr(0, race), "UIControl.CallEndGame()"), 2u)
        << "both courses finished first";
    const size_t play = r.output.find("RacingControl.Play()", race);
    const size_t end = r.output.find("UIControl.CallEndGame()", race);
    const size_t back = r.output.find("RacingControl.ClearData()", race);
    ASSERT_NE(back, std::string::npos) << r.output;
    EXPECT_LT(play, end);
    EXPECT_LT(end, back);
    EXPECT_EQ(Manager(r)["gameType"], "normal");
    EXPECT_EQ(Manager(r)["currentLevel"], "003_v01");
    EXPECT_EQ((*Object(r.dump, "Canvas/Home"))["activeSelf"], true);
    EXPECT_EQ((*Object(r.dump, "Canvas/Loading"))["activeSelf"], false);
}
