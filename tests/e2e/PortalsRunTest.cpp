// The portals played as a player does: level 002's mini-map road from launch (into the mini map
// through the entry on its side path, back through the mini map's end portal, on to 002's gate), and
// the ball, with the camera behind it, rolled through level 003's world portal into the next world.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>

#include "GameRun.h"

using e2e::Fields;
using e2e::Json;
using e2e::Object;
namespace fs = std::filesystem;

namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace

class PortalsRun : public e2e::GameRunTest {
  protected:
    // The data folder `name` with a store whose saved progress stands at level `index`: a first
    // run makes the store, then its progress record is moved on.
    void SaveAtLevel(const std::string& name, int index) {
        ASSERT_EQ(Frames("", 1, name).code, 0);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / name / "preferences.sqlite").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* read = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = 'data_game'", -1, &read,
                                     nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
        Json progress = Json::parse(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)));
        sqlite3_finalize(read);
        progress["LevelCurrent"] = index;
        sqlite3_stmt* write = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE preferences SET value = ? WHERE key = 'data_game'", -1,
                                     &write, nullptr),
                  SQLITE_OK);
        const std::string text = progress.dump();
        sqlite3_bind_text(write, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(write), SQLITE_DONE);
        sqlite3_finalize(write);
        sqlite3_close(db);
    }
    // The run from launch (the script counted from the home screen) for `frames` frames in all.
    e2e::GameRun FramesFromLaunch(const std::string& script, int frames, const std::string& name) {
        const fs::path file = dir_ / (name + ".txt");
        std::ofstream(file) << e2e::Later(script, e2e::kHandOver);
        const fs::path dumpFile = dir_ / (name + ".json");
        const e2e::Result r =
            e2e::RunGame("--seed " + std::to_string(seed_) + " --log-level debug --frames " +
                         std::to_string(frames) + " --script " + file.string() + " --data-dir " +
                         (dir_ / name).string() + " --dump " + dumpFile.string());
        e2e::GameRun run{r.code, r.output, {}};
        if (fs::exists(dumpFile)) run.dump = Json::parse(e2e::Slurp(dumpFile));
        return run;
    }
    // The frame of the first "camera menu framing" report after the line `after`: the first action of
    // a mode switch builds the new course and puts the camera at its menu framing.
    static std::optional<int> FirstActionAfter(const std::string& output, const std::string& after) {
        const size_t at = output.find(after);
        if (at == std::string::npos) return std::nullopt;
        return e2e::ReportedFrame(output.substr(at), "camera menu framing");
    }
    static Json Worlds(const e2e::GameRun& r) {
        return Json::parse(r.dump["preferences"]["data_worldmap"]["value"].get<std::string>());
    }
};

TEST_F(PortalsRun, Level002sSidePathLeadsIntoAMiniMapAndItsEndPortalBackToTheReturnPointAndOnToTheGate) {
    const std::string script = Script("tests/e2e/minimap002.txt");
    // The seed whose draw at the entry is mini map 001, the straight map the script's swipes finish.
    seed_ = 13;
    SaveAtLevel("road", 1);
    const e2e::GameRun whole =
        PlayFromStartup(e2e::Later(script, e2e::kHandOver), 24.0 + e2e::kHandOver, "road");
    ASSERT_EQ(whole.code, 0) << whole.output;
    const std::string& out = whole.output;
    const size_t offer = out.find("AdsControl.ShowForceAds(gameplay_portal)");
    const size_t into = out.find("UIControl.PlayMiniMap()");
    const size_t back = out.find("UIControl.PlayNormalMap()");
    ASSERT_NE(into, std::string::npos);
    ASSERT_NE(back, std::string::npos);
    EXPECT_LT(offer, into) << "the interstitial is offered first";
    EXPECT_LT(out.find("AdsControl.ShowForceAds(gameplay_portal)", into), back) << "offered again on leaving";
    // The level finishes at its gate after the return.
    const size_t end = out.find("UIControl.CallEndGame()", back);
    ASSERT_NE(end, std::string::npos);
    EXPECT_NEAR((*Object(whole.dump, "TheBall"))["position"][2].get<double>(), 106 + 89.5 + 5, 0.1);
    const std::optional<int> first = FirstActionAfter(out, "UIControl.PlayMiniMap()");
    const std::optional<int> returned = FirstActionAfter(out, "UIControl.PlayNormalMap()");
    ASSERT_TRUE(first && returned);

    // The switch's first action: the mini map behind its locked start gate, under a mini-map sky.
    SaveAtLevel("into", 1);
    const e2e::GameRun in = FramesFromLaunch(script, *first + 1, "into");
    ASSERT_EQ(in.code, 0) << in.output;
    const Json& manager = *Fields(in.dump, "GameManager", "GameManager");
    EXPECT_EQ(manager["gameType"], "portal");
    EXPECT_EQ(manager["currentLevel"], "001_v01");
    EXPECT_EQ(manager["idsRnd"], 0);
    EXPECT_EQ(manager["previousGate"], "GateMiniMap");
    EXPECT_EQ(manager["finishPortal"], "FinishPortal");
    EXPECT_EQ((*e2e::Child(*e2e::Child(*Object(in.dump, "GateMiniMap"), "Rings"), "Ring1"))["activeSelf"],
              true);
    EXPECT_EQ(Object(in.dump, "002_v01"), nullptr);
    const std::string sky = in.dump["render"]["sky"].get<std::string>();
    EXPECT_TRUE(sky.starts_with("Skies/Mini")) << sky;

    // After the return: the normal mode, the ball 0.5 above the return point, the entry gone and
    // the other portals kept, under the selected world's sky.
    SaveAtLevel("back", 1);
    const e2e::GameRun home = FramesFromLaunch(script, *returned + 80, "back");
    ASSERT_EQ(home.code, 0) << home.output;
    EXPECT_EQ((*Fields(home.dump, "GameManager", "GameManager"))["gameType"], "normal");
    EXPECT_EQ((*Fields(home.dump, "GameManager", "GameManager"))["currentLevel"], "002_v01");
    const Json& ball = (*Object(home.dump, "TheBall"))["position"];
    const Json& point = (*Object(home.dump, "002_v01/PosMiniMap"))["position"];
    // Resting on the bridge, a body settles 1 mm into what it stands on.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(ball[axis].get<double>(), point[axis].get<double>() + (axis == 1 ? 0.5 : 0.0), 2e-3);
    EXPECT_EQ(Object(home.dump, "002_v01/MiniMapEntry"), nullptr);
    EXPECT_NE(Object(home.dump, "003_v01/WorldPortal"), nullptr);
    EXPECT_EQ(home.dump["render"]["sky"], "Skies/Meadow");
    EXPECT_EQ(Worlds(home)["IndexWorldmap"], 0);
}

TEST_F(PortalsRun, TheCameraPassingThroughLevel003sPortalTakesThePlayerIntoTheNextWorld) {
    SaveAtLevel("world", 2);
    const std::string script = Script("tests/e2e/portal003.txt");

    // In the menu: the first world, its sky, and the portal showing the next one.
    const e2e::GameRun menu = Play(script, 0.4, "world");
    ASSERT_EQ(menu.code, 0) << menu.output;
    const Json& before = *Fields(menu.dump, "003_v01/WorldPortal", "PortalEnviroment");
    EXPECT_EQ(before["isActive"], true);
    EXPECT_EQ(before["MSk1"], 0);
    EXPECT_EQ(before["MSk2"], 1);
    EXPECT_EQ(before["direction"], 0);
    EXPECT_EQ(Worlds(menu)["IndexWorldmap"], 0);
    EXPECT_EQ(menu.dump["render"]["sky"], "Skies/Meadow");

    const e2e::GameRun r = Play(script, 4.5, "world");
    ASSERT_EQ(r.code, 0) << r.output;
    const Json& after = *Fields(r.dump, "003_v01/WorldPortal", "PortalEnviroment");
    EXPECT_EQ(after["direction"], 1);
    EXPECT_GT((*Object(r.dump, "Z Camera"))["position"][2].get<double>(),
              (*Object(r.dump, "003_v01/WorldPortal"))["position"][2].get<double>());
    EXPECT_EQ(Worlds(r)["IndexWorldmap"], 1);
    EXPECT_EQ(Worlds(r)["IndexLast"], 1);
    EXPECT_EQ(r.dump["render"]["sky"], "Skies/Snowfield");
    // World 1 is a snowy one.
    EXPECT_EQ((*Object(r.dump, "Snow/Snow1"))["activeSelf"], true);
    EXPECT_EQ(r.output.find("PortalEnviroment: no world"), std::string::npos);
    // The ball rolling through it was heard.
    EXPECT_NE(r.output.find("play '003_v01/WorldPortal' clip 'Audio/Portal'"), std::string::npos);
}

// From a fresh store, as a player first meets a mini map: the first course, Continue, and the second
// course's entry, which leads into the mini map; its end portal leads back and the level is won.
TEST_F(PortalsRun, TheDemoTakesTheMiniMapRoadOnTheSecondCourse) {
    seed_ = e2e::DemoSeed();
    const e2e::GameRun r = PlayFromStartup(Script("demo/play.txt"), 35.0, "demo");
    ASSERT_EQ(r.code, 0) << r.output;
    const size_t into = r.output.find("UIControl.PlayMiniMap()");
    const size_t back = r.output.find("UIControl.PlayNormalMap()");
    ASSERT_NE(into, std::string::npos);
    ASSERT_NE(back, std::string::npos);
    EXPECT_LT(into, back);
    EXPECT_EQ(r.output.find("UIControl.PlayMiniMap()"), r.output.rfind("UIControl.PlayMiniMap()"));
    // The mini map drawn is 001, whose four coins the ball takes on its way to the end portal.
    EXPECT_NE(r.output.find("LogEventPlayMiniMap(0)", into), std::string::npos);
    EXPECT_EQ(Count(r.output.substr(into, back - into), "UIControl.CreateText(+10)"), 4u)
        << r.output.substr(into, back - into);
    // After the return, the second course ends at its gate.
    EXPECT_NE(r.output.find("UIControl.CallEndGame()", back), std::string::npos);
    EXPECT_EQ((*Fields(r.dump, "GameManager", "GameManager"))["currentLevel"], "002_v01");
    EXPECT_NE(r.output.find("after 0 falls;"), std::string::npos);
}

// Through level 003's world portal and back: the camera crossing the plane again takes the player
// back into the first world, which stays selected, and the world it showed is remembered as the
// last shown, so the next portal set up shows the one after it.
TEST_F(PortalsRun, CrossingLevel003sPortalAndBackLeavesTheFirstWorldWithTheNextOneLastShown) {
    SaveAtLevel("through", 2);
    const std::string script = Script("tests/e2e/portal003back.txt");
    const e2e::GameRun through = Play(script, 4.5, "through");
    ASSERT_EQ(through.code, 0) << through.output;
    EXPECT_EQ(Worlds(through)["IndexWorldmap"], 1);

    SaveAtLevel("back", 2);
    const e2e::GameRun r = Play(script, 7.6, "back");
    ASSERT_EQ(r.code, 0) << r.output;
    const Json& portal = *Fields(r.dump, "003_v01/WorldPortal", "PortalEnviroment");
    EXPECT_EQ(portal["direction"], 0);
    EXPECT_LT((*Object(r.dump, "Z Camera"))["position"][2].get<double>(),
              (*Object(r.dump, "003_v01/WorldPortal"))["position"][2].get<double>());
    EXPECT_EQ(Worlds(r)["IndexWorldmap"], 0);
    EXPECT_EQ(Worlds(r)["IndexLast"], 1);
    EXPECT_EQ(r.dump["render"]["sky"], "Skies/Meadow");
    EXPECT_EQ((*Object(r.dump, "Snow/Snow1"))["activeSelf"], false);
}
