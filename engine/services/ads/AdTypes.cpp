/*
 * Gives the names of formats and positions and works out banner sizes in density-independent
 * pixels; a full-width banner takes its width from ScreenWidthDp, which converts the screen's
 * pixels.
 */
#include "engine/services/ads/AdTypes.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Screen.h"

namespace engine::services::ads {

const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "appOpen";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Native:
            return "native";
    }
    return "?";
}

const char* PositionName(AdPosition position) {
    return position == AdPosition::Top ? "top" : "bottom";
}

AdSize AdSize::Standard() {
    return AdSize{};
}

AdSize AdSize::AnchoredAdaptive(int width) {
    AdSize size;
    // Negative widths other than kFullWidth count as 0, which gives the lowest height. 320 gives
    // 53; 600 gives 100, cut to 90.
    size.width = width == kFullWidth ? ScreenWidthDp() : std::max(width, 0);
    // A sixth of the width, kept between the standard banner's 50 and a phone's 90.
    size.height = std::clamp(static_cast<int>(std::lround(size.width / 6.0)), 50, 90);
    size.adaptive = true;
    return size;
}

int ScreenWidthDp() {
    float dpi = Screen::dpi();
    // Also true for a NaN, so the division is reached only with a positive density. 1080 pixels at
    // 480 dpi make 360.
    if (!(dpi > 0)) return Screen::width();
    return static_cast<int>(std::lround(Screen::width() * 160.0 / dpi));
}

}  // namespace engine::services::ads
