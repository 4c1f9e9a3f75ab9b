/*
 * Switches between the in-play container, the result screen and the out-of-lives dialog, and
 * handles leaving a run. The container's own object and the gameplay display are switched
 * separately: Appear shows both, DisAppear hides only the container, and CallRefill hides only the
 * display. CallEndGame opens nothing itself but schedules OpenEndGame, leaving the delay for the
 * end of the run to play out.
 */
#include "game/screens/IngameUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "game/core/DataCurrencyManager.h"
#include "game/core/DataGameManager.h"
#include "game/core/GameManager.h"
#include "game/play/BallBehaviour.h"
#include "game/screens/EndGameControl.h"
#include "game/screens/GameplayUI.h"
#include "game/screens/RefillUI.h"
#include "game/screens/UIControl.h"

namespace game {

namespace {
void ShowDisplay(bool on) {
    auto ui = UIControl::Instance();
    if (!ui || !ui->gameplayUI) return;
    ui->gameplayUI->gameObject().SetActive(on);
    // Laid out on each showing, as the mode may have changed since the last one; hiding needs no
    // layout.
    if (on) ui->gameplayUI->LayOut();
}
}  // namespace

void IngameUI::RegisterType() {
    engine::Registry::Register<IngameUI>("IngameUI")
        .Field("endGameControl", &IngameUI::endGameControl)
        .Field("refillUI", &IngameUI::refillUI)
        .Method("Appear", &IngameUI::Appear)
        .Method("DisAppear", &IngameUI::DisAppear)
        .Method("CallEndGame", &IngameUI::CallEndGame)
        .Method("OpenEndGame", &IngameUI::OpenEndGame)
        .Method("CallRefill", &IngameUI::CallRefill)
        .Method("QuitPause", &IngameUI::QuitPause);
}

void IngameUI::Appear(bool isReset) {
    engine::log::DebugText(std::string("IngameUI.Appear(") + (isReset ? "true" : "false") + ")");
    gameObject().SetActive(true);
    ShowDisplay(true);
}

void IngameUI::DisAppear() {
    engine::log::DebugText("IngameUI.DisAppear()");
    gameObject().SetActive(false);
}

void IngameUI::CallEndGame() {
    engine::log::DebugText("IngameUI.CallEndGame()");
    auto manager = GameManager::Instance();
    // Without a manager this counts as not banana, so the longer delay of one second applies.
    const bool banana = manager && manager->gameType == GameType::banana;
    // Scaled time, like the result routing it stands in for.
    Invoke("OpenEndGame", banana ? 0.1f : 1.0f);
}

void IngameUI::OpenEndGame() {
    if (endGameControl) endGameControl->Appear();
}

void IngameUI::CallRefill() {
    engine::log::DebugText("IngameUI.CallRefill()");
    ShowDisplay(false);
    if (refillUI) refillUI->Appear();
}

void IngameUI::QuitPause() {
    engine::log::DebugText("IngameUI.QuitPause()");
    // The ball is stopped before the screen goes and the loading starts, so it does not roll on
    // while the run is being left.
    if (auto ball = BallBehaviour::GetInstance()) ball->StopMovement();
    DisAppear();
    if (auto ui = UIControl::Instance()) {
        // Two steps are handed over: the first leaves the run, the second opens the home screen.
        // Without a UIControl neither is passed on, yet the saves below still happen.
        ui->Load(engine::Action(*ui,
                                [] {
                                    // The manager is looked up when the action runs, not captured
                                    // when the button is pressed, so a manager gone by then is
                                    // simply skipped.
                                    if (auto manager = GameManager::Instance()) manager->CallQuitOnPause();
                                }),
                 engine::Action(*ui, [ui] { ui->InitStart(); }));
    }
    auto data = DataGameManager::Instance();
    // Saved only when the record exists; the currency record below is guarded in the same way, and
    // one missing does not keep the other from being saved.
    if (data && data->DataGameplay()) data->SaveData();
    auto currency = DataCurrencyManager::Instance();
    if (currency && currency->GetDataCurrency()) currency->SaveData();
}

}  // namespace game
