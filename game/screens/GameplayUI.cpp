#include "game/screens/GameplayUI.h"

#include "engine/core/Registry.h"
#include "engine/device/NumberFormat.h"
#include "engine/log/Log.h"

namespace game {

namespace {
void Line(const std::string& op, const std::string& arg) {
    engine::log::DebugText("GameplayUI." + op + "(" + arg + ")");
}
}  // namespace

void GameplayUI::RegisterType() {
    engine::Registry::Register<GameplayUI>("GameplayUI")
        .Method("ChangeSliderNormal", &GameplayUI::ChangeSliderNormal)
        .Method("ChangeSliderTimeBanana", &GameplayUI::ChangeSliderTimeBanana)
        .Method("ChangeTextBanana", &GameplayUI::ChangeTextBanana)
        .Method("SetTextTicket", &GameplayUI::SetTextTicket);
}

void GameplayUI::ChangeSliderNormal(float value) {
    Line("ChangeSliderNormal", engine::device::FormatGeneral(value));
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
