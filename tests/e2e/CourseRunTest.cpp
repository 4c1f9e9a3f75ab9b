// The game played as a player does, from launch: the start-up hands over to the game scene, then
// Play on the home screen and swipes; read back through the dump and the log.
#include <gtest/gtest.h>

#include <cmath>

#include "GameRun.h"

using e2e::Fields;
using e2e::Json;
using e2e::Object;

namespace {

double Distance(const Json& at, double x, double y, double z) {
    return std::hypot(at[0].get<double>() - x, at[1].get<double>() - y, at[2].get<double>() - z);
}

}  // namespace

class CourseRun : public e2e::GameRunTest {
  protected:
    // `script` and `seconds` count from the game scene's opening, after the start-up's hand-over.
    e2e::GameRun Play(const std::string& script, double seconds, const std::string& name = "run") {
        return PlayFromStartup(e2e::Later(script, e2e::kHandOver), seconds + e2e::kHandOver, name);
    }
};

TEST_F(CourseRun, TheGameSceneWaitsInTheMenuWithTheBallAtTheStart) {
    // Swipes before Play move nothing.
    const e2e::GameRun r = Play("0.50 down 270 300\n0.60 move 270 600\n0.70 up 270 700\n", 1.5);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.dump["game"], Json::parse(R"({"appState": "menu", "gameState": "ReadyToStart",
        "gameStatePrevious": "NoGame", "stopwatch": {"state": "reset", "text": "00:00.00"}})"));
    // The first course stands 2.5 ahead of the locked gate at the origin.
    EXPECT_LT(Distance((*Object(r.dump, "TheBall"))["position"], 0, 0.5, 4.5), 1e-4);
    EXPECT_EQ((*Object(r.dump, "Canvas/Home"))["activeSelf"], true);
    EXPECT_EQ(Object(r.dump, "SpawnPoint"), nullptr) << "made on first use only";
}

TEST_F(CourseRun, TheDemoFinishesTheFirstCourseContinuesAndStartsTheSecond) {
    // The demo of `make run` itself, which counts from launch.
    const e2e::GameRun r = PlayFromStartup(Script("demo/play.txt"), 16);
    ASSERT_EQ(r.code, 0) << r.output;
    const size_t play = r.output.find("UIControl.BtnPlay()");
    const size_t end = r.output.find("UIControl.CallEndGame()");
    const size_t result = r.output.find("EndGameControl.Appear()");
    const size_t next = r.output.find("EndGameControl.BtnContinue()");
    ASSERT_NE(next, std::string::npos) << r.output;
    EXPECT_LT(play, end);
    EXPECT_LT(end, result);
    EXPECT_LT(result, next);
    EXPECT_NE(r.output.find("UIControl.BtnPlay()", next), std::string::npos);
    EXPECT_EQ(r.dump["game"]["gameState"], "Playing");
    EXPECT_EQ(r.dump["game"]["appState"], "game");
    EXPECT_EQ((*Fields(r.dump, "GameManager", "GameManager"))["currentLevel"], "002_v01");
    // Rolling on from the second course's start, 0.5 above (0, 1, 110.5).
    EXPECT_GT((*Object(r.dump, "TheBall"))["position"][2].get<double>(), 111.5);
    EXPECT_EQ((*Object(r.dump, "Canvas/Home"))["activeSelf"], false);
    EXPECT_EQ((*Object(r.dump, "Canvas/Ingame"))["activeSelf"], true);
    EXPECT_EQ((*Object(r.dump, "Canvas/EndGame"))["activeSelf"], false);
}

TEST_F(CourseRun, PlayArmsTheCourseAndItsGateAndThePassFinishesOnce) {
    const std::string script = Script("tests/e2e/course.txt");  // Play at 0.5 s, the gate at 8.6 s
    // The first course's gate, the second of the chain.
    auto gateOf = [](const e2e::GameRun& r) -> const Json& { return *e2e::Root(r.dump, "Gate", 1); };
    auto trigger = [&](const e2e::GameRun& r) { return (*Fields(gateOf(r), "BoxCollider"))["enabled"]; };
    auto sparks = [](const e2e::GameRun& r) {
        return (*Fields(r.dump, "001_v01/Checkpoint/StartFx", "ParticleSystem"))["isPlaying"];
    };

    const e2e::GameRun before = Play(script, 0.4, "before");
    ASSERT_EQ(before.code, 0) << before.output;
    EXPECT_EQ(trigger(before), false);
    EXPECT_EQ(sparks(before), false);
    const Json started = (*Object(before.dump, "TheBall"))["position"];

    const e2e::GameRun after = Play(script, 1.0, "after");
    ASSERT_EQ(after.code, 0) << after.output;
    EXPECT_EQ(trigger(after), true);
    EXPECT_EQ(sparks(after), true);
    EXPECT_NE((*Fields(after.dump, "001_v01/Checkpoint", "ObjectCheckPoint"))["objBall"], nullptr)
        << "the prize is mounted";

    // 0.6 s after the pass the burst is still in the air: one burst's worth of particles.
    const e2e::GameRun end = Play(script, 9.2, "end");
    ASSERT_EQ(end.code, 0) << end.output;
    EXPECT_NE(end.output.find("UIControl.CallEndGame()"), std::string::npos) << end.output;
    EXPECT_EQ(trigger(end), false);
    const Json& burst = *Fields(*e2e::Child(gateOf(end), "Fx"), "ParticleSystem");
    EXPECT_EQ(burst["isPlaying"], true);
    EXPECT_EQ(burst["particleCount"], 60);
    const Json& gate = gateOf(end)["position"];
    const double gx = gate[0], gy = gate[1], gz = gate[2];
    EXPECT_LT(Distance((*Object(end.dump, "TheBall"))["position"], gx, gy + 0.5, gz + 5), 0.01);
    EXPECT_LT(Distance((*Object(end.dump, "SpawnPoint"))["position"], started[0], started[1], started[2]),
              1e-4);

    const e2e::GameRun again = Play(script, 9.2, "again");
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(e2e::Slurp(dir_ / "end.json"), e2e::Slurp(dir_ / "again.json"));
}

TEST_F(CourseRun, AFallAfterTheCheckpointRespawnsThereAndTheNextOneOpensTheRefill) {
    const std::string script = Script("tests/e2e/falls.txt");
    // Just after the first fall: back 0.5 above the checkpoint, turned like it, without a life.
    const e2e::GameRun first = Play(script, 9.9, "first");
    ASSERT_EQ(first.code, 0) << first.output;
    const size_t gained = first.output.find("UIControl.SetBall(1)");
    const size_t spent = first.output.find("UIControl.SetBall(0)");
    ASSERT_NE(gained, std::string::npos) << "the checkpoint gives a life";
    ASSERT_NE(spent, std::string::npos) << "the fall spends it";
    EXPECT_LT(gained, spent);
    EXPECT_EQ(first.output.find("UIControl.CallRefill()"), std::string::npos);
    EXPECT_EQ(first.dump["game"]["gameState"], "Playing");
    EXPECT_EQ(first.dump["game"]["stopwatch"]["state"], "running");
    const Json& ball = *Object(first.dump, "TheBall");
    EXPECT_LT(Distance(ball["position"], 0, 0.5, 24.5), 0.02);
    // Turned like the checkpoint (no rotation), to within a degree.
    EXPECT_GT(std::abs(ball["rotation"][3].get<double>()), std::cos(0.5 * 3.14159265 / 180));
    const Json& state = *Fields(first.dump, "TheBall", "BallBehaviour");
    EXPECT_EQ(state["spawnTrs"], "001_v01/Checkpoint");
    EXPECT_EQ(state["isActive"], true);

    // The second fall finds no life: the refill opens, the ball waits hidden and stopped.
    const e2e::GameRun second = Play(script, 16, "second");
    ASSERT_EQ(second.code, 0) << second.output;
    EXPECT_NE(second.output.find("UIControl.CallRefill()"), std::string::npos);
    EXPECT_EQ((*Fields(second.dump, "TheBall", "BallBehaviour"))["isActive"], false);
    EXPECT_EQ((*Fields(second.dump, "TheBall", "Rigidbody"))["isKinematic"], true);
    EXPECT_LT(Distance((*Object(second.dump, "TheBall"))["position"], 0, 0.5, 24.5), 0.02);
    EXPECT_EQ((*Object(second.dump, "BallGiro/Model"))["activeSelf"], false);

    const e2e::GameRun again = Play(script, 16, "again");
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_EQ(e2e::Slurp(dir_ / "second.json"), e2e::Slurp(dir_ / "again.json"));
}
