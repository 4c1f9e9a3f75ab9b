#pragma once
// Game: the run core, one on the scene object "_GAME_". It owns the static state of the run and
// the state before it, starts a run when Play is pressed, runs the respawn sequence, stops and
// restarts time for a pause, keeps the run's stopwatch, raises the run's static events, releases
// unreferenced resources some frames after being asked to, and sets the frame rate. It also
// carries a level loader for scenes that hold a single level, which the level chain does not use.
//
// Game neither builds levels nor moves the ball itself: the level chain places the ball and sets
// ReadyToStart; the ball tells Game of its first move and its fatal fall through its events.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/core/GameState.h"

namespace game {

class BallBehaviour;
class BallGiro;
class GameTimeKeeper;
class OrbitCamera;

class Game : public engine::Behaviour {
  public:
    using GameEventHandler = engine::Event<>;
    using CheckpointEventHandler = engine::Event<int>;

    static void RegisterType();

    // ---- class level ---------------------------------------------------------------------
    // The run object of "_GAME_", cached while it lives; none (silently) without one.
    static engine::Ref<Game> GetInstance();
    static GameState gameState();
    static GameState gameStatePrevious();
    // Remembers the state left and raises GameStateChangedEvent, also when nothing changes.
    static void SetGameState(GameState state);
    static int currentLevelNumber();
    static const std::string& currentLevelName();
    static GameMode currentGameMode();

    // Wrappers: they find the run object and do nothing without one.
    static void PlayBTN();
    static void Respawn(bool restart, float delay);
    static void CancelRespawn();
    static void ContinueRespawn();
    static void Pause();
    static void Unpause(bool restorePreviousState);
    static void StopBall();
    static void LoadLevel(int levelNumber);
    static void LoadLevel(const std::string& path, int levelNumber);
    static void UnloadLevel();
    static void ResetLevel();
    static bool IsLevelLoading();
    static void UnloadResources();
    // Arms the deferred release; a second call while armed changes nothing.
    static void UnloadResourcesLater();

    static GameEventHandler& GameStartEvent();
    static GameEventHandler& GameWillFinishEvent();
    static GameEventHandler& GameFinishEvent();
    static GameEventHandler& GameStateChangedEvent();
    static GameEventHandler& WillDieEvent();
    static GameEventHandler& WillRespawnEvent();
    static CheckpointEventHandler& CheckpointActivatedEvent();
    static void FireGameStartEvent();
    static void FireGameWillFinishEvent();
    static void FireGameFinishEvent();
    static void FireGameStateChangedEvent();
    static void FireWillDieEvent();
    static void FireWillRespawnEvent();
    static void FireCheckpointActivatedEvent(int checkPointNumber);

    // The stopwatch in seconds, two decimals; 0 without a run object or stopwatch.
    static float levelTime();
    // The player ball's processTouch, dying, isActive and isAirborne.
    static bool touchActive();
    static void setTouchActive(bool on);
    static bool dying();
    static void setDying(bool on);
    static bool ballActive();
    static bool ballAirborne();

    // ---- the run object ------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Play();
    void AddForceBall();
    void DoRespawn(bool restart, float delay);
    void DoRespawnInstant(bool restart);
    engine::Routine DoRespawnDelayed(bool restart, float delay);
    void DoContinueRespawn();
    void DoCancelRespawn();
    void DoPause(GameState pauseState);
    void DoUnpause(bool restorePreviousState);
    void SetStartPoint(engine::Transform& trs);
    void SetSpawnPointToLevelStart();
    void OnGameStart();
    void OnBallWillDie();
    void OnGameFinish(engine::Ref<engine::GameObject> levelEnd);
    void DoLoadLevel(const std::string& path, int levelNumber);
    engine::Routine LoadLevelCO(std::string path, int levelNumber);
    void DoUnloadLevel();
    void DoStartLevel();
    void DoResetLevel();
    void StartGameForDebug();
    static engine::Ref<engine::GameObject> GetStartObject(const engine::Ref<engine::GameObject>& level);
    static engine::Ref<engine::GameObject> GetFinishObject(const engine::Ref<engine::GameObject>& level);
    void CreateCheckpointsList() {}
    engine::Routine UnloadResourcesCo();

    engine::Ref<GameTimeKeeper> gameTimeKeeper;
    bool levelLoading = false;
    bool gameStarted = false;
    bool gameFinished = false;
    engine::Ref<engine::GameObject> levelCurrent;
    engine::Ref<engine::GameObject> levelCurrentStart;
    engine::Ref<engine::GameObject> levelCurrentFinish;
    engine::Ref<BallBehaviour> ball;
    engine::Ref<BallGiro> ballGiro;
    engine::Ref<OrbitCamera> orbitCamera;

  private:
    void ResetStopwatch();
};

}  // namespace game
