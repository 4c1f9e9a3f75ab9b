// The first course's pickups played as a player does: Play, then the demo's swipes through two
// coins, the key and the checkpoint to the gate; read back through the dump (the objects, the
// records held in memory beside the stored preferences, the progress bar).
#include <gtest/gtest.h>

#include "GameRun.h"

using e2e::Fields;
using e2e::Json;
using e2e::Object;

class PickupsRun : public e2e::GameRunTest {
  protected:
    static Json Stored(const Json& dump, const char* key) {
        return Json::parse(dump["preferences"][key]["value"].get<std::string>());
    }
    static double Bar(const Json& dump) {
        return (*Fields(dump, "Canvas/Ingame/Gameplay/SliderNormal", "Slider"))["value"].get<double>();
    }
};

TEST_F(PickupsRun, TheCourseTakesTwoCoinsTheKeyAndTheCheckpointAndTheBarEndsNearOne) {
    const std::string script = Script("tests/e2e/course.txt");  // Play at 0.5 s, the gate at 8.6 s

    const e2e::GameRun early = Play(script, 1.0, "early");
    ASSERT_EQ(early.code, 0) << early.output;
    EXPECT_EQ((*Fields(early.dump, "NormalLevelControl", "NormalLevelControl"))["isInit"], true);
    EXPECT_LT(Bar(early.dump), 0.02) << "0 at Play";

    const e2e::GameRun r = Play(script, 10);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ((*Fields(r.dump, "GameManager", "GameManager"))["coin"], 20);
    EXPECT_EQ(Object(r.dump, "001_v01/Coin1"), nullptr);
    EXPECT_EQ(Object(r.dump, "001_v01/Coin2"), nullptr);
    EXPECT_EQ(Object(r.dump, "BallGiro/Coin"), nullptr) << "gone from the ball too";
    EXPECT_EQ((*Object(r.dump, "FxCoin"))["activeSelf"], false) << "the effect is back in its pool";

    EXPECT_EQ((*Object(r.dump, "001_v01/Key/Model"))["activeSelf"], false);
    EXPECT_EQ((*Fields(r.dump, "001_v01/Key", "KeyObjectControl"))["iscollect"], true);
    EXPECT_EQ((*Fields(r.dump, "001_v01/Checkpoint", "ObjectCheckPoint"))["iscollect"], true);
    EXPECT_EQ((*Object(r.dump, "001_v01/Checkpoint/Ball"))["activeSelf"], false) << "the prize rose away";

    // One life and one key in memory; the stored progress is as the run found it.
    Json held = r.dump["records"]["data_game"];
    EXPECT_EQ(held["CountBall"], 1);
    EXPECT_EQ(held["CountKey"], 1);
    const Json stored = Stored(r.dump, "data_game");
    EXPECT_EQ(stored, Stored(early.dump, "data_game"));
    held["CountBall"] = stored["CountBall"];
    held["CountKey"] = stored["CountKey"];
    EXPECT_EQ(held, stored) << "nothing else changed";
    EXPECT_EQ(r.dump["records"]["data_ball"], Stored(r.dump, "data_ball"));

    EXPECT_EQ((*Fields(r.dump, "NormalLevelControl", "NormalLevelControl"))["isInit"], false);
    EXPECT_GT(Bar(r.dump), 0.95);
}
