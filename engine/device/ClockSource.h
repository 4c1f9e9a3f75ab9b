#pragma once
// Where the local wall clock comes from: the current UTC instant and the time zone's offset.
#include "engine/device/CivilTime.h"

namespace engine::device {

class ClockSource {
  public:
    virtual ~ClockSource() = default;
    // Ticks of the current UTC instant.
    virtual Ticks UtcNow() const = 0;
    // Minutes that local time is ahead of UTC at the UTC instant `utc` (may change with summer time).
    virtual int UtcOffsetMinutes(Ticks utc) const = 0;
};

}  // namespace engine::device
