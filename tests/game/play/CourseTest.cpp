// The packaged game scene played with scripted swipes, as a player would after pressing Play:
// the first course can be finished, and its checkpoint, deaths and respawns behave.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/assets/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/DataGameManager.h"
#include "game/core/Game.h"
#include "game/screens/UIControl.h"
#include "tests/game/GameFixture.h"

// Loads scene 1 on top of the shared fixture and drives whole runs from swipe scripts stored
// beside the tests. SetUp runs one frame after the load before it looks up the ball. A test then
// reads its script and hands it to Play, which starts the game, alternates input with frames and
// returns after a fixed number of them. What happened is judged afterwards, from the fixture's log
// and the state in which the ball was left.
class CourseTest : public GameTest {
  protected:
    struct NullSink : engine::ScriptSink {
        void OnScriptPause() override {}
        void OnScriptResume() override {}
        void OnScriptFocus(bool) override {}
        void OnScriptQuit() override {}
    };
    void SetUp() override {
        GameTest::SetUp();
        engine::SceneManager::LoadScene(1);
        Frame();
        ball_ = game::BallBehaviour::GetInstance();
    }
    // Presses Play the way the home screen's button does, then plays `script` (times from now).
    void Play(const std::string& script, float seconds) {
        game::UIControl::Instance()->BtnPlay();
        const std::string file = "/tmp/skyroll-course-" + std::to_string(getpid()) + ".txt";
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before FromFile opens the file.
        std::ofstream(file) << script;
        engine::ScriptedInput input = engine::ScriptedInput::FromFile(file);
        std::remove(file.c_str());
        const engine::Nanos start = engine::Time::realtimeNs();
        NullSink sink;
        // The run is measured in frames, 80 to the second of `seconds`: 14.0f gives 1120 passes,
        // even if the course ends sooner.
        const int frames = static_cast<int>(seconds * 80);
        for (int i = 0; i < frames; ++i) {
            // Input due by now is delivered before the frame, so that this frame can already act
            // on it.
            input.Pump(engine::Time::realtimeNs() - start, sink);
            Frame();
            if (std::getenv("SKYROLL_TRACE") && i % 20 == 0) {
                const Vec3 p = ball_->transform().position();
                std::printf("%5.2f ball %6.2f %6.2f %6.2f speed %5.2f state %d\n", engine::Time::time(), p.x,
                            p.y, p.z, ball_->velocityMagnitude, static_cast<int>(game::Game::gameState()));
            }
        }
    }
    engine::Ref<game::BallBehaviour> ball_;
};

TEST_F(CourseTest, ScriptedSwipesReachTheGate) {
    std::ifstream in(std::string(SKYROLL_SOURCE_DIR) + "/tests/game/play/course-run.txt");
    std::stringstream text;
    text << in.rdbuf();
    Play(text.str(), 14.0f);
    EXPECT_TRUE(log_.Contains("UIControl.CallEndGame()"));
    EXPECT_EQ(game::Globals::appState(), game::AppState::menu);
    EXPECT_NEAR(glm::length(ball_->transform().position() - Vec3(0, 1.5f, 108.5f)), 0.0f, 0.01f);
    // Without a refill call in the log, the ball did not reach the gate by way of a game over.
    EXPECT_FALSE(log_.Contains("UIControl.CallRefill()"));
}

TEST_F(CourseTest, ASwipeOffTheEdgeRespawnsAtTheCheckpointUntilNoLifeIsLeft) {
    std::ifstream in(std::string(SKYROLL_SOURCE_DIR) + "/tests/game/play/course-falls.txt");
    std::stringstream text;
    text << in.rdbuf();
    Play(text.str(), 16.0f);
    EXPECT_TRUE(log_.Contains("UIControl.SetBall(1)"));
    EXPECT_TRUE(log_.Contains("UIControl.SetBall(0)"));
    EXPECT_TRUE(log_.Contains("UIControl.CallRefill()"));
    // Hidden and stopped at the checkpoint until a refill or a restart.
    EXPECT_FALSE(ball_->isActive);
    EXPECT_TRUE(ball_->rigidbody->isKinematic());
    EXPECT_NEAR(glm::length(ball_->transform().position() - Vec3(0, 0.5f, 22)), 0.0f, 1e-4);
    EXPECT_FALSE(game::BallGiro::GetInstance()->trsBall->gameObject().activeSelf());
}
