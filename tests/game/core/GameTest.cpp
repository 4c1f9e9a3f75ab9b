// The run state machine: Play, the respawn sequence, pause, the stopwatch, deferred releases
// and the single-level loader.
#include "game/core/Game.h"

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "game/core/GameManager.h"
#include "game/core/GameTimeKeeper.h"
#include "game/core/SpawnPoint.h"
#include "tests/game/GameFixture.h"

using game::Game;
using game::GameState;
using game::GameTimeKeeper;

// Checks the static run state, the stopwatch and the resource cache by making a call and then,
// where time matters, stepping engine frames up to a chosen time or frame number. SetUp builds a
// floor, ball, camera, GameManager and Game component, places the ball at a start anchor and sets
// ReadyToStart, so a test can press Play at once. The state, spawn point and time scale are
// reached through static calls, so a test with several cases sets the state afresh for each.
// Delays count from a time read just before the call that starts them.
class RunStateTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Box("Floor", {0, -0.5f, 50}, {20, 1, 200});
        ball_ = MakeBall({0, 0.5f, 0});
        MakeCamera(engine::Ref<engine::GameObject>(ball_->gameObject()));
        manager_ = engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
        game_ = engine::GameObject::Create("_GAME_")->AddComponent<Game>();
        anchor_ = engine::GameObject::Create("Start");
        anchor_->transform().setPosition({1, 0, 2});
        Frame();
        // Where the level chain leaves the ball before Play.
        ball_->SetToStartPoint(engine::Ref<engine::Transform>(anchor_->transform()));
        Game::SetGameState(GameState::ReadyToStart);
        game::Globals::appState() = game::AppState::game;
    }
    GameTimeKeeper& Watch() { return *GameTimeKeeper::GetInstance(); }

    engine::Ref<game::BallBehaviour> ball_;
    engine::Ref<game::GameManager> manager_;
    engine::Ref<Game> game_;
    engine::Ref<engine::GameObject> anchor_;
};

TEST_F(RunStateTest, PlayReleasesTheBallAt011AndPushesItForwardAt02) {
    const float t0 = engine::Time::time();
    Game::PlayBTN();
    // The spawn sequence runs inside PlayBTN: no frame has passed, yet the state went through
    // SpawningForStart and is back at ReadyToStart.
    EXPECT_EQ(Game::gameState(), GameState::ReadyToStart);
    EXPECT_EQ(Game::gameStatePrevious(), GameState::SpawningForStart);
    EXPECT_TRUE(game::SpawnPoint::isLevelStart());
    // The anchor stands at (1, 0, 2) and the spawn point 0.5 above it.
    EXPECT_EQ(game::SpawnPoint::GetGameObject()->transform().position(), glm::vec3(1, 0.5f, 2));
    EXPECT_TRUE(ball_->isPlaying);
    // The press sets isPlaying itself, while isActive waits for the timed release, so the two
    // flags differ until 0.11 s.
    EXPECT_FALSE(ball_->isActive);

    RunUntil(t0 + 0.1f);
    EXPECT_FALSE(ball_->isActive) << "released too early";
    RunUntil(t0 + 0.11f);
    EXPECT_TRUE(ball_->isActive);
    EXPECT_TRUE(ball_->processTouch);
    // A swipe before 0.2 s is overridden by the push.
    ball_->rigidbody->setVelocity({3, 0, 0});
    RunUntil(t0 + 0.2f);
    // The push replaces the velocity; adding to it would leave (3, 0, 5).
    EXPECT_EQ(ball_->rigidbody->velocity(), glm::vec3(0, 0, 5));

    // The first accepted touch starts the run.
    game::EventManager::FireOneTouchBegin({100, 100, 0});
    EXPECT_EQ(Game::gameState(), GameState::Playing);
    EXPECT_TRUE(game_->gameStarted);
    EXPECT_EQ(Watch().sessionTimerState, GameTimeKeeper::TimerState::running);
}

TEST_F(RunStateTest, PlayInTheBananaModeGivesNoForwardPush) {
    manager_->gameType = game::GameType::banana;
    const float t0 = engine::Time::time();
    Game::PlayBTN();
    // Runs past 0.2 s, the moment at which the push comes in the test above.
    RunUntil(t0 + 0.3f);
    EXPECT_FALSE(game_->IsInvoking("AddForceBall"));
    // The bound leaves room for slight physics movement, while a push of 5 would far exceed it.
    EXPECT_LT(glm::length(ball_->rigidbody->velocity()), 0.5f);
}

TEST_F(RunStateTest, SettingTheSameStateStillRemembersIt) {
    Game::SetGameState(GameState::Playing);
    Game::SetGameState(GameState::Playing);
    // Had the repeated call been skipped, the previous state would still be ReadyToStart from
    // SetUp.
    EXPECT_EQ(Game::gameStatePrevious(), GameState::Playing);
}

TEST_F(RunStateTest, InstantRespawnsEndInTheStateTheirStartCalls) {
    struct Case {
        GameState before;
        bool restart;
        bool levelStartMarker;
        GameState spawning, after;
    };
    // From NoGame and LevelReady the respawn counts as a start. From Playing, either the restart
    // flag or the level-start marker makes it a restart, and with neither it is a reset, which
    // ends in ReadyToContinue.
    for (const Case& c :
         {Case{GameState::NoGame, true, false, GameState::SpawningForStart, GameState::ReadyToStart},
          Case{GameState::LevelReady, false, false, GameState::SpawningForStart, GameState::ReadyToStart},
          Case{GameState::Playing, true, false, GameState::SpawningForRestart, GameState::ReadyToStart},
          Case{GameState::Playing, false, true, GameState::SpawningForRestart, GameState::ReadyToStart},
          Case{GameState::Playing, false, false, GameState::SpawningForReset, GameState::ReadyToContinue}}) {
        Game::SetGameState(c.before);
        game::SpawnPoint::isLevelStart() = c.levelStartMarker;
        std::vector<GameState> seen;
        // Subscribing after the state was set keeps that change out of the list. The handler holds
        // a reference to seen, so it is cleared again before seen goes out of scope.
        Game::GameStateChangedEvent().Clear();
        Game::GameStateChangedEvent().Subscribe([&] { seen.push_back(Game::gameState()); });
        Game::Respawn(c.restart, 0.0f);
        EXPECT_THAT(seen, ::testing::ElementsAre(GameState::WillSpawn, c.spawning, c.after))
            << "from " << static_cast<int>(c.before) << " restart " << c.restart;
        Game::GameStateChangedEvent().Clear();
    }
}

TEST_F(RunStateTest, DelayedRespawnCompletesOnlyIfNothingChangedMeanwhile) {
    Game::SetGameState(GameState::Playing);
    const float t0 = engine::Time::time();
    Game::Respawn(false, 0.5f);
    EXPECT_EQ(Game::gameState(), GameState::WillSpawn);
    RunUntil(t0 + 0.45f);
    EXPECT_EQ(Game::gameState(), GameState::WillSpawn);
    RunUntil(t0 + 0.5f);
    EXPECT_EQ(Game::gameState(), GameState::ReadyToContinue);

    const float t1 = engine::Time::time();
    Game::Respawn(false, 0.5f);
    // A state set during the delay cancels the completion; running to 0.6 s, past the 0.5 s delay,
    // shows that Playing is not overwritten.
    Game::SetGameState(GameState::Playing);
    RunUntil(t1 + 0.6f);
    EXPECT_EQ(Game::gameState(), GameState::Playing);
}

TEST_F(RunStateTest, PauseStopsTimeAndTheStartedStopwatch) {
    Game::Pause();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.0f);
    EXPECT_EQ(Watch().sessionTimerState, GameTimeKeeper::TimerState::reset) << "paused before the first move";
    Game::Unpause(false);
    // Unpause(false) restores the time scale and the fixed step but leaves the state at Paused;
    // Unpause(true) below brings back the state from before the pause.
    EXPECT_EQ(Game::gameState(), GameState::Paused);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);

    Game::SetGameState(GameState::Playing);
    game_->OnGameStart();
    Game::Pause();
    EXPECT_EQ(Watch().sessionTimerState, GameTimeKeeper::TimerState::paused);
    Game::Unpause(true);
    EXPECT_EQ(Game::gameState(), GameState::Playing);
    EXPECT_EQ(Watch().sessionTimerState, GameTimeKeeper::TimerState::running);

    game_->OnGameFinish({});
    EXPECT_EQ(Game::gameState(), GameState::Finished);
    Game::Pause();
    Game::Unpause(true);
    EXPECT_EQ(Watch().sessionTimerState, GameTimeKeeper::TimerState::paused)
        << "not restarted after the finish";
}

TEST_F(RunStateTest, StopwatchReadsMinutesSecondsHundredthsAndStopsAtItsLimit) {
    GameTimeKeeper& w = Watch();
    // 83.5 s is 1 minute, 23 seconds and 50 hundredths. Setting the paused state by hand makes
    // StartTimer go on from this value.
    w.sessionTimeKeep = 83.5f;
    w.sessionTimerState = GameTimeKeeper::TimerState::paused;
    EXPECT_EQ(w.ToString(), "01:23.50");
    w.StartTimer();
    // 80 frames add one second, so a frame lasts 0.0125 s.
    Frames(80);
    EXPECT_FLOAT_EQ(w.GetTimer(2), 84.5f);
    // 160 frames are two seconds, which would give 3601; the watch holds at 3599.99, and only
    // ResetTimer takes it out of hitlimit.
    w.sessionTimeKeep = 3599.0f;
    Frames(160);
    EXPECT_FLOAT_EQ(w.GetTimer(2), 3599.99f);
    EXPECT_EQ(w.sessionTimerState, GameTimeKeeper::TimerState::hitlimit);
    EXPECT_EQ(w.ToString(), "59:59.99");
    w.StartTimer();
    EXPECT_EQ(w.sessionTimerState, GameTimeKeeper::TimerState::hitlimit);
    w.ResetTimer();
    EXPECT_FALSE(w.IsStarted());
    EXPECT_EQ(w.ToString(), "00:00.00");
}

TEST_F(RunStateTest, DeferredReleaseWaitsMoreThan300Frames) {
    engine::Resources::Load("Prefabs/Ramp");  // held by the cache alone
    const size_t cached = engine::Resources::cachedCount();
    ASSERT_GT(cached, 0u);
    // A request made between frames counts as made in the next frame, before its late step.
    const int requested = engine::Time::frameCount() + 1;
    Game::UnloadResourcesLater();
    // Ends at frame requested + 299 with the cache intact; the single Frame after the check
    // reaches requested + 300 and releases it.
    while (engine::Time::frameCount() < requested + 299) {
        Frame();
        // If a second request restarted the wait, the release would move to about requested + 400
        // and the last check would fail.
        if (engine::Time::frameCount() == requested + 100) Game::UnloadResourcesLater();  // changes nothing
    }
    EXPECT_EQ(engine::Resources::cachedCount(), cached) << "released by frame " << engine::Time::frameCount();
    Frame();
    EXPECT_LT(engine::Resources::cachedCount(), cached);
}

TEST_F(RunStateTest, LevelLoaderBuildsTheNamedLevelOrLogsItsAbsence) {
    Game::LoadLevel(7);
    EXPECT_TRUE(Game::IsLevelLoading());
    Frames(4);
    EXPECT_TRUE(log_.Contains("ERROR : level 7 prefab not found at path: LevelPrefabs/Level.07/Level.07"));
    EXPECT_FALSE(Game::IsLevelLoading());
    // A failed load clears the loading flag but leaves the state at LevelLoading.
    EXPECT_EQ(Game::gameState(), GameState::LevelLoading);

    Game::LoadLevel("Level/NormalLevel/001_v01", 1);
    Frames(4);
    EXPECT_EQ(Game::gameState(), GameState::LevelReady);
    EXPECT_EQ(Game::currentLevelName(), "001_v01");
    ASSERT_TRUE(engine::GameObject::Find("LEVEL 001_v01"));
    // The level is centred between its "Level Start" (0, 0, 2) and "Level Finish" (0, 1, 106), and
    // the spawn point stands 0.5415 above the start.
    auto level = engine::GameObject::Find("LEVEL 001_v01");
    // The span from start to finish is (0, 1, 104); half of it, negated, gives this position. The
    // start anchor at local z 2 then lands at -50.
    EXPECT_EQ(level->transform().position(), glm::vec3(0, -0.5f, -52));
    const glm::vec3 spawn = game::SpawnPoint::GetGameObject()->transform().position();
    EXPECT_NEAR(spawn.y, -0.5f + 0.5415f, 1e-5f);
    EXPECT_NEAR(spawn.z, -50.0f, 1e-5f);

    Game::UnloadLevel();
    EXPECT_EQ(Game::gameState(), GameState::NoGame);
    EXPECT_EQ(Game::currentLevelNumber(), -1);
    // Unloading parks the ball far away at 10000 on each axis.
    EXPECT_EQ(ball_->transform().position(), glm::vec3(10000.0f));
}
