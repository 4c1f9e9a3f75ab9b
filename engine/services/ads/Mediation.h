#pragma once
// Mediation: the sandbox of the ad mediation service. It initialises with an SDK key and reports
// its configuration (with the consent geography) through an event; it loads one ad per unit id of
// each full-screen format (interstitial, rewarded, app-open) and keeps banners by unit id; it
// shows the consent flow for existing users. What each unit does comes from the ad sandbox.
//
// Every event reaches the game on the main thread, at the start of the first frame at or after
// the call's time plus `ads.latencyMs` (plus the unit's load latency for loads, the showing's time
// for its end). Calls and events are journalled in `ads.jsonl`; keys and unit ids are never logged.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Event.h"
#include "engine/services/ads/AdSandbox.h"
#include "engine/services/ads/AdTypes.h"

namespace engine::services::ads {

struct SdkConfiguration {
    bool initialized = false;
    ConsentGeography consentGeography = ConsentGeography::Unknown;
};

// One full-screen format: per unit id a load, a ready test, a showing and their events.
class MediationFullScreen {
  public:
    explicit MediationFullScreen(AdFormat format) : format_(format) {}

    Event<const std::string&, const AdInfo&> loaded;
    Event<const std::string&, const AdError&> loadFailed;
    Event<const std::string&, const AdInfo&> displayed;
    Event<const std::string&, const AdError&, const AdInfo&> displayFailed;
    Event<const std::string&, const AdInfo&> hidden;
    Event<const std::string&, const AdInfo&> clicked;
    Event<const std::string&, const AdInfo&> revenuePaid;
    // Rewarded ads only: raised before `hidden` when the ad was watched to the end.
    Event<const std::string&, const Reward&, const AdInfo&> receivedReward;

    // Loads an ad for the unit; a load while one is under way is ignored.
    void Load(const std::string& unitId);
    // A loaded ad of the unit that has not been shown.
    bool IsReady(const std::string& unitId) const;
    // Shows the unit's ad (used up at once); without one ready it fails to display.
    void Show(const std::string& unitId, const std::string& placement = "",
              const std::string& customData = "");

    void Reset();

  private:
    struct Unit {
        bool loading = false;
        bool ready = false;
        AdInfo info;
    };
    AdInfo InfoFor(const std::string& unitId) const;
    AdFormat format_;
    std::map<std::string, Unit> units_;
};

// The mediation banners, by unit id: created (loading at once), shown or hidden, destroyed. The
// service loads them itself: the first load when created, then one each `refreshMs` when set.
class MediationBanners {
  public:
    Event<const std::string&, const AdInfo&> loaded;
    Event<const std::string&, const AdError&> loadFailed;
    Event<const std::string&, const AdInfo&> clicked;
    Event<const std::string&, const AdInfo&> revenuePaid;
    Event<const std::string&, const AdInfo&> expanded;
    Event<const std::string&, const AdInfo&> collapsed;

    // Creates (or re-creates) the unit's banner, shown, and starts its first load.
    void Create(const std::string& unitId, AdPosition position);
    // An extra of the banner's requests, such as "adaptive_banner" = "true" (adaptive height).
    void SetExtraParameter(const std::string& unitId, const std::string& key, const std::string& value);
    void Show(const std::string& unitId);
    void Hide(const std::string& unitId);
    void Destroy(const std::string& unitId);

    bool Exists(const std::string& unitId) const;
    bool IsShown(const std::string& unitId) const;
    // The positions of the banners on screen (shown and filled), for the windowed frontend.
    std::vector<AdPosition> Visible() const;
    // The banner's extras as set.
    std::map<std::string, std::string> Extras(const std::string& unitId) const;

    void Reset();

  private:
    struct Banner {
        uint64_t serial = 0;
        AdPosition position = AdPosition::Bottom;
        std::map<std::string, std::string> extras;
        bool shown = true;
        bool hasAd = false;
        bool impressed = false;
        bool expanded = false;
        AdInfo info;
    };
    void StartLoad(const std::string& unitId, uint64_t serial);
    void Impress(const std::string& unitId);
    Banner* Find(const std::string& unitId, uint64_t serial);
    std::map<std::string, Banner> banners_;
    uint64_t nextSerial_ = 1;
};

class Mediation {
  public:
    // Raised once initialisation completes, with the configuration.
    static Event<const SdkConfiguration&>& sdkInitialized();

    static void SetSdkKey(const std::string& key);
    // Initialises with the key set; without a key, or when the sandbox says so, it never completes.
    // Initialising again does nothing.
    static void Initialize();
    static bool isInitialized();
    static SdkConfiguration configuration();

    // The consent flow for an existing user: shown when the user's geography is the GDPR region;
    // `done` gets no error, or the error when the service is not initialised.
    static void ShowConsentFlowForExistingUser(ActionOf<const std::optional<AdError>&> done);

    static MediationFullScreen& interstitial();
    static MediationFullScreen& rewarded();
    static MediationFullScreen& appOpen();
    static MediationBanners& banners();

    // Forgets every state and subscription (runtime reset).
    static void Reset();
};

}  // namespace engine::services::ads
