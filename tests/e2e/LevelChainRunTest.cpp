// The level chain played as a player does: the chain waiting in the menu, a won level continued
// into the next one, a restart on the saved progress, and the developer level jump.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "GameRun.h"
#include "tests/support/ContentFolder.h"

using e2e::Fields;
using e2e::Json;
using e2e::Object;
using e2e::Root;
namespace fs = std::filesystem;

namespace {

double Distance(const Json& at, double x, double y, double z) {
    return std::hypot(at[0].get<double>() - x, at[1].get<double>() - y, at[2].get<double>() - z);
}

Json SavedProgress(const e2e::GameRun& r) {
    return Json::parse(r.dump["preferences"]["data_game"]["value"].get<std::string>());
}

const Json& Manager(const e2e::GameRun& r) {
    return *Fields(r.dump, "GameManager", "GameManager");
}

// A gate's position, whether it is locked (rings and blocker shown) and whether its finish
// trigger is armed.
struct GateState {
    Json position;
    bool locked;
    bool armed;
};

GateState Gate(const e2e::GameRun& r, int nth) {
    const Json* g = Root(r.dump, "Gate", nth);
    if (!g) return {Json(), false, false};
    const bool rings = (*e2e::Child(*e2e::Child(*g, "Rings"), "Ring1"))["activeSelf"];
    const bool blocker = (*e2e::Child(*g, "Blocker"))["activeSelf"];
    EXPECT_EQ(rings, blocker);
    return {(*g)["position"], rings, (*Fields(*g, "BoxCollider"))["enabled"].get<bool>()};
}

}  // namespace

// Every run starts at launch: the start-up scene hands over to the game scene, and the scripts
// count from the moment the home screen is open.
class LevelChainRun : public e2e::GameRunTest {
  protected:
    e2e::GameRun Launch(const std::string& script, double seconds, const std::string& name = "run") {
        return PlayFromStartup(e2e::Later(script, e2e::kHandOver), seconds + e2e::kHandOver, name);
    }
};

TEST_F(LevelChainRun, AFreshStoreWaitsInTheMenuOnTheChainOfTheFirstLevel) {
    const e2e::GameRun r = Launch("", 0.3);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.dump["game"]["gameState"], "ReadyToStart");
    EXPECT_EQ(r.dump["game"]["appState"], "menu");
    EXPECT_EQ(r.dump["render"]["sky"], "Skies/Meadow") << "the selected world's sky";
    const Json& m = Manager(r);
    EXPECT_EQ(m["previousLevel"], nullptr);
    EXPECT_EQ(m["currentLevel"], "001_v01");
    EXPECT_EQ(m["nextLevel1"], "002_v01");
    // The locked gate at the origin, 001 2.5 ahead of it, a gate 2.5 before 001's end anchor
    // (0, 1, 106) + 2.5, 002 on that anchor, a gate before 002's end.
    const GateState behind = Gate(r, 0), end = Gate(r, 1), next = Gate(r, 2);
    EXPECT_LT(Distance(behind.position, 0, 0, 0), 1e-4);
    EXPECT_TRUE(behind.locked);
    EXPECT_LT(Distance((*Object(r.dump, "001_v01"))["position"], 0, 0, 2.5), 1e-4);
    EXPECT_LT(Distance(end.position, 0, 1, 106), 1e-4);
    EXPECT_FALSE(end.locked);
    EXPECT_LT(Distance((*Object(r.dump, "002_v01"))["position"], 0, 1, 108.5), 1e-4);
    EXPECT_LT(Distance(next.position, 0, 1, 198), 1e-4);
    EXPECT_FALSE(next.locked);
    EXPECT_FALSE(behind.armed || end.armed || next.armed) << "no trigger before Play";
    EXPECT_EQ(Root(r.dump, "Gate", 3), nullptr);
    EXPECT_LT(Distance((*Object(r.dump, "TheBall"))["position"], 0, 0.5, 4.5), 1e-4);
    EXPECT_EQ((*Object(r.dump, "Canvas/Home"))["activeSelf"], true);
    EXPECT_EQ((*Fields(r.dump, "Canvas/Home/LevelLabel", "Text"))["text"], "LEVEL 1");
    // 003 is next after 002; level 4 is a bonus map, which is not packaged yet.
    EXPECT_EQ(Object(r.dump, "003_v01"), nullptr);
}

TEST_F(LevelChainRun, ContinueAfterTheFirstCourseSavesTheLevelAndShiftsTheChain) {
    // Play, then swipes up the first course (its gate is passed at 8.6 s).
    const std::string played = Script("tests/e2e/course.txt");
    // Just before Continue: the run's coins are still the manager's.
    const e2e::GameRun before = Launch(played, 9.9, "before");
    ASSERT_EQ(before.code, 0) << before.output;
    ASSERT_EQ((*Object(before.dump, "Canvas/EndGame"))["activeSelf"], true) << before.output;
    const int coins = Manager(before)["coin"];

    const std::string continued = played + "10.00 tap BtnContinue\n";
    const e2e::GameRun r = Launch(continued, 10.5, "shifted");
    ASSERT_EQ(r.code, 0) << r.output;
    const Json saved = SavedProgress(r);
    EXPECT_EQ(saved["LevelCurrent"], 1);
    EXPECT_EQ(saved["LevelUnlock"], 1);
    EXPECT_EQ(saved["Coin"], coins);
    const Json& m = Manager(r);
    EXPECT_EQ(m["coin"], 0);
    EXPECT_EQ(m["previousLevel"], "001_v01");
    EXPECT_EQ(m["currentLevel"], "002_v01");
    EXPECT_EQ(m["nextLevel1"], "003_v01");
    // The origin gate is gone, 001's gate is now the locked one behind, nothing moved, and 003
    // and its gate stand at the far end.
    const GateState behind = Gate(r, 0), end = Gate(r, 1), next = Gate(r, 2);
    EXPECT_LT(Distance((*Object(r.dump, "001_v01"))["position"], 0, 0, 2.5), 1e-4);
    EXPECT_LT(Distance(behind.position, 0, 1, 106), 1e-4);
    EXPECT_TRUE(behind.locked);
    EXPECT_FALSE(behind.armed);
    EXPECT_LT(Distance((*Object(r.dump, "002_v01"))["position"], 0, 1, 108.5), 1e-4);
    EXPECT_LT(Distance(end.position, 0, 1, 198), 1e-4);
    EXPECT_FALSE(end.locked);
    EXPECT_LT(Distance((*Object(r.dump, "003_v01"))["position"], 0, 1, 200.5), 1e-4);
    EXPECT_LT(Distance(next.position, 0, 1, 292), 1e-4);
    EXPECT_EQ(Root(r.dump, "Gate", 3), nullptr);
    // The ball waits 0.5 above 002's start (0, 0, 2) in the menu.
    EXPECT_LT(Distance((*Object(r.dump, "TheBall"))["position"], 0, 1.5, 110.5), 1e-3);
    EXPECT_EQ(r.dump["game"]["gameState"], "ReadyToStart");
    EXPECT_EQ(r.dump["game"]["appState"], "menu");
    EXPECT_EQ((*Object(r.dump, "Canvas/Home"))["activeSelf"], true);
    EXPECT_EQ((*Fields(r.dump, "Canvas/Home/LevelLabel", "Text"))["text"], "LEVEL 2");
    EXPECT_EQ((*Object(r.dump, "Canvas/EndGame"))["activeSelf"], false);
    EXPECT_EQ((*Object(r.dump, "Canvas/Ingame"))["activeSelf"], false);

    // Play starts the next run on 002 and arms its gate.
    const e2e::GameRun next2 = Launch(continued + "10.60 tap BtnPlay\n", 11.0, "next");
    ASSERT_EQ(next2.code, 0) << next2.output;
    EXPECT_EQ(next2.dump["game"]["appState"], "game");
    EXPECT_TRUE(Gate(next2, 1).armed);
    EXPECT_FALSE(Gate(next2, 0).armed);

    // A new start of the game on the saved progress builds the chain of index 1: 001 at the
    // origin behind its locked gate, 002 current.
    const e2e::GameRun again = Launch("", 0.3, "shifted");
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(Manager(again)["previousLevel"], "001_v01");
    EXPECT_EQ(Manager(again)["currentLevel"], "002_v01");
    EXPECT_LT(Distance((*Object(again.dump, "001_v01"))["position"], 0, 0, 0), 1e-4);
    EXPECT_LT(Distance(Gate(again, 0).position, 0, 1, 103.5), 1e-4);
    EXPECT_TRUE(Gate(again, 0).locked);
    EXPECT_LT(Distance((*Object(again.dump, "TheBall"))["position"], 0, 1.5, 108), 1e-3);
}

TEST_F(LevelChainRun, WithTheDeveloperToolsF9OpensTheLevelJump) {
    const std::string script = "0.30 key f9\n0.50 tap Input\n0.60 key 1\n0.70 key return\n0.80 tap BtnTest\n";
    fs::create_directories(dir_ / "dev");
    std::ofstream(dir_ / "dev" / "settings.json") << R"({"developerTools": true})";
    const e2e::GameRun r = Launch(script, 1.0, "dev");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ((*Object(r.dump, "Tutorial Canvas/LevelJump"))["activeSelf"], true);
    EXPECT_EQ(SavedProgress(r)["LevelCurrent"], 1);
    EXPECT_EQ(Manager(r)["currentLevel"], "002_v01");
    EXPECT_LT(Distance((*Object(r.dump, "001_v01"))["position"], 0, 0, 0), 1e-4);
    EXPECT_EQ((*Fields(r.dump, "Canvas/Home/LevelLabel", "Text"))["text"], "LEVEL 2");
    EXPECT_EQ(r.dump["game"]["gameState"], "ReadyToStart");

    const e2e::GameRun plain = Launch(script, 1.0, "plain");
    ASSERT_EQ(plain.code, 0) << plain.output;
    EXPECT_EQ((*Object(plain.dump, "Tutorial Canvas/LevelJump"))["activeSelf"], false);
    EXPECT_EQ(SavedProgress(plain)["LevelCurrent"], 0);
    EXPECT_EQ(Manager(plain)["currentLevel"], "001_v01");
}

TEST_F(LevelChainRun, AMissingLevelTemplateIsLoggedAndTheChainStopsBeforeIt) {
    const testing_support::ContentFolder content(dir_ / "content", {{"Level/NormalLevel/002_v01", ""}});
    content_ = content.root();
    const e2e::GameRun r = Launch("0.50 tap BtnPlay\n", 1.0);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("GameManager: no level template Level/NormalLevel/002_v01"), std::string::npos);
    EXPECT_EQ(Manager(r)["currentLevel"], "001_v01");
    EXPECT_EQ(Manager(r)["nextLevel1"], nullptr);
    EXPECT_EQ(Root(r.dump, "Gate", 2), nullptr) << "no gate on a level that is not there";
    EXPECT_TRUE(Gate(r, 1).armed) << "the first course plays as ever";
}
