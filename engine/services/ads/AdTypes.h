#pragma once
// The values that the two sandbox ad services hand to the game: errors, the mediation service's ad
// info, the ad network's paid value in micros, rewards, requests, banner sizes and positions.
// None of the texts the services make up (error messages, response texts) holds a unit id, since
// the game writes them to its log.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine::services::ads {

enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner, Native };
// "interstitial", "rewarded", "appOpen", "banner", "native": the journal's names.
const char* FormatName(AdFormat format);

// Why a load, a showing or a consent request failed: the code, its name and a readable text.
struct AdError {
    int code = 0;
    std::string name;
    std::string message;
};

// What the mediation service reports with each of its ad events.
struct AdInfo {
    std::string unitId;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;  // the network that filled the ad
    std::string placement;    // as given to Show; "" when none
    double revenue = 0.0;     // US dollars for this one impression (eCPM / 1000)
};

// What the ad network reports with each paid impression: millionths of the currency unit.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

// An ad network request: keywords and the extras map (such as "collapsible" = "bottom").
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

enum class AdPosition { Top, Bottom };
const char* PositionName(AdPosition position);

// A banner's size in density-independent pixels.
struct AdSize {
    // Stands for the whole screen width in AnchoredAdaptive.
    static constexpr int kFullWidth = -1;

    int width = 320;
    int height = 50;
    bool adaptive = false;

    // The standard 320 x 50 banner.
    static AdSize Standard();
    // An anchored adaptive banner for portrait screens at `width` (kFullWidth: the screen's
    // width): its height grows with the width, from 50 to 90.
    static AdSize AnchoredAdaptive(int width);
};

// The screen width in density-independent pixels (160 dpi; a screen of unknown density counts
// one pixel as one such pixel).
int ScreenWidthDp();

}  // namespace engine::services::ads
