#include "game/screens/GameplayUI.h"

#include "engine/core/Registry.h"
#include "engine/device/NumberFormat.h"
#include "engine/log/Log.h"
#include "engine/ui/Slider.h"

namespace game {

namespace {
void Line(const std::string& op, const std::string& arg) {
    engine::log::DebugText("GameplayUI." + op + "(" + arg + ")");
}
}  // namespace

void GameplayUI::RegisterType() {
    engine::Registry::Register<GameplayUI>("GameplayUI")
        .Field("sliderNormalGame", &GameplayUI::sliderNormalGame)
        .Method("ChangeSliderNormal", &GameplayUI::ChangeSliderNormal)
        .Method("ChangeSliderTimeBanana", &GameplayUI::ChangeSliderTimeBanana)
        .Method("ChangeTextBanana", &GameplayUI::ChangeTextBanana)
        .Method("SetTextTicket", &GameplayUI::SetTextTicket);
}

void GameplayUI::ChangeSliderNormal(float value) {
    // Every frame of a level: shown on the slider, not logged.
    if (sliderNormalGame) sliderNormalGame->setValue(value);
}
void GameplayUI::ChangeSliderTimeBanana(float value) {
    Line("ChangeSliderTimeBanana", engine::device::FormatGeneral(value));
}
void GameplayUI::ChangeTextBanana(int v) {
    Line("ChangeTextBanana", std::to_string(v));
}
void GameplayUI::SetTextTicket(float value) {
    Line("SetTextTicket", engine::device::FormatGeneral(value));
}

}  // namespace game
