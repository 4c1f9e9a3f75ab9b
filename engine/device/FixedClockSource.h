#pragma once
// A clock for tests: a settable UTC instant and a fixed UTC offset. It moves only when told to.
// Thread-safe (values are atomics), so services on worker threads may read it.
#include <atomic>

#include "engine/device/ClockSource.h"

namespace engine::device {

class FixedClockSource final : public ClockSource {
  public:
    explicit FixedClockSource(Ticks utc = 0, int utcOffsetMinutes = 0)
        : utc_(utc), offset_(utcOffsetMinutes) {}

    Ticks UtcNow() const override { return utc_.load(); }
    int UtcOffsetMinutes(Ticks) const override { return offset_.load(); }

    void SetUtc(Ticks utc) { utc_.store(utc); }
    // Sets the UTC instant so that local time reads `local` at the current offset.
    void SetLocal(Ticks local) { utc_.store(local - static_cast<Ticks>(offset_.load()) * kTicksPerMinute); }
    void SetUtcOffsetMinutes(int minutes) { offset_.store(minutes); }
    void Advance(Ticks delta) { utc_.fetch_add(delta); }

  private:
    std::atomic<Ticks> utc_;
    std::atomic<int> offset_;
};

}  // namespace engine::device
