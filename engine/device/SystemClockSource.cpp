/*
 * Answers from the system clock and, for the offset, from the C library's time zone rules.
 */
#include "engine/device/SystemClockSource.h"

#include <ctime>

namespace engine::device {

Ticks SystemClockSource::UtcNow() const {
    return FromSystemTime(std::chrono::system_clock::now());
}

int SystemClockSource::UtcOffsetMinutes(Ticks utc) const {
    std::time_t seconds = static_cast<std::time_t>((utc - kUnixEpochTicks) / kTicksPerSecond);
    std::tm local{};
    // A failed conversion counts as offset 0.
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    // tm_gmtoff is in seconds east of UTC: 7200 gives 120.
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace engine::device
