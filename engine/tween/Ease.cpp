/*
 * Maps linear progress to eased progress and converts eases to and from their names. Evaluate
 * settles both ends before the switch, so the formulas see only values strictly between 0 and 1
 * and their rounding cannot disturb the exact end values. The two name functions share one table
 * indexed by the enum's value.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// The order must match the Ease enum, since both lookups cast between index and enumerator; a new
// ease needs an entry here at the same place.
constexpr std::array<const char*, 13> kNames = {
    "Linear", "InQuad",  "OutQuad",   "InOutQuad", "InCubic", "OutCubic",  "InOutCubic",
    "InSine", "OutSine", "InOutSine", "InBack",    "OutBack", "InOutBack",
};
}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // NaN lands on the start too
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: {
            // Two mirrored halves meet at 0.5: t = 0.25 gives 0.125, and t = 0.75 gives u = 0.5
            // and so 0.875.
            if (t < 0.5f) return 2.0f * t * t;
            float u = -2.0f * t + 2.0f;
            return 1.0f - u * u / 2.0f;
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u / 2.0f;
        }
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InBack:
            // The square term wins early on, so the value first dips below 0: t = 0.5 gives about
            // -0.088.
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                float u = 2.0f * t;
                return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
            }
            float u = 2.0f * t - 2.0f;
            return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
        }
    }
    return t;
}

// A value outside the table, negative ones included after the cast, gives "Linear".
const char* EaseName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : "Linear";
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace engine
