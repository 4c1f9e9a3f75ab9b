/*
 * Routes requests from play and from the buttons to the menu, in-play and loading screens and to
 * GameManager. Each screen reference and singleton is tested before use, so a scene lacking one
 * skips that step and carries on. Play switches the screens directly, while a mode entry gives
 * GameManager two actions, one that hides the menu and one that shows the in-play screen, to be
 * run later. Several operations only write their debug line.
 */
#include "game/screens/UIControl.h"

#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "game/core/AudioControl.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingUI.h"
#include "game/screens/GameplayUI.h"
#include "game/screens/IngameUI.h"
#include "game/screens/MenuUI.h"
#include "game/services/AdsControl.h"

namespace game {

namespace {
// Adds the class prefix: "SetBall(3)" is written as "UIControl.SetBall(3)".
void Line(const std::string& text) {
    engine::log::DebugText("UIControl." + text);
}
}  // namespace

void UIControl::RegisterType() {
    engine::Registry::Register<UIControl>("UIControl")
        .Field("gameplayUI", &UIControl::gameplayUI)
        .Field("menuUI", &UIControl::menuUI)
        .Field("ingameUI", &UIControl::ingameUI)
        .Field("loadingUI", &UIControl::loadingUI)
        .Field("isPlaying", &UIControl::isPlaying)
        .Method("InitStart", &UIControl::InitStart)
        .Method("BtnPlay", &UIControl::BtnPlay)
        .Method("CallEndGame", &UIControl::CallEndGame)
        .Method("ChangeTextCoinIngame", &UIControl::ChangeTextCoinIngame)
        .Method("SetBall", &UIControl::SetBall)
        .Method("ActiveBtnSkip", &UIControl::ActiveBtnSkip)
        .Method("CallRefill", &UIControl::CallRefill)
        .Method("PlayMiniMap", &UIControl::PlayMiniMap)
        .Method("PlayNormalMap", &UIControl::PlayNormalMap)
        .Method("PlaySuperBonus", &UIControl::PlaySuperBonus)
        .Method("PlayRace", &UIControl::PlayRace)
        .Method("PlayBananaMode", &UIControl::PlayBananaMode)
        .Method("PlayRndMap", &UIControl::PlayRndMap)
        .Method("AppearUIGameplay", &UIControl::AppearUIGameplay);
}

// Both actions are taken by value and moved on to the overlay. Without a loadingUI neither of them
// runs.
void UIControl::Load(engine::Action ac1, engine::Action ac2) {
    if (loadingUI) loadingUI->Load(std::move(ac1), std::move(ac2));
}

void UIControl::InitStart() {
    Line("InitStart()");
    // The home screen's popups arrive later: the plain home screen, so Play can be tapped again.
    if (menuUI) menuUI->Appear(true);
}

// The screens change over before GameManager starts the run, and the ad offer comes last, once the
// manager's call has returned.
void UIControl::BtnPlay() {
    Line("BtnPlay()");
    if (menuUI) menuUI->DisAppear(false);
    if (ingameUI) ingameUI->Appear(true);
    if (auto cues = AudioControl::Instance()) cues->PlayButton();
    if (auto manager = GameManager::Instance()) manager->BtnPlay();
    if (auto ads = AdsControl::instance()) ads->ShowForceAds(AdsControl::AddButton::mainmenu_Play);
}

void UIControl::CallEndGame() {
    Line("CallEndGame()");
    // Cleared before the in-play screen is told, so code reached from its CallEndGame already
    // reads false.
    isPlaying = false;
    if (ingameUI) ingameUI->CallEndGame();
}
void UIControl::ChangeTextCoinIngame() {
    Line("ChangeTextCoinIngame()");
}
// The returned reference is empty, so a caller must test it before use.
engine::Ref<engine::GameObject> UIControl::CreateText(const std::string& val) {
    Line("CreateText(" + val + ")");
    return {};
}
void UIControl::InitxtBonus(const std::string& v) {
    Line("InitxtBonus(" + v + ")");
}
void UIControl::SetBall(int value) {
    Line("SetBall(" + std::to_string(value) + ")");
}
void UIControl::ActiveBtnSkip() {
    Line("ActiveBtnSkip()");
}
void UIControl::CallRefill() {
    Line("CallRefill()");
    if (ingameUI) ingameUI->CallRefill();
}

// The lambda reads menuUI when the action runs, not when it is made, so a reference set or cleared
// in between counts.
engine::Action UIControl::HideHome() {
    return engine::Action(*this, [this] {
        if (menuUI) menuUI->DisAppear(false);
    });
}

engine::Action UIControl::ShowIngame() {
    return engine::Action(*this, [this] { AppearUIGameplay(); });
}

void UIControl::AppearUIGameplay() {
    if (ingameUI) ingameUI->Appear(true);
}

// The mode entries differ only in the GameManager switch they call. The order of the arguments
// matters: the action hiding the menu goes first, the one showing the in-play screen second.
// Without a GameManager no screen changes.
void UIControl::PlayMiniMap() {
    Line("PlayMiniMap()");
    if (auto manager = GameManager::Instance()) manager->ChangeToMiniMap(HideHome(), ShowIngame());
}
void UIControl::PlayNormalMap() {
    Line("PlayNormalMap()");
    if (auto manager = GameManager::Instance()) manager->ChangeToNormalMap(HideHome(), ShowIngame());
}
void UIControl::PlaySuperBonus() {
    Line("PlaySuperBonus()");
    if (auto manager = GameManager::Instance()) manager->ChangeToSuperBonus(HideHome(), ShowIngame());
}
void UIControl::PlayRace() {
    Line("PlayRace()");
    if (auto manager = GameManager::Instance()) manager->ChangeToRace(HideHome(), ShowIngame());
}
void UIControl::PlayBananaMode() {
    Line("PlayBananaMode()");
    if (auto manager = GameManager::Instance()) manager->ChangeToBanana(HideHome(), ShowIngame());
}
void UIControl::PlayRndMap() {
    Line("PlayRndMap()");
    if (auto manager = GameManager::Instance()) manager->ChangeToRNDMap(HideHome(), ShowIngame());
}

}  // namespace game
