// The portals played as a player does: the ball, and the camera behind it, rolled through level
// 003's world portal into the next world.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <string>

#include "GameRun.h"

using e2e::Fields;
using e2e::Json;
using e2e::Object;
namespace fs = std::filesystem;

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
    static Json Worlds(const e2e::GameRun& r) {
        return Json::parse(r.dump["preferences"]["data_worldmap"]["value"].get<std::string>());
    }
};

TEST_F(PortalsRun, TheCameraPassingThroughLevel003sPortalTakesThePlayerIntoTheNextWorld) {
    SaveAtLevel("world", 2);
    const std::string script = Script("tests/e2e/portal003.txt");

    // In the menu: the first world, its sky, and the portal showing the next one.
    const e2e::GameRun menu = Play(script, 0.4, "world");
    ASSERT_EQ(menu.code, 0) << menu.output;
    const Json& before = *Fields(menu.dump, "Course 003/WorldPortal", "PortalEnviroment");
    EXPECT_EQ(before["isActive"], true);
    EXPECT_EQ(before["MSk1"], 0);
    EXPECT_EQ(before["MSk2"], 1);
    EXPECT_EQ(before["direction"], 0);
    EXPECT_EQ(Worlds(menu)["IndexWorldmap"], 0);
    EXPECT_EQ(menu.dump["render"]["sky"], "Skies/Meadow");

    const e2e::GameRun r = Play(script, 4.5, "world");
    ASSERT_EQ(r.code, 0) << r.output;
    const Json& after = *Fields(r.dump, "Course 003/WorldPortal", "PortalEnviroment");
    EXPECT_EQ(after["direction"], 1);
    EXPECT_GT((*Object(r.dump, "Z Camera"))["position"][2].get<double>(),
              (*Object(r.dump, "Course 003/WorldPortal"))["position"][2].get<double>());
    EXPECT_EQ(Worlds(r)["IndexWorldmap"], 1);
    EXPECT_EQ(Worlds(r)["IndexLast"], 1);
    EXPECT_EQ(r.dump["render"]["sky"], "Skies/Snowfield");
    // World 1 is a snowy one.
    EXPECT_EQ((*Object(r.dump, "Snow/Snow1"))["activeSelf"], true);
    EXPECT_EQ(r.output.find("PortalEnviroment: no world"), std::string::npos);
    // The ball rolling through it was heard.
    EXPECT_NE(r.output.find("play 'Course 003/WorldPortal' clip 'Audio/Portal'"), std::string::npos);
}
