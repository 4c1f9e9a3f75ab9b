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
    if (!manager || manager->gameType != GameType::normal) return;
    if (auto data = DataGameManager::Instance()) {
        // The order matters: the level advances before the template after it is loaded ahead.
        data->AddCoin(manager->coin);
        data->NextLevel(manager->countLevelNormal);
        data->SaveData();
    }
    manager->LoadNextLevel();
    manager->coin = 0;
    manager->CallReShow();
}

}  // namespace game
