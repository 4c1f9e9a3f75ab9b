#pragma once
// Eases: how a tween's progress maps onto its value. Evaluate(e, 0) is exactly 0 and
// Evaluate(e, 1) exactly 1 for every ease, so a finished tween lands on its end value.
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
};

// The ease a tween gets when none is named.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1]; t outside is clamped. The back eases overshoot (1.70158).
float Evaluate(Ease ease, float t);

// Names as written in scene data ("OutQuad"); unknown names give nullopt.
const char* EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
