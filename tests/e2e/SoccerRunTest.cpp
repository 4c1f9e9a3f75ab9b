// The soccer ball beside the player's ball in a game scene that holds both: a button releases it,
// one swipe steers both balls, its visual follows it, and the camera and the run state follow the
// player's ball only; the run repeats exactly.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GameRun.h"
#include "tests/support/ContentFolder.h"

using e2e::Fields;
using e2e::Json;
using e2e::Object;

namespace {

// The packaged game scene with "BallSoccer" (set up as the player's ball), its visual and a button
// "BtnSoccer" on the in-play screen bound to its ResumeMovement.
std::string SceneWithSoccerBall() {
    // The packaged file is read afresh and edited only in memory, so the content in the source
    // tree stays as it is.
    Json scene = Json::parse(std::ifstream(e2e::fs::path(SKYROLL_SOURCE_DIR) / "content/Scenes/Game.json"));
    Json& objects = scene["objects"];
    // Points into the objects array, so it holds only until the array grows: the ball is copied
    // out before the first push_back below. The scene must have a root object named "TheBall".
    const Json* player = nullptr;
    for (const Json& o : objects)
        if (o.value("name", "") == "TheBall") player = &o;
    Json soccer = *player;
    soccer["name"] = "BallSoccer";
    // Replaces the whole transform, so a rotation or scale set on the player's ball is not carried
    // over. The copy starts at z 6, the base for the distance checked in the test.
    soccer["transform"] = {{"position", {2, 0.5, 6}}};
    // Only the behaviour changes type; its other fields and the remaining components stay as
    // copied from the player's ball.
    for (Json& c : soccer["components"])
        if (c["type"] == "BallBehaviour") {
            c["type"] = "BallSoccerBehaviour";
            c["fields"]["ballGiro"] = "../BallGyroSoccer";
            c["fields"]["ballGyroSoccer"] = "../BallGyroSoccer";
        }
    objects.push_back(soccer);
    // The visual is a root object beside the ball, not its child, so it can reach the ball's
    // position only by following it.
    objects.push_back(Json::parse(R"({"name": "BallGyroSoccer",
        "components": [{"type": "BallGyroSoccer", "fields": {"ball": "../BallSoccer", "rotationParent": "Pivot"}}],
        "children": [{"name": "Pivot", "children": [{"name": "Model", "components": [
            {"type": "MeshFilter", "fields": {"mesh": "Sphere"}},
            {"type": "MeshRenderer", "fields": {"materials": ["Materials/Ball"]}}]}]}]})"));
    // The button's target path climbs from BtnSoccer to Ingame, to Canvas and then to the scene's
    // root, where BallSoccer lies: three steps up.
    for (Json& o : objects)
        if (o.value("name", "") == "Canvas")
            for (Json& screen : o["children"])
                if (screen.value("name", "") == "Ingame")
                    screen["children"].push_back(Json::parse(R"({"name": "BtnSoccer",
                        "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [20, -20],
                                 "sizeDelta": [200, 100]},
                        "components": [{"type": "Image", "fields": {"sprite": "ButtonGreen"}},
                            {"type": "Button", "fields": {"onClick": [{"target": {"path": "../../../BallSoccer",
                                "component": "BallSoccerBehaviour"}, "method": "ResumeMovement"}]}}]})"));
    return scene.dump(2);
}

// BtnSoccer sits on the in-play screen, so Play is tapped first. Each swipe then takes 0.2 s and
// goes from y 300 to y 600; the second ends at 2.20, which leaves 0.8 s of rolling before the run
// stops at 3.0.
const char* kScript =
    "0.50 tap BtnPlay\n"
    "1.00 tap BtnSoccer\n"
    "1.40 down 270 300\n1.45 move 270 380\n1.50 move 270 460\n1.55 move 270 540\n1.60 up 270 600\n"
    "2.00 down 270 300\n2.05 move 270 380\n2.10 move 270 460\n2.15 move 270 540\n2.20 up 270 600\n";

}  // namespace

class SoccerRun : public e2e::GameRunTest {};

TEST_F(SoccerRun, BothBallsMoveWithTheSwipesAndOnlyThePlayersDrivesTheCameraAndTheRun) {
    // Stays in scope to the end of the test because both runs read their content from its root.
    const testing_support::ContentFolder content(dir_ / "content", {{"Scenes/Game", SceneWithSoccerBall()}});
    const std::string options = "--scene 1 --content " + content.root().string() + " ";
    const e2e::GameRun run = Run(options, kScript, 3.0, "a");
    ASSERT_EQ(run.code, 0) << run.output;
    // On failure the last 3000 characters of the output are shown; the size test keeps the
    // unsigned subtraction from wrapping when the output is shorter.
    ASSERT_TRUE(run.dump.contains("scenes"))
        << run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000 : 0);
    const Json& dump = run.dump;

    const Json* soccerObject = Object(dump, "BallSoccer");
    const Json* playerObject = Object(dump, "TheBall");
    ASSERT_TRUE(soccerObject && playerObject);
    const Json& soccerAt = (*soccerObject)["position"];
    const Json& playerAt = (*playerObject)["position"];
    // From its start at z 6 the ball must have gained more than 2.
    EXPECT_GT(soccerAt[2].get<double>(), 8.0) << "released by BtnSoccer and swiped up the course";
    EXPECT_GT(playerAt[2].get<double>(), 4.0);
    const Json* soccer = Fields(dump, "BallSoccer", "BallSoccerBehaviour");
    ASSERT_TRUE(soccer);
    EXPECT_TRUE((*soccer)["isActive"].get<bool>());
    EXPECT_FALSE((*soccer)["initState"].get<bool>()) << "the swipes reached it";

    const Json& visualAt = (*Object(dump, "BallGyroSoccer"))["position"];
    // Each axis may differ by up to 0.3, so the visual may trail the moving ball a little.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(visualAt[i].get<double>(), soccerAt[i].get<double>(), 0.3);

    const Json* camera = Fields(dump, "Z Camera", "OrbitCamera");
    ASSERT_TRUE(camera);
    EXPECT_EQ((*camera)["target"], "TheBall");
    EXPECT_EQ(dump["game"]["gameState"], "Playing") << run.output.substr(0, 2000);

    const e2e::GameRun again = Run(options, kScript, 3.0, "b");
    // Whole scenes are compared with no tolerance, so the slightest drift in a position or field
    // between the runs fails here.
    EXPECT_EQ(run.dump["scenes"], again.dump["scenes"]) << "the same script gives the same run";
}
