/*
 * Keeps one reachable advertising controller and records the calls made to it. Awake stores the
 * object in shared static state, and instance() reads it back for callers such as
 * UIControl::BtnPlay. The operations write a debug line and return, so the caller's flow goes
 * straight on. Apart from the instance, the only state is the flag for a loaded app-open ad, which
 * the registered property reads and writes.
 */
#include "game/services/AdsControl.h"

#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "game/core/EnumName.h"
#include "game/core/StaticState.h"

namespace game {

namespace {
// Held through StaticState rather than as a plain static member; Awake writes it and instance()
// reads it.
struct AdsState {
    engine::Ref<AdsControl> instance;
};
}  // namespace

void AdsControl::RegisterType() {
    using B = AddButton;
    // Each string repeats its enumerator's spelling exactly, "mainmenu_wworld_select" included,
    // because the names serve as keys. A new enumerator needs an entry here as well.
    engine::Registry::Enum<B>("AddButton", {{"mainmenu_Play", B::mainmenu_Play},
                                            {"mainmenu_Setting_on", B::mainmenu_Setting_on},
                                            {"mainmenu_Setting_off", B::mainmenu_Setting_off},
                                            {"mainmenu_Ball_on", B::mainmenu_Ball_on},
                                            {"mainmenu_World_on", B::mainmenu_World_on},
                                            {"mainmenu_Ball_off", B::mainmenu_Ball_off},
                                            {"mainmenu_World_off", B::mainmenu_World_off},
                                            {"mainmenu_Ball_select", B::mainmenu_Ball_select},
                                            {"mainmenu_wworld_select", B::mainmenu_wworld_select},
                                            {"gameplay_checkpoint", B::gameplay_checkpoint},
                                            {"gameplay_die", B::gameplay_die},
                                            {"gameplay_pause_on", B::gameplay_pause_on},
                                            {"gameplay_pause_off", B::gameplay_pause_off},
                                            {"gameplay_quit", B::gameplay_quit},
                                            {"gameplay_key_nothanks", B::gameplay_key_nothanks},
                                            {"gameplay_endgame_nothanks", B::gameplay_endgame_nothanks},
                                            {"gameplay_win", B::gameplay_win},
                                            {"gameplay_portal", B::gameplay_portal},
                                            {"exit_rndmap", B::exit_rndmap},
                                            {"openAds", B::openAds},
                                            {"openAds_on_startgame", B::openAds_on_startgame}});
    // The property is registered as a getter and setter pair, as openAdLoaded is private.
    // ShowForceAds is not in this table; C++ code calls it directly.
    engine::Registry::Register<AdsControl>("AdsControl")
        .Property("IsAdAvailableOpenAdAdmob", &AdsControl::IsAdAvailableOpenAdAdmob,
                  &AdsControl::SetIsAdAvailableOpenAdAdmob)
        .Method("Init", &AdsControl::Init)
        .Method("InitMaxSDK", &AdsControl::InitMaxSDK)
        .Method("CheckOnPause", &AdsControl::CheckOnPause)
        .Method("ShowOpenAdIfReadyOnStart", &AdsControl::ShowOpenAdIfReadyOnStart);
}

// Empty until an AdsControl has run Awake, so callers test the reference first.
engine::Ref<AdsControl> AdsControl::instance() {
    return StaticState<AdsState>().instance;
}

// The last object to wake wins: a second AdsControl replaces the first without a check.
void AdsControl::Awake() {
    StaticState<AdsState>().instance = engine::Ref<AdsControl>(this);
}

void AdsControl::Init() {
    engine::log::DebugText("AdsControl.Init()");
}
void AdsControl::InitMaxSDK() {
    engine::log::DebugText("AdsControl.InitMaxSDK()");
}
void AdsControl::CheckOnPause() {
    engine::log::DebugText("AdsControl.CheckOnPause()");
}
void AdsControl::ShowOpenAdIfReadyOnStart() {
    engine::log::DebugText("AdsControl.ShowOpenAdIfReadyOnStart()");
}
// Returns nothing, so a caller cannot tell from it whether an ad was shown.
void AdsControl::ShowForceAds(AddButton addButton) {
    engine::log::DebugText("AdsControl.ShowForceAds(" + EnumName(addButton) + ")");
}

}  // namespace game
