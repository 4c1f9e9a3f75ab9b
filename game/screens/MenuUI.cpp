/*
 * Shows and hides the home screen and writes the level label from the saved progress; the flags
 * passed to Appear and DisAppear go only into the log.
 */
#include "game/screens/MenuUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/core/DataGameManager.h"

namespace game {

void MenuUI::RegisterType() {
    engine::Registry::Register<MenuUI>("MenuUI")
        .Field("txtLevel", &MenuUI::txtLevel)
        .Field("level", &MenuUI::level)
        .Method("Appear", &MenuUI::Appear)
        .Method("DisAppear", &MenuUI::DisAppear)
        .Method("ChangeLevelText", &MenuUI::ChangeLevelText);
}

void MenuUI::Appear(bool isShowMain) {
    engine::log::DebugText(std::string("MenuUI.Appear(") + (isShowMain ? "true" : "false") + ")");
    gameObject().SetActive(true);
    // Refreshed on each showing, because the saved level may have advanced while the screen was
    // hidden.
    ChangeLevelText();
}

void MenuUI::DisAppear(bool isShowBanner) {
    engine::log::DebugText(std::string("MenuUI.DisAppear(") + (isShowBanner ? "true" : "false") + ")");
    gameObject().SetActive(false);
}

void MenuUI::ChangeLevelText() {
    engine::log::DebugText("MenuUI.ChangeLevelText()");
    auto data = DataGameManager::Instance();
    // The saved level counts from zero: 0 reads "LEVEL 1" with the default prefix. Without data
    // the label keeps its previous text.
    if (txtLevel && data) txtLevel->setText(level + std::to_string(data->CurrentLevel() + 1));
}

}  // namespace game
