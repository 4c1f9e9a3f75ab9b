#pragma once
// AdsControl: the advertising controller, reached through its class-level instance (set when its
// object is created). The ad services arrive later; until then each operation writes one debug
// line "AdsControl.Op(args)", and an offer returns at once without an ad.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class AdsControl : public engine::Behaviour {
  public:
    // Interstitial and app-open placements; the member names key the remote placement table.
    enum class AddButton {
        mainmenu_Play = 0,
        mainmenu_Setting_on = 1,
        mainmenu_Setting_off = 2,
        mainmenu_Ball_on = 3,
        mainmenu_World_on = 4,
        mainmenu_Ball_off = 5,
        mainmenu_World_off = 6,
        mainmenu_Ball_select = 7,
        mainmenu_wworld_select = 8,
        gameplay_checkpoint = 9,
        gameplay_die = 10,
        gameplay_pause_on = 11,
        gameplay_pause_off = 12,
        gameplay_quit = 13,
        gameplay_key_nothanks = 14,
        gameplay_endgame_nothanks = 15,
        gameplay_win = 16,
        gameplay_portal = 17,
        exit_rndmap = 18,
        openAds = 19,
        openAds_on_startgame = 20,
    };

    static void RegisterType();
    static engine::Ref<AdsControl> instance();

    void Awake() override;

    void Init();
    void InitMaxSDK();
    void CheckOnPause();
    // Whether the ad network holds a loaded app-open ad. Until the ad services arrive nothing
    // loads one, so it is false unless a test sets it.
    bool IsAdAvailableOpenAdAdmob() const { return openAdLoaded; }
    void SetIsAdAvailableOpenAdAdmob(bool loaded) { openAdLoaded = loaded; }
    void ShowOpenAdIfReadyOnStart();
    void ShowForceAds(AddButton addButton);

  private:
    bool openAdLoaded = false;
};

}  // namespace game
