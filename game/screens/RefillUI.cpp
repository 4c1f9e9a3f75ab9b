/*
 * Shows the dialog by activating its object. A restart brings back the in-play screen, resets the
 * game and sets the current gate and level, in that order, and then deactivates the object.
 */
#include "game/screens/RefillUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "game/core/GameManager.h"
#include "game/screens/UIControl.h"

namespace game {

void RefillUI::RegisterType() {
    engine::Registry::Register<RefillUI>("RefillUI")
        .Method("Appear", &RefillUI::Appear)
        .Method("Restart", &RefillUI::Restart);
}

void RefillUI::Appear() {
    engine::log::DebugText("RefillUI.Appear()");
    gameObject().SetActive(true);
}

void RefillUI::Restart() {
    engine::log::DebugText("RefillUI.Restart()");
    // Either singleton may be absent; the dialog still closes.
    if (auto ui = UIControl::Instance()) ui->AppearUIGameplay();
    if (auto manager = GameManager::Instance()) {
        manager->ResetGame();
        manager->SetCurrentGateAndLevel();
    }
    gameObject().SetActive(false);
}

}  // namespace game
