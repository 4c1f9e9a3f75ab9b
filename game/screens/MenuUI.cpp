#include "game/screens/MenuUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"

namespace game {

void MenuUI::RegisterType() {
    engine::Registry::Register<MenuUI>("MenuUI")
        .Method("Appear", &MenuUI::Appear)
        .Method("DisAppear", &MenuUI::DisAppear)
        .Method("ChangeLevelText", &MenuUI::ChangeLevelText);
}

void MenuUI::Appear(bool isShowMain) {
    engine::log::DebugText(std::string("MenuUI.Appear(") + (isShowMain ? "true" : "false") + ")");
    gameObject().SetActive(true);
}

void MenuUI::DisAppear(bool isShowBanner) {
    engine::log::DebugText(std::string("MenuUI.DisAppear(") + (isShowBanner ? "true" : "false") + ")");
    gameObject().SetActive(false);
}

void MenuUI::ChangeLevelText() {
    engine::log::DebugText("MenuUI.ChangeLevelText()");
}

}  // namespace game
