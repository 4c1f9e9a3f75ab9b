#pragma once
// The device's real clock and time zone (system clock, localtime_r).
#include "engine/device/ClockSource.h"

namespace engine::device {

class SystemClockSource final : public ClockSource {
  public:
    Ticks UtcNow() const override;
    int UtcOffsetMinutes(Ticks utc) const override;
};

}  // namespace engine::device
