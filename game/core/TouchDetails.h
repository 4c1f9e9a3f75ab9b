#pragma once
// TouchDetails: one touch sample of the touch handler: where and when it was taken, where and
// when its touch began, and its phase.
#include "engine/math/Types.h"
#include "game/core/Utils.h"

namespace game {

class TouchDetails {
  public:
    TouchDetails(engine::math::Vec2 point_, float time_, engine::math::Vec2 startPoint_, float startTime_,
                 Vesmaro::Utils::TouchState phase_)
        : point(point_), time(time_), startPoint(startPoint_), startTime(startTime_), phase(phase_) {}

    engine::math::Vec2 point{0.0f};
    float time = 0.0f;
    engine::math::Vec2 startPoint{0.0f};
    float startTime = 0.0f;
    Vesmaro::Utils::TouchState phase = Vesmaro::Utils::TouchState::touchNone;
};

}  // namespace game
