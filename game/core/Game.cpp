/*
 * Runs a level through loading, spawning, play, pause and finish, tracked as one shared state. The
 * static calls forward to the component on the "_GAME_" object and do nothing without it, while
 * the state, the level's name and the events live in GameStatics. Each state change remembers the
 * former state and fires an event. A respawn passes from WillSpawn through one of the Spawning
 * states to ReadyToStart or ReadyToContinue, and the ball's first move then makes it Playing.
 * Handlers may pause or cancel in between, so the state is read again after the respawn event.
 */
#include "game/core/Game.h"

#include <string>

#include "engine/app/Application.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/device/NumberFormat.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/time/Wait.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameTimeKeeper.h"
#include "game/core/Globals.h"
#include "game/core/SpawnPoint.h"
#include "game/core/StaticState.h"
#include "game/play/BallBehaviour.h"
#include "game/play/BallGiro.h"
#include "game/play/OrbitCamera.h"

namespace game {

namespace {

// Kept outside the component, so the state and events can be used without a run object. Level
// number -1 and an empty name mean that no loaded level has set them.
struct GameStatics {
    engine::Ref<Game> instance;
    engine::Ref<engine::GameObject> parentObject;
    GameState gameState = GameState::NoGame;
    GameState gameStatePrevious = GameState::NoGame;
    int currentLevelNumber = -1;
    std::string currentLevelName;
    GameMode currentGameMode = GameMode::Unknown;
    bool unloadResources = false;
    bool unloadResourcesLater = false;
    int unloadResourcesFrameCounter = 0;
    Game::GameEventHandler gameStart, gameWillFinish, gameFinish, gameStateChanged, willDie, willRespawn;
    Game::CheckpointEventHandler checkpointActivated;
};

GameStatics& S() {
    return StaticState<GameStatics>();
}

// The forward push given 0.2 s after Play.
constexpr float kStartSpeed = 5.0f;

}  // namespace

void Game::RegisterType() {
    engine::Registry::Enum<GameState>("GameState", {{"NoGame", GameState::NoGame},
                                                    {"CanceledSpawn", GameState::CanceledSpawn},
                                                    {"WillSpawn", GameState::WillSpawn},
                                                    {"LevelLoading", GameState::LevelLoading},
                                                    {"LevelReady", GameState::LevelReady},
                                                    {"Playing", GameState::Playing},
                                                    {"ReadyToStart", GameState::ReadyToStart},
                                                    {"ReadyToContinue", GameState::ReadyToContinue},
                                                    {"Paused", GameState::Paused},
                                                    {"Finished", GameState::Finished},
                                                    {"SpawningForStart", GameState::SpawningForStart},
                                                    {"SpawningForRestart", GameState::SpawningForRestart},
                                                    {"SpawningForReset", GameState::SpawningForReset}});
    engine::Registry::Enum<GameMode>("GameMode", {{"Unknown", GameMode::Unknown},
                                                  {"Normal", GameMode::Normal},
                                                  {"NormalWildcard", GameMode::NormalWildcard}});
    // Play starts AddForceBall through Invoke by its text name, so the name registered here and
    // the one used there must stay the same.
    engine::Registry::Register<Game>("Game")
        .Field("gameTimeKeeper", &Game::gameTimeKeeper)
        .Field("levelLoading", &Game::levelLoading)
        .Field("gameStarted", &Game::gameStarted)
        .Field("gameFinished", &Game::gameFinished)
        .Field("levelCurrent", &Game::levelCurrent)
        .Field("levelCurrentStart", &Game::levelCurrentStart)
        .Field("levelCurrentFinish", &Game::levelCurrentFinish)
        .Field("ball", &Game::ball)
        .Field("ballGiro", &Game::ballGiro)
        .Field("orbitCamera", &Game::orbitCamera)
        .Method("AddForceBall", &Game::AddForceBall)
        .Method("DoContinueRespawn", &Game::DoContinueRespawn)
        .Method("DoCancelRespawn", &Game::DoCancelRespawn)
        .Method("DoUnpause", &Game::DoUnpause)
        .Method("DoUnloadLevel", &Game::DoUnloadLevel)
        .Method("DoStartLevel", &Game::DoStartLevel)
        .Method("DoResetLevel", &Game::DoResetLevel)
        .Method("StartGameForDebug", &Game::StartGameForDebug)
        .Method("OnGameFinish", &Game::OnGameFinish)
        .Routine("UnloadResourcesCo", &Game::UnloadResourcesCo);
}

// ---- class level ----------------------------------------------------------------------

engine::Ref<Game> Game::GetInstance() {
    // Looks the object up by name only while the stored reference is empty. The result may still
    // be null, so callers test it.
    GameStatics& s = S();
    if (s.instance) return s.instance;
    s.parentObject = engine::GameObject::Find("_GAME_");
    if (s.parentObject) s.instance = s.parentObject->GetComponent<Game>();
    return s.instance;
}

GameState Game::gameState() {
    return S().gameState;
}
GameState Game::gameStatePrevious() {
    return S().gameStatePrevious;
}
int Game::currentLevelNumber() {
    return S().currentLevelNumber;
}
const std::string& Game::currentLevelName() {
    return S().currentLevelName;
}
GameMode Game::currentGameMode() {
    return S().currentGameMode;
}

// The former state is stored before the new one and the event comes last, so handlers can read
// both. Only one step back is remembered: Playing, Paused, Playing leaves Paused as the previous
// state.
void Game::SetGameState(GameState state) {
    S().gameStatePrevious = S().gameState;
    S().gameState = state;
    FireGameStateChangedEvent();
}

void Game::PlayBTN() {
    if (auto g = GetInstance()) g->Play();
}
void Game::Respawn(bool restart, float delay) {
    if (auto g = GetInstance()) g->DoRespawn(restart, delay);
}
// Called from a handler of WillRespawnEvent, this holds the spawn: the respawn code finds
// CanceledSpawn after firing and stops, and ContinueRespawn picks it up later.
void Game::CancelRespawn() {
    if (auto g = GetInstance()) g->DoPause(GameState::CanceledSpawn);
}
void Game::ContinueRespawn() {
    if (auto g = GetInstance()) g->DoContinueRespawn();
}
void Game::Pause() {
    if (auto g = GetInstance()) g->DoPause(GameState::Paused);
}
void Game::Unpause(bool restorePreviousState) {
    if (auto g = GetInstance()) g->DoUnpause(restorePreviousState);
}
void Game::StopBall() {
    if (auto g = GetInstance())
        if (g->ball) g->ball->StopMovement();
}
void Game::LoadLevel(int levelNumber) {
    const std::string n = "Level." + engine::device::FormatInteger(levelNumber, 2);
    // The folder and the prefab in it share one name, hence the repetition in the path.
    LoadLevel("LevelPrefabs/" + n + "/" + n, levelNumber);
}
void Game::LoadLevel(const std::string& path, int levelNumber) {
    if (auto g = GetInstance()) g->DoLoadLevel(path, levelNumber);
}
void Game::UnloadLevel() {
    if (auto g = GetInstance()) g->DoUnloadLevel();
}
void Game::ResetLevel() {
    if (auto g = GetInstance()) g->DoResetLevel();
}
bool Game::IsLevelLoading() {
    auto g = GetInstance();
    return g && g->levelLoading;
}
// Only raises a flag, so several requests in one frame lead to a single unload in LateUpdate.
void Game::UnloadResources() {
    S().unloadResources = true;
}
void Game::UnloadResourcesLater() {
    // A request while one is pending does not restart its count, so repeated calls cannot put the
    // unload off.
    if (S().unloadResourcesLater) return;
    S().unloadResourcesLater = true;
    S().unloadResourcesFrameCounter = 0;
}

Game::GameEventHandler& Game::GameStartEvent() {
    return S().gameStart;
}
Game::GameEventHandler& Game::GameWillFinishEvent() {
    return S().gameWillFinish;
}
Game::GameEventHandler& Game::GameFinishEvent() {
    return S().gameFinish;
}
Game::GameEventHandler& Game::GameStateChangedEvent() {
    return S().gameStateChanged;
}
Game::GameEventHandler& Game::WillDieEvent() {
    return S().willDie;
}
Game::GameEventHandler& Game::WillRespawnEvent() {
    return S().willRespawn;
}
Game::CheckpointEventHandler& Game::CheckpointActivatedEvent() {
    return S().checkpointActivated;
}
void Game::FireGameStartEvent() {
    S().gameStart.Fire();
}
void Game::FireGameWillFinishEvent() {
    S().gameWillFinish.Fire();
}
void Game::FireGameFinishEvent() {
    S().gameFinish.Fire();
}
void Game::FireGameStateChangedEvent() {
    S().gameStateChanged.Fire();
}
void Game::FireWillDieEvent() {
    S().willDie.Fire();
}
void Game::FireWillRespawnEvent() {
    S().willRespawn.Fire();
}
void Game::FireCheckpointActivatedEvent(int checkPointNumber) {
    S().checkpointActivated.Fire(checkPointNumber);
}

// Gives 0 without a run object or a time keeper, which a caller cannot tell from a clock at zero.
float Game::levelTime() {
    auto g = GetInstance();
    return g && g->gameTimeKeeper ? g->gameTimeKeeper->GetTimer(2) : 0.0f;
}

namespace {
// Without a run object or a ball this is null; the getters below then answer false and the setters
// do nothing.
engine::Ref<BallBehaviour> PlayerBall() {
    auto g = Game::GetInstance();
    return g ? g->ball : engine::Ref<BallBehaviour>();
}
}  // namespace

bool Game::touchActive() {
    auto b = PlayerBall();
    return b && b->processTouch;
}
void Game::setTouchActive(bool on) {
    if (auto b = PlayerBall()) b->processTouch = on;
}
bool Game::dying() {
    auto b = PlayerBall();
    return b && b->dying;
}
void Game::setDying(bool on) {
    if (auto b = PlayerBall()) b->dying = on;
}
bool Game::ballActive() {
    auto b = PlayerBall();
    return b && b->isActive;
}
bool Game::ballAirborne() {
    auto b = PlayerBall();
    return b && b->isAirborne;
}

// ---- the run object -------------------------------------------------------------------

void Game::Awake() {
    engine::Application::setTargetFrameRate(Globals::targetFramerate);
}

// Collects the partners of the run and listens to the ball. OnDestroy must remove the same two
// handlers, or the events would go on calling a destroyed object.
void Game::Start() {
    gameTimeKeeper = GameTimeKeeper::GetInstance();
    ball = BallBehaviour::GetInstance();
    ballGiro = BallGiro::GetInstance();
    orbitCamera = OrbitCamera::GetInstance();
    BallBehaviour::BallWillDieEvent().Subscribe(this, &Game::OnBallWillDie);
    BallBehaviour::BallFirstMoveEvent().Subscribe(this, &Game::OnGameStart);
}

void Game::LateUpdate() {
    GameStatics& s = S();
    // The count goes up before the comparison, so the unload begins on the 301st LateUpdate after
    // the request. Clearing both flags lets an immediate request waiting in the same frame be
    // served by the same unload.
    if (s.unloadResourcesLater && ++s.unloadResourcesFrameCounter >= 301) {
        StartCoroutine(UnloadResourcesCo());
        s.unloadResources = false;
        s.unloadResourcesLater = false;
    }
    if (s.unloadResources) {
        StartCoroutine(UnloadResourcesCo());
        s.unloadResources = false;
    }
}

void Game::OnDestroy() {
    BallBehaviour::BallWillDieEvent().Unsubscribe(this, &Game::OnBallWillDie);
    BallBehaviour::BallFirstMoveEvent().Unsubscribe(this, &Game::OnGameStart);
}

// Starts a run from where the ball stands now: its position and rotation become the spawn point
// before the respawn steps use it. The flags and the clock are cleared first, so the ball's first
// move counts as a new start.
void Game::Play() {
    gameStarted = false;
    gameFinished = false;
    ResetStopwatch();
    if (ball) SetStartPoint(ball->transform());
    EventManager::AfterWorldReset();
    SetGameState(GameState::SpawningForStart);
    if (orbitCamera) orbitCamera->CallPlay();
    if (ball) ball->SetStart();
    if (ballGiro) ballGiro->Hide();
    FireWillRespawnEvent();
    // A handler of the event just fired may have cancelled the spawn. The game then stays paused
    // until ContinueRespawn.
    if (gameState() != GameState::CanceledSpawn) DoContinueRespawn();
    auto manager = GameManager::Instance();
    // Each game type except banana gets the push, and so does a scene without a manager.
    if (!manager || manager->gameType != GameType::banana) Invoke("AddForceBall", 0.2f);
}

// Replaces the ball's velocity with (0, 0, 5) along the world's z axis, whatever way the ball is
// turned.
void Game::AddForceBall() {
    if (ball && ball->rigidbody)
        ball->rigidbody->setVelocity(engine::math::Vec3(0.0f, 0.0f, 1.0f) * kStartSpeed);
}

// WillSpawn is set before the split, since both paths rely on it: the delayed one to notice a
// change during the wait, the instant one to find the state before the respawn in
// gameStatePrevious(). A delay of exactly 0 respawns within this call.
void Game::DoRespawn(bool restart, float delay) {
    SetGameState(GameState::WillSpawn);
    if (delay == 0.0f)
        DoRespawnInstant(restart);
    else
        StartCoroutine(DoRespawnDelayed(restart, delay));
}

engine::Routine Game::DoRespawnDelayed(bool restart, float delay) {
    // A restart clears the clock at once instead of showing the old time during the wait;
    // DoRespawnInstant clears it again.
    if (restart) ResetStopwatch();
    co_await engine::WaitForSeconds(delay);
    // Any change of state during the wait abandons the respawn.
    if (gameState() == GameState::WillSpawn) DoRespawnInstant(restart);
}

// Chooses the kind of spawn. A restart, or a spawn point that is still the level start, rewinds
// the world, the flags and the clock and gives SpawningForRestart. Otherwise the ball returns to
// its spawn point with the clock and flags kept, as SpawningForReset. If the state before the
// respawn was LevelReady or NoGame, SpawningForStart overrides both.
void Game::DoRespawnInstant(bool restart) {
    GameState next = GameState::SpawningForReset;
    if (restart || SpawnPoint::isLevelStart()) {
        gameStarted = false;
        gameFinished = false;
        ResetStopwatch();
        SetSpawnPointToLevelStart();
        EventManager::WorldReset();
        EventManager::AfterWorldReset();
        // Set again after the reset events, so that a handler which moved the spawn point does not
        // have the last word.
        SetSpawnPointToLevelStart();
        next = GameState::SpawningForRestart;
    }
    // The state is still WillSpawn here, so the previous one is the state before the respawn.
    if (gameStatePrevious() == GameState::LevelReady || gameStatePrevious() == GameState::NoGame)
        next = GameState::SpawningForStart;
    SetGameState(next);
    if (orbitCamera) orbitCamera->CustomBehaviourWatchSpawnPoint();
    if (ballGiro) ballGiro->Hide();
    FireWillRespawnEvent();
    if (gameState() != GameState::CanceledSpawn) DoContinueRespawn();
}

void Game::DoContinueRespawn() {
    // Unpausing restores the state from before the cancel, which the choice below needs:
    // SpawningForRestart, CanceledSpawn, back to SpawningForRestart, then ReadyToStart.
    if (gameState() == GameState::CanceledSpawn) DoUnpause(true);
    // The value Appear returns becomes the ball's reset delay; without that object the ball resets
    // with no delay.
    const float delay = ballGiro ? ballGiro->Appear() : 0.0f;
    if (ball) ball->Reset(delay);
    if (orbitCamera) orbitCamera->CustomBehaviourEndAll(1.0f);
    if (gameState() == GameState::SpawningForStart || gameState() == GameState::SpawningForRestart)
        SetGameState(GameState::ReadyToStart);
    else
        SetGameState(GameState::ReadyToContinue);
}

void Game::DoCancelRespawn() {
    DoPause(GameState::CanceledSpawn);
}

// Shared by a plain pause and a cancelled respawn, which differ only in the state they set. The
// clock is stopped only in a run that has started and not finished. Freeze handlers run before the
// state changes, so they still read the old one.
void Game::DoPause(GameState pauseState) {
    engine::Time::setTimeScale(0.0f);
    // Worked out from the scale just set, so the order counts: the product is 0 here and the full
    // fixedFrameTime in DoUnpause.
    engine::Time::setFixedDeltaTime(engine::Time::timeScale() * Globals::fixedFrameTime);
    if (gameStarted && !gameFinished && gameTimeKeeper) gameTimeKeeper->StopTimer();
    EventManager::GameFreeze();
    SetGameState(pauseState);
}

// Undoes DoPause. Restoring takes the single remembered state, so it fits only if no other change
// came after the pause. With false the state stays as the pause left it, and the caller must set
// the next one.
void Game::DoUnpause(bool restorePreviousState) {
    engine::Time::setTimeScale(1.0f);
    engine::Time::setFixedDeltaTime(engine::Time::timeScale() * Globals::fixedFrameTime);
    if (gameStarted && !gameFinished && gameTimeKeeper) gameTimeKeeper->StartTimer();
    EventManager::GameUnfreeze();
    if (restorePreviousState) SetGameState(gameStatePrevious());
}

void Game::SetStartPoint(engine::Transform& trs) {
    SpawnPoint::SetPosition(trs.position(), true);
    SpawnPoint::SetRotation(trs.rotation());
}

void Game::SetSpawnPointToLevelStart() {
    // A level without a start object spawns the ball at the world origin, unturned.
    if (!levelCurrentStart) {
        SpawnPoint::SetPosition(engine::math::Vec3(0.0f), true);
        SpawnPoint::SetRotation(engine::math::IdentityQuat());
        return;
    }
    const engine::Transform& t = levelCurrentStart->transform();
    // The height depends on the object's name, so renaming a start object moves the spawn. It is
    // measured in the object's own space: an unturned, unscaled "Level Start" at y 2 gives 2.5415.
    const float up = levelCurrentStart->name == "Level Start Old" ? 0.75f : 0.5415f;
    SpawnPoint::SetPosition(t.TransformPoint(engine::math::Vec3(0.0f, up, 0.0f)), true);
    SpawnPoint::SetRotation(t.rotation());
}

// Runs on the ball's first move. After a return to a checkpoint gameStarted is still true, so the
// clock and the start event are left alone and only the state goes back to Playing.
void Game::OnGameStart() {
    if (!gameStarted) {
        gameStarted = true;
        if (gameTimeKeeper) gameTimeKeeper->StartTimer();
        FireGameStartEvent();
    }
    SetGameState(GameState::Playing);
}

void Game::OnBallWillDie() {
    // Listeners hear of the death before the ball reacts to it.
    FireWillDieEvent();
    if (ball) ball->CallWhenDie();
}

// A second call in the same run neither stops the clock nor fires the event again, but it does set
// Finished once more, which fires the state event. GameFinishEvent is not fired here.
void Game::OnGameFinish(engine::Ref<engine::GameObject> /*levelEnd*/) {
    if (!gameFinished) {
        gameFinished = true;
        if (gameTimeKeeper) gameTimeKeeper->StopTimer();
        FireGameWillFinishEvent();
    }
    SetGameState(GameState::Finished);
}

void Game::DoLoadLevel(const std::string& path, int levelNumber) {
    // Set before the state change, so its handlers already get true from IsLevelLoading().
    levelLoading = true;
    SetGameState(GameState::LevelLoading);
    StartCoroutine(LoadLevelCO(path, levelNumber));
}

// The path is taken by value because the coroutine goes on after its caller has returned; a
// reference could dangle after the first co_await.
engine::Routine Game::LoadLevelCO(std::string path, int levelNumber) {
    co_await engine::NextFrame();
    // With an old level present this sets NoGame, so during the load levelLoading tells more than
    // the state does.
    DoUnloadLevel();
    auto request = engine::Resources::LoadAsync(path);
    co_await engine::AsyncHandle(request);
    if (engine::TemplateHandle asset = request->asset()) {
        GameStatics& s = S();
        s.currentLevelNumber = levelNumber;
        s.currentLevelName = asset->name();
        levelCurrent = engine::Instantiate(asset);
        levelCurrent->name = "LEVEL " + asset->name();
        levelCurrentStart = GetStartObject(levelCurrent);
        levelCurrentFinish = GetFinishObject(levelCurrent);
        // Centres the course on the world origin. With the start at the root's origin and the
        // finish at z 100, the root moves to (0 - 100) * 0.5 = -50, so the course runs from -50 to
        // 50.
        if (levelCurrentStart && levelCurrentFinish)
            levelCurrent->transform().setPosition(
                (levelCurrentStart->transform().position() - levelCurrentFinish->transform().position()) *
                0.5f);
        // Must follow the move, since the spawn point is stored in world space.
        SetSpawnPointToLevelStart();
    } else {
        // A failed load does not end the routine: DoStartLevel still looks for a level in the
        // scene, and levelLoading is cleared at the end.
        engine::log::DebugText("ERROR : level " + std::to_string(levelNumber) +
                               " prefab not found at path: " + path);
    }
    co_await engine::NextFrame();
    DoStartLevel();
    if (orbitCamera) orbitCamera->Enable(true);
    levelLoading = false;
}

// Does nothing without a level. The ball is stopped and moved to its neutral position before the
// level under it is destroyed.
void Game::DoUnloadLevel() {
    if (!levelCurrent) return;
    if (ball) {
        ball->StopMovement();
        ball->SetToNeutralPosition();
    }
    if (ballGiro) ballGiro->Hide();
    if (orbitCamera) orbitCamera->Enable(false);
    ResetStopwatch();
    engine::Object::Destroy(levelCurrent.get());
    // Handlers of this change can still read the old level's number and name, which are cleared
    // just after.
    SetGameState(GameState::NoGame);
    GameStatics& s = S();
    s.currentLevelNumber = -1;
    s.currentLevelName.clear();
    s.currentGameMode = GameMode::Unknown;
    levelCurrent = {};
    gameStarted = false;
    gameFinished = false;
}

// Takes the loaded level, or else looks for an object named "LEVEL"; loaded ones are named "LEVEL
// " plus the prefab's name. A level found this way sets no level number or name. If none turns up,
// the state stays as it was.
void Game::DoStartLevel() {
    if (!levelCurrent) {
        engine::log::DebugText("Game -> DoStartLevel : levelCurrent = null, looking for current level ...");
        levelCurrent = engine::GameObject::Find("LEVEL");
        levelCurrentStart = GetStartObject(levelCurrent);
        levelCurrentFinish = GetFinishObject(levelCurrent);
    }
    if (levelCurrent) SetGameState(GameState::LevelReady);
}

// Resets the course objects and the spawn point only; the state, the clock and the ball are not
// touched here.
void Game::DoResetLevel() {
    EventManager::WorldReset();
    EventManager::AfterWorldReset();
    SetSpawnPointToLevelStart();
}

void Game::StartGameForDebug() {
    engine::log::DebugText("Starting game for debug ... ");
    DoStartLevel();
    // Coming straight from LevelReady, this respawn ends up as SpawningForStart.
    DoRespawn(false, 0.0f);
}

engine::Ref<engine::GameObject> Game::GetStartObject(const engine::Ref<engine::GameObject>& level) {
    if (!level) return {};
    engine::Transform* t = level->transform().Find("Level Start");
    // The older name is tried only when the first is absent, and SetSpawnPointToLevelStart picks
    // its height by the same name.
    if (!t) t = level->transform().Find("Level Start Old");
    return t ? engine::Ref<engine::GameObject>(t->gameObject()) : engine::Ref<engine::GameObject>();
}

engine::Ref<engine::GameObject> Game::GetFinishObject(const engine::Ref<engine::GameObject>& level) {
    if (!level) return {};
    engine::Transform* t = level->transform().Find("Level Finish");
    return t ? engine::Ref<engine::GameObject>(t->gameObject()) : engine::Ref<engine::GameObject>();
}

engine::Routine Game::UnloadResourcesCo() {
    // Puts the unload after the rest of the frame's work.
    co_await engine::WaitForEndOfFrame();
    engine::Resources::UnloadUnusedAssets();
}

void Game::ResetStopwatch() {
    if (gameTimeKeeper) gameTimeKeeper->ResetTimer();
}

}  // namespace game
