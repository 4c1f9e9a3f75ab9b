#include "game/screens/EndGameControl.h"

#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "game/core/DataGameManager.h"
#include "game/core/GameManager.h"

namespace game {

void EndGameControl::RegisterType() {
    engine::Registry::Register<EndGameControl>("EndGameControl")
        .Field("objInGameeUI", &EndGameControl::objInGameeUI)
        .Method("Appear", &EndGameControl::Appear)
        .Method("BtnContinue", &EndGameControl::BtnContinue);
}

void EndGameControl::Appear() {
    engine::log::DebugText("EndGameControl.Appear()");
    gameObject().SetActive(true);
}

void EndGameControl::BtnContinue() {
    engine::log::DebugText("EndGameControl.BtnContinue()");
    gameObject().SetActive(false);
    if (objInGameeUI) objInGameeUI->SetActive(false);
    auto manager = GameManager::Instance();
    if (!manager) return;
    auto data = DataGameManager::Instance();
    switch (manager->gameType) {
        case GameType::normal:
            if (data) {
                // The order matters: the level advances before the template after it is loaded ahead.
                data->AddCoin(manager->coin);
                data->NextLevel(manager->countLevelNormal);
                data->SaveData();
            }
            manager->LoadNextLevel();
            manager->coin = 0;
            manager->CallReShow();
            break;
        case GameType::rnd_level:
        case GameType::super_bonus:
            // These results pay the run's coins; the level stays where it was.
            if (data) {
                data->AddCoin(manager->coin);
                data->SaveData();
            }
            manager->coin = 0;
            if (manager->gameType == GameType::rnd_level)
                manager->CallBackFromRndMap();
            else
                manager->CallBackFromSuperBonus();
            break;
        // Race and banana results pay nothing: their coins wait for the next paying result.
        case GameType::racing:
            manager->CallBackFromRace();
            break;
        case GameType::banana:
            manager->CallBackFromBanana();
            break;
        case GameType::challenge:
        case GameType::portal:
            break;
    }
}

}  // namespace game
