#pragma once
// AdRuntime: what the two sandbox ad services share: the sandbox in force, the journal of every
// call and event (`ads.jsonl`, also kept for the dump), the delivery of results on the main thread
// at the first frame at or after their due time, and the app's pause around a full-screen ad.
// Internal to the ad services.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/RunRecord.h"
#include "engine/services/ads/AdSandbox.h"
#include "engine/time/Clock.h"

namespace engine::services::ads {

class AdRuntime {
  public:
    static AdRuntime& Get();

    // Reads the sandbox named by the settings (relative to `dataDir`) and opens the journal. A bad
    // sandbox file is logged as an error naming it, and the built-in defaults serve.
    void Open(const std::string& dataDir);
    // Forgets every service state, pending result and record (runtime reset).
    void Reset();

    const AdSandbox& sandbox() const { return sandbox_; }

    // Appends a record (its members after "seq", "time" and "frame") to the journal.
    void Record(nlohmann::ordered_json body) { record_.Append(std::move(body)); }
    // This run's records, as the dump shows them.
    const nlohmann::ordered_json& records() const { return record_.records(); }

    // The real clock at which a result issued now with `extraMs` on top of the service latency
    // lands.
    Nanos DueIn(int extraMs) const;
    // Runs `fn` on the main thread at the first frame at or after `due` (real clock); dropped
    // after a reset.
    void At(Nanos due, std::function<void()> fn);

    // The steps of one full-screen showing, each run on the main thread when it is due.
    struct Showing {
        AdFormat format = AdFormat::Interstitial;
        std::function<void(const AdError&)> failed;
        std::function<void()> opened;
        std::function<void()> rewarded;  // empty for formats without a reward
        std::function<void()> closed;
    };
    // Plays a showing of `unit` from now: after the service latency it fails to display (its
    // outcome says so, or another full-screen ad is showing) or the app pauses and it opens; a
    // showing that opened ends `showMs` later with the reward (watched to the end), the app's
    // resume and the close.
    void Play(const UnitBehaviour& unit, Showing showing);
    bool fullScreenShowing() const { return showing_; }

    // The full-screen ad on screen, from its opening to its end (the windowed panel shows it).
    struct OpenAd {
        AdFormat format = AdFormat::Interstitial;
        Nanos closes = 0;     // real clock
        bool reward = false;  // a rewarded ad that grants its reward when it closes by itself
    };
    const std::optional<OpenAd>& openAd() const { return open_; }
    // The player closes the ad on screen (the panel's close button): it ends at once, without
    // the reward of an ad not watched to the end. Nothing when no ad is open.
    void CloseOpenAd();

  private:
    struct Ending {
        std::function<void()> rewarded, closed;
        bool done = false;
    };
    AdRuntime() : record_("Ads") {}
    void Finish(Ending& ending, bool reward);
    void PauseApp();
    void ResumeApp();

    AdSandbox sandbox_;
    RunRecord record_;
    uint64_t generation_ = 0;
    bool showing_ = false;
    bool paused_ = false;
    std::optional<OpenAd> open_;
    std::shared_ptr<Ending> ending_;  // of the open ad
};

// A record's head: {"service": service, "call": call} or {"service": service, "event": event}.
nlohmann::ordered_json CallRecord(const char* service, const char* call);
nlohmann::ordered_json EventRecord(const char* service, const char* event);

}  // namespace engine::services::ads
