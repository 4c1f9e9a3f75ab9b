#include "game/core/GameManager.h"

#include "engine/core/Registry.h"
#include "game/core/Audio.h"
#include "game/core/DataBallManager.h"
#include "game/core/FinishGate.h"
#include "game/core/Game.h"
#include "game/core/Globals.h"
#include "game/core/LevelMapControl.h"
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
        .Field("ballBehaviour", &GameManager::ballBehaviour)
        .Field("ballGiro", &GameManager::ballGiro)
        .Field("orbitCamera", &GameManager::orbitCamera)
        .Field("gameType", &GameManager::gameType)
        .Field("idsRnd", &GameManager::idsRnd)
        .Field("coin", &GameManager::coin)
        .Field("countBanana", &GameManager::countBanana)
        .Method("BtnPlay", &GameManager::BtnPlay)
        .Method("SetCurrentGateAndLevel", &GameManager::SetCurrentGateAndLevel)
        .Method("CallCheckBall", &GameManager::CallCheckBall)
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
}

void GameManager::SetCurrentGateAndLevel() {
    if (currentLevel) currentLevel->SetCurrentLevel();
    if (currentGate) currentGate->SetCurrent();
}

void GameManager::CallEndGame() {
    if (auto ui = UIControl::Instance()) ui->CallEndGame();
}

void GameManager::AddBanana() {
    ++countBanana;
    if (auto ui = UIControl::Instance())
        if (ui->gameplayUI) ui->gameplayUI->ChangeTextBanana(countBanana);
}

}  // namespace game
