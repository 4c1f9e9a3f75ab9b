#include "game/screens/IngameUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "game/screens/EndGameControl.h"

namespace game {

void IngameUI::RegisterType() {
    engine::Registry::Register<IngameUI>("IngameUI")
        .Field("endGameControl", &IngameUI::endGameControl)
        .Method("Appear", &IngameUI::Appear)
        .Method("DisAppear", &IngameUI::DisAppear)
        .Method("CallEndGame", &IngameUI::CallEndGame)
        .Method("OpenEndGame", &IngameUI::OpenEndGame);
}

void IngameUI::Appear(bool isReset) {
    engine::log::DebugText(std::string("IngameUI.Appear(") + (isReset ? "true" : "false") + ")");
    gameObject().SetActive(true);
}

void IngameUI::DisAppear() {
    engine::log::DebugText("IngameUI.DisAppear()");
    gameObject().SetActive(false);
}

void IngameUI::CallEndGame() {
    engine::log::DebugText("IngameUI.CallEndGame()");
    // Scaled time, like the result routing it stands in for.
    Invoke("OpenEndGame", 1.0f);
}

void IngameUI::OpenEndGame() {
    if (endGameControl) endGameControl->Appear();
}

}  // namespace game
