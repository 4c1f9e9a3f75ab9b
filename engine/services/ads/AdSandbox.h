#pragma once
// AdSandbox: what the two sandbox ad services do, read from the sandbox file named by the
// `ads.sandboxFile` setting (docs/settings.md gives the format with an example). Per service: whether
// and when initialisation completes, the consent geography, and per ad unit id whether loads fill
// (or the error they fail with), the eCPM, the load latency, how long a full-screen ad shows and how
// it ends, banner refreshes and expansions, and a native ad's texts and pictures. A unit that is not
// listed takes the service's "default" entry, and every member left out takes its built-in value.
//
// A malformed or mistyped file is an AdSandboxError naming the file and the member; units are named
// by their position in the file, never by their id (ids are account data and stay out of the log).
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/services/ads/AdTypes.h"

namespace engine::services::ads {

class AdSandboxError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How a full-screen showing ends: watched to the end (a rewarded ad grants its reward, then
// closes), closed early (no reward), or failing to display (nothing opens).
enum class ShowOutcome { Completed, ClosedEarly, Failed };
const char* OutcomeName(ShowOutcome outcome);

struct NativeTexture {
    std::string name;
    int width = 0;
    int height = 0;
};

struct NativeAssets {
    std::string headline = "Sandbox ad";
    std::string body = "An advertisement of the ad sandbox.";
    std::string callToAction = "OPEN";
    std::string advertiser = "Sandbox";
    std::vector<NativeTexture> images{{"sandbox_native_image", 1200, 628}};
    std::optional<NativeTexture> icon = NativeTexture{"sandbox_native_icon", 128, 128};
    std::optional<NativeTexture> adChoices = NativeTexture{"sandbox_native_adchoices", 40, 20};
};

struct UnitBehaviour {
    bool fill = true;
    AdError loadError{3, "NoFill", "No ad to show."};
    double ecpm = 1.0;  // US dollars per thousand impressions
    std::string currency = "USD";
    std::string networkName = "Sandbox";
    int loadLatencyMs = 0;
    int showMs = 5000;
    ShowOutcome outcome = ShowOutcome::Completed;
    AdError showError{5, "DisplayFailed", "The ad failed to display."};
    Reward reward{"coins", 1.0};
    int refreshMs = 0;         // banners: a new load this long after each load ends (0: none)
    int expandAfterMs = -1;    // banners: expanded this long after each load (-1: never)
    int collapseAfterMs = -1;  // banners: collapsed this long after expanding (-1: never)
    NativeAssets native;
};

enum class ConsentGeography { Unknown, Gdpr, Other };
const char* GeographyName(ConsentGeography geography);

struct ServiceSandbox {
    bool initializes = true;  // false: initialisation never completes
    int initLatencyMs = 0;
    ConsentGeography consentGeography = ConsentGeography::Other;
    UnitBehaviour defaults;
    std::map<std::string, UnitBehaviour> units;

    const UnitBehaviour& For(const std::string& unitId) const;
};

struct AdSandbox {
    ServiceSandbox network;
    ServiceSandbox mediation;

    // Reads the file; throws AdSandboxError when it cannot be read, is malformed or mistyped.
    static AdSandbox Load(const std::string& path);
    // Reads JSON text; `origin` names the source in messages.
    static AdSandbox Parse(const std::string& text, const std::string& origin);
};

}  // namespace engine::services::ads
