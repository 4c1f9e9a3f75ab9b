#pragma once
// The device's local wall clock, as saved records and day changes read it: 64-bit tick counts
// (100 ns since 0001-01-01 00:00 local time). The source is injectable: by default the system
// clock and time zone; tests install a FixedClockSource and restore the default after.
#include <chrono>
#include <memory>

#include "engine/device/ClockSource.h"

namespace engine::device {

class LocalClock {
  public:
    // Local time now.
    static Ticks Now();
    // UTC now.
    static Ticks UtcNow();
    // Today's local date at midnight.
    static Ticks Today();
    // The current offset of local time from UTC, in minutes.
    static int UtcOffsetMinutes();

    // The UTC instant of a local time in the installed time zone (where summer time repeats an
    // hour, the earlier instant; where it skips one, the offset from before the change).
    static Ticks LocalToUtc(Ticks local);
    static Ticks UtcToLocal(Ticks utc);
    // A local "fire time" as the instant to hand to a scheduler, to the millisecond.
    static std::int64_t ToUnixMilliseconds(Ticks local);
    static std::chrono::system_clock::time_point ToSystemTime(Ticks local);

    // Installs a source (null restores the system clock). Thread-safe.
    static void Install(std::shared_ptr<ClockSource> source);
    static void UseSystemClock();
    static std::shared_ptr<ClockSource> Source();

    // Installs a source for a scope and restores the previous one.
    class Scope {
      public:
        explicit Scope(std::shared_ptr<ClockSource> source);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        std::shared_ptr<ClockSource> previous_;
    };
};

}  // namespace engine::device
