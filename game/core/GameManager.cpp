#include "game/core/GameManager.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/math/Vector.h"
#include "game/core/Audio.h"
#include "game/core/DataBallManager.h"
#include "game/core/FinishGate.h"
#include "game/core/FinishPortal.h"
#include "game/core/Game.h"
#include "game/core/Globals.h"
#include "game/core/LevelMapControl.h"
#include "game/core/NormalLevelControl.h"
#include "game/play/BallBehaviour.h"
#include "game/play/BallGiro.h"
#include "game/play/OrbitCamera.h"
#include "game/screens/GameplayUI.h"
#include "game/screens/UIControl.h"

namespace game {

void GameManager::RegisterType() {
    engine::Registry::Enum<GameType>("GameType", {{"normal", GameType::normal},
                                                  {"challenge", GameType::challenge},
                                                  {"portal", GameType::portal},
                                                  {"racing", GameType::racing},
                                                  {"rnd_level", GameType::rnd_level},
                                                  {"super_bonus", GameType::super_bonus},
                                                  {"banana", GameType::banana}});
    engine::Registry::Register<GameManager>("GameManager")
        .Field("currentLevel", &GameManager::currentLevel)
        .Field("currentGate", &GameManager::currentGate)
        .Field("finishPortal", &GameManager::finishPortal)
        .Field("ballBehaviour", &GameManager::ballBehaviour)
        .Field("ballGiro", &GameManager::ballGiro)
        .Field("orbitCamera", &GameManager::orbitCamera)
        .Field("gameType", &GameManager::gameType)
        .Field("idsRnd", &GameManager::idsRnd)
        .Field("coin", &GameManager::coin)
        .Field("countBanana", &GameManager::countBanana)
        .Field("normalLevelControl", &GameManager::normalLevelControl)
        .Field("objFxCoin", &GameManager::objFxCoin)
        .Field("listCoinFX", &GameManager::listCoinFX)
        .Method("BtnPlay", &GameManager::BtnPlay)
        .Method("SetCurrentGateAndLevel", &GameManager::SetCurrentGateAndLevel)
        .Method("CallCheckBall", &GameManager::CallCheckBall)
        .Method("CallChangeBall", &GameManager::CallChangeBall)
        .Method("CallEndGame", &GameManager::CallEndGame)
        .Method("AddBanana", &GameManager::AddBanana);
}

void GameManager::Start() {
    EnterMenu();
}

void GameManager::EnterMenu() {
    Audio::StartMusic(Audio::MusicMode::menu, 2.0f);
    Globals::appState() = AppState::menu;
    if (ballBehaviour) {
        ballBehaviour->StopMovement();
        if (currentLevel && currentLevel->posStart) ballBehaviour->SetToStartPoint(currentLevel->posStart);
    }
    if (ballGiro) ballGiro->Appear();
    DressBall();
    if (orbitCamera) orbitCamera->CallMenuStart(true);
    Game::SetGameState(GameState::ReadyToStart);
    if (auto ui = UIControl::Instance()) ui->InitStart();
}

void GameManager::DressBall() {
    auto balls = DataBallManager::Instance();
    if (ballGiro && balls) ballGiro->ChangeBall(balls->PoolBall(-1));
}

void GameManager::BtnPlay() {
    Audio::StartMusic(Audio::MusicMode::game, 2.0f);
    Globals::appState() = AppState::game;
    Game::PlayBTN();
    SetCurrentGateAndLevel();
    if (TracksProgress() && normalLevelControl) normalLevelControl->Init();
}

void GameManager::SetCurrentGateAndLevel() {
    if (currentLevel) currentLevel->SetCurrentLevel();
    if (currentGate) currentGate->SetCurrent();
}

void GameManager::CallCheckBall() {
    if (currentLevel) currentLevel->CheckBall();
}

void GameManager::CallChangeBall() {
    if (currentLevel) currentLevel->ChangeBall();
}

void GameManager::CallEndGame() {
    if (auto ui = UIControl::Instance()) ui->CallEndGame();
    if (TracksProgress() && normalLevelControl) normalLevelControl->CallEndGame();
}

void GameManager::AddBanana() {
    ++countBanana;
    if (auto ui = UIControl::Instance())
        if (ui->gameplayUI) ui->gameplayUI->ChangeTextBanana(countBanana);
}

engine::Ref<engine::GameObject> GameManager::PoolFXCoin() {
    for (const engine::Ref<engine::GameObject>& fx : listCoinFX) {
        // A destroyed effect tests absent and is passed over.
        if (!fx || fx->activeSelf()) continue;
        fx->SetActive(true);
        return fx;
    }
    if (!objFxCoin) return {};
    // A path that names nothing costs the effect, not the coin's flight.
    const engine::TemplateHandle t = objFxCoin.Load();
    if (!t) {
        engine::log::DebugText("GameManager: no coin effect template " + objFxCoin.path());
        return {};
    }
    auto fx = engine::Instantiate(t);
    listCoinFX.push_back(fx);
    return fx;
}

engine::math::Vec3 GameManager::GetFinishPos() const {
    if (!currentLevel || !currentLevel->posEnd) return engine::math::Vec3(0.0f);
    const engine::Transform& end = *currentLevel->posEnd;
    return end.position() + end.forward() * 4.5f + end.up() * 0.5f;
}

float GameManager::GetDistanceToFinish(const engine::Transform& trs) const {
    if (currentGate) return engine::math::Distance(trs.position(), currentGate->transform().position());
    if (finishPortal) return engine::math::Distance(trs.position(), finishPortal->transform().position());
    return 0.0f;
}

engine::Ref<engine::Transform> GameManager::GetPosNextPoint() const {
    return currentLevel ? currentLevel->GetPosNextPoint() : engine::Ref<engine::Transform>();
}

engine::Ref<engine::Transform> GameManager::GetPosMiniMap() const {
    return currentLevel ? currentLevel->GetPosMiniMap() : engine::Ref<engine::Transform>();
}

bool GameManager::TracksProgress() const {
    return gameType == GameType::normal || gameType == GameType::rnd_level;
}

}  // namespace game
