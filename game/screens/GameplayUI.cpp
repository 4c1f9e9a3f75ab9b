/*
 * Feeds the in-play widgets with values pushed in by callers and picks which of them the current
 * mode shows. LayOut reads the mode from GameManager only when called, so it has to run again
 * after a mode change. The setters do not check the mode, and each skips a widget that is not
 * assigned.
 */
#include "game/screens/GameplayUI.h"

#include "engine/core/Registry.h"
#include "engine/device/Culture.h"
#include "engine/device/NumberFormat.h"
#include "engine/log/Log.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/play/SliderRacingCtrl.h"

namespace game {

namespace {
// At least two integer digits and exactly two decimals, in the current culture: "05.00".
std::string TwoByTwo(float value) {
    const engine::device::Culture culture = engine::device::Culture::Current();
    std::string text = engine::device::FormatFixed(value, 2, culture);
    // Counts the integer digits without the sign: 5 gives "5.00" with one digit and becomes
    // "05.00", while -5 becomes "-05.00" with the zero after the sign. 123.4 has three digits and
    // stays "123.40".
    const size_t point = text.find(culture.decimalSeparator());
    const size_t digits = point - (text[0] == '-' ? 1 : 0);
    // The test also protects the subtraction: both counts are unsigned, so 2 - digits would wrap
    // to a huge number with three digits or more.
    if (digits < 2) text.insert(text[0] == '-' ? 1 : 0, 2 - digits, '0');
    return text;
}

// Builds a line in the form of a call: "ChangeTextBanana" with "3" logs
// "GameplayUI.ChangeTextBanana(3)".
void Line(const std::string& op, const std::string& arg) {
    engine::log::DebugText("GameplayUI." + op + "(" + arg + ")");
}
}  // namespace

void GameplayUI::RegisterType() {
    engine::Registry::Register<GameplayUI>("GameplayUI")
        .Field("sliderNormalGame", &GameplayUI::sliderNormalGame)
        .Field("sliderTimerBanana", &GameplayUI::sliderTimerBanana)
        .Field("txtTimerBanana", &GameplayUI::txtTimerBanana)
        .Field("sliderRacingCtrl", &GameplayUI::sliderRacingCtrl)
        .Method("LayOut", &GameplayUI::LayOut)
        .Method("ChangeSliderNormal", &GameplayUI::ChangeSliderNormal)
        .Method("ChangeSliderTimeBanana", &GameplayUI::ChangeSliderTimeBanana)
        .Method("ChangeTextBanana", &GameplayUI::ChangeTextBanana)
        .Method("SetTextTicket", &GameplayUI::SetTextTicket);
}

void GameplayUI::LayOut() {
    // Without a manager both mode tests are false, so the banana and race widgets are hidden.
    auto manager = GameManager::Instance();
    const bool banana = manager && manager->gameType == GameType::banana;
    if (sliderTimerBanana) sliderTimerBanana->gameObject().SetActive(banana);
    if (txtTimerBanana) txtTimerBanana->gameObject().SetActive(banana);
    const bool racing = manager && manager->gameType == GameType::racing;
    if (sliderRacingCtrl) sliderRacingCtrl->gameObject().SetActive(racing);
}

void GameplayUI::ChangeSliderNormal(float value) {
    // Every frame of a level: shown on the slider, not logged.
    if (sliderNormalGame) sliderNormalGame->setValue(value);
}
void GameplayUI::ChangeSliderTimeBanana(float value) {
    // Every frame of a banana run: shown, not logged.
    if (txtTimerBanana) txtTimerBanana->setText(TwoByTwo(value));
    // The bar takes a fraction of 30 seconds: 15 left gives 0.5.
    if (sliderTimerBanana) sliderTimerBanana->setValue(value / 30.0f);
}
void GameplayUI::ChangeTextBanana(int v) {
    Line("ChangeTextBanana", std::to_string(v));
}
void GameplayUI::SetTextTicket(float value) {
    Line("SetTextTicket", engine::device::FormatGeneral(value));
}

}  // namespace game
