#pragma once
// Calendar arithmetic on tick counts: 100 ns ticks since 0001-01-01 00:00 in the proleptic
// Gregorian calendar. All of it is exact int64 arithmetic (tick counts near 6.4e17 have more
// digits than a double keeps). The valid range is years 1 to 9999: ticks 0 .. kMaxTicks.
#include <chrono>
#include <cstdint>
#include <optional>

namespace engine::device {

using Ticks = std::int64_t;

inline constexpr Ticks kTicksPerMillisecond = 10'000;
inline constexpr Ticks kTicksPerSecond = 10'000'000;
inline constexpr Ticks kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr Ticks kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr Ticks kTicksPerDay = 24 * kTicksPerHour;      // 864'000'000'000
inline constexpr Ticks kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
// 1970-01-01 00:00, the Unix epoch.
inline constexpr Ticks kUnixEpochTicks = 621'355'968'000'000'000;

struct CivilTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..days in the month
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    bool operator==(const CivilTime&) const = default;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12
bool IsValid(const CivilTime& civil);

// Ticks of a civil time; nullopt when a field is out of range (month 13, 30 February, hour 24 ...).
std::optional<Ticks> TryToTicks(const CivilTime& civil);
// As TryToTicks; throws std::out_of_range naming the bad date.
Ticks ToTicks(const CivilTime& civil);
inline Ticks ToTicks(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    return ToTicks(CivilTime{year, month, day, hour, minute, second, ms});
}
// The civil time of a tick count (sub-millisecond ticks are dropped); ticks outside 0 .. kMaxTicks
// throw std::out_of_range.
CivilTime ToCivil(Ticks ticks);

// Midnight of the day holding `ticks`.
Ticks DateOf(Ticks ticks);
// 0 = Sunday ... 6 = Saturday.
int DayOfWeek(Ticks ticks);
// Calendar days from the date of `from` to the date of `to` (times of day are ignored), negative
// when `to` is earlier: DaysBetween(31 Dec 23:00, 1 Jan 01:00) is 1.
std::int64_t DaysBetween(Ticks from, Ticks to);

// Offsets; the double forms are rounded to the nearest millisecond (halves away from zero), as
// saved-data code expects of them. A result outside 0 .. kMaxTicks throws std::out_of_range.
Ticks AddTicks(Ticks ticks, std::int64_t delta);
Ticks AddDays(Ticks ticks, double days);
Ticks AddHours(Ticks ticks, double hours);
Ticks AddMinutes(Ticks ticks, double minutes);
Ticks AddSeconds(Ticks ticks, double seconds);
Ticks AddMilliseconds(Ticks ticks, double milliseconds);

// Milliseconds since the Unix epoch of a local tick count at a UTC offset (local = UTC + offset),
// floored to the millisecond, and the same instant as a system clock time point.
std::int64_t ToUnixMilliseconds(Ticks localTicks, int utcOffsetMinutes);
std::chrono::system_clock::time_point ToSystemTime(Ticks localTicks, int utcOffsetMinutes);
// Ticks of a UTC instant given as a system clock time point (floored to the tick).
Ticks FromSystemTime(std::chrono::system_clock::time_point utc);

}  // namespace engine::device
