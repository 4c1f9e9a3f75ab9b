#pragma once
// AdNetwork: the sandbox of the ad network service and its full-screen ads. The service
// initialises with a completion action; an interstitial, rewarded or app-open ad is loaded by unit
// id with a request and handed to the load's action (or the error), then shown once. Each loaded
// ad raises its own events: paid (micros and currency), impression, click, full-screen content
// opened, closed or failed. Banner views and native ads are in BannerView.h and NativeAd.h.
//
// Every result reaches the game on the main thread, at the start of the first frame at or after
// the call's time plus `ads.latencyMs` (plus the unit's load latency, or the showing's time for
// its end). A destroyed ad, or one the game no longer holds, raises nothing more.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Event.h"
#include "engine/services/ads/AdSandbox.h"
#include "engine/services/ads/AdTypes.h"

namespace engine::services::ads {

struct InitializationStatus {
    bool complete = true;
};

class AdNetwork {
  public:
    // Whether ad events are raised on the main thread; recorded only, since the sandbox always
    // raises them there (game code runs there only).
    static void SetEventsOnMainThread(bool on);
    // Initialises; `done` runs once it completes (never, when the sandbox says so). Initialising
    // again completes again.
    static void Initialize(ActionOf<const InitializationStatus&> done);
    static bool isInitialized();

    // Forgets the service's state (runtime reset).
    static void Reset();
};

// A loaded full-screen ad of the ad network: shown at most once.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    virtual ~FullScreenAd() = default;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    // The load's response, for the debug log (it names no unit).
    const std::string& responseInfo() const { return response_; }
    // Loaded, not shown yet and not destroyed.
    bool CanShowAd() const { return !shown_ && !destroyed_; }
    void Destroy();
    bool destroyed() const { return destroyed_; }

    Event<const AdValue&> paid;
    Event<> impressionRecorded;
    Event<> clicked;
    Event<> fullScreenContentOpened;
    Event<> fullScreenContentClosed;
    Event<const AdError&> fullScreenContentFailed;

  protected:
    FullScreenAd(AdFormat format, std::string unitId, std::string response)
        : format_(format), unitId_(std::move(unitId)), response_(std::move(response)) {}
    // Shows the ad; a rewarded ad watched to the end calls `onReward` before it closes.
    void Present(ActionOf<const Reward&> onReward);
    // Loads an ad of `format` and hands it (or the error) to `done`.
    template <class T>
    static void LoadAs(AdFormat format, const std::string& unitId, const AdRequest& request,
                       ActionOf<std::shared_ptr<T>, std::optional<AdError>> done);

  private:
    AdFormat format_;
    std::string unitId_;
    std::string response_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class InterstitialAd : public FullScreenAd {
  public:
    using Loaded = ActionOf<std::shared_ptr<InterstitialAd>, std::optional<AdError>>;
    // `done` gets the ad, or no ad and the error.
    static void Load(const std::string& unitId, const AdRequest& request, Loaded done);
    void Show();

    InterstitialAd(std::string unitId, std::string response)
        : FullScreenAd(AdFormat::Interstitial, std::move(unitId), std::move(response)) {}
};

class RewardedAd : public FullScreenAd {
  public:
    using Loaded = ActionOf<std::shared_ptr<RewardedAd>, std::optional<AdError>>;
    static void Load(const std::string& unitId, const AdRequest& request, Loaded done);
    // `onReward` runs when the reward is granted, while the ad is still open.
    void Show(ActionOf<const Reward&> onReward);

    RewardedAd(std::string unitId, std::string response)
        : FullScreenAd(AdFormat::Rewarded, std::move(unitId), std::move(response)) {}
};

class AppOpenAd : public FullScreenAd {
  public:
    using Loaded = ActionOf<std::shared_ptr<AppOpenAd>, std::optional<AdError>>;
    static void Load(const std::string& unitId, const AdRequest& request, Loaded done);
    void Show();

    AppOpenAd(std::string unitId, std::string response)
        : FullScreenAd(AdFormat::AppOpen, std::move(unitId), std::move(response)) {}
};

}  // namespace engine::services::ads
