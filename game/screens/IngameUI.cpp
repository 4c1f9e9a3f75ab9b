#include "game/screens/IngameUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"

namespace game {

void IngameUI::RegisterType() {
    engine::Registry::Register<IngameUI>("IngameUI")
        .Method("Appear", &IngameUI::Appear)
        .Method("DisAppear", &IngameUI::DisAppear)
        .Method("CallEndGame", &IngameUI::CallEndGame);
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
}

}  // namespace game
