/*
 * Converts between calendar fields and a count of ticks since 0001-01-01, and does date arithmetic
 * on that count. Fields pass through a day number, computed by a pair of helpers that are each
 * other's inverse, with the time of day added as a remainder. The Add functions share one range
 * check, which throws when a result leaves years 1 to 9999. Conversions to Unix and system time
 * take local ticks with an offset in minutes, while the one from system time yields UTC ticks.
 */
#include "engine/device/CivilTime.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine::device {

namespace {
// Days from 0001-01-01 to year-month-day (proleptic Gregorian). Counting years from March makes
// the leap day the last day of its year, so every month before it has a fixed offset.
std::int64_t DaysFromCivil(int year, int month, int day) {
    // January and February count as months 10 and 11 of the previous March-based year.
    std::int64_t y = year - (month <= 2 ? 1 : 0);
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yearOfEra = y - era * 400;                           // 0..399
    std::int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;    // March = 0
    // Five months from March span 153 days, and the rounding reproduces the 31/30 pattern: April
    // gives (153 + 2) / 5 = 31. For 0001-01-01 this yields 306, which the final subtraction brings
    // to 0.
    std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;  // 0..365
    std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 0000-03-01 is day 0 of era 0; 0001-01-01 is 306 days later.
    return era * 146097 + dayOfEra - 306;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    std::int64_t z = days + 306;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t dayOfEra = z - era * 146097;  // 0..146096
    // Removes the leap days before dividing by 365. The last term matters on an era's final day:
    // 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // 0..399
    std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month offset above: day 30 gives 152 / 153 = 0, March, and day 31 gives 157 /
    // 153 = 1, April.
    std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

// Division in C++ truncates toward zero; this rounds down, so -1 over 10 is -1 and moments before
// a starting point fall in the preceding unit.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

Ticks Checked(Ticks result, const char* what) {
    if (result < 0 || result > kMaxTicks) {
        throw std::out_of_range(std::string(what) + ": the result lies outside the years 1 to 9999");
    }
    return result;
}

// Rounds to whole milliseconds, halves away from zero: 1.5 becomes 2 and -1.5 becomes -2. The
// negated comparison also catches NaN, and passing -1 to Checked forces the throw before the cast
// to integer.
Ticks AddScaled(Ticks ticks, double value, double millisecondsPerUnit, const char* what) {
    double ms = value * millisecondsPerUnit;
    ms = ms < 0 ? -std::floor(-ms + 0.5) : std::floor(ms + 0.5);
    // Beyond the whole calendar's span in milliseconds the result cannot be valid.
    if (!(std::fabs(ms) <= static_cast<double>(kMaxTicks / kTicksPerMillisecond) + 1.0))
        return Checked(-1, what);
    return Checked(ticks + static_cast<std::int64_t>(ms) * kTicksPerMillisecond, what);
}
}  // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returns 0 for a month outside the table, so no day number can fit it.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValid(const CivilTime& c) {
    return c.year >= 1 && c.year <= 9999 && c.month >= 1 && c.month <= 12 && c.day >= 1 &&
           c.day <= DaysInMonth(c.year, c.month) && c.hour >= 0 && c.hour < 24 && c.minute >= 0 &&
           c.minute < 60 && c.second >= 0 && c.second < 60 && c.millisecond >= 0 && c.millisecond < 1000;
}

std::optional<Ticks> TryToTicks(const CivilTime& c) {
    // Must precede the day computation, which does not check its input: February 31 of a common
    // year would silently become March 3.
    if (!IsValid(c)) return std::nullopt;
    return DaysFromCivil(c.year, c.month, c.day) * kTicksPerDay + c.hour * kTicksPerHour +
           c.minute * kTicksPerMinute + c.second * kTicksPerSecond + c.millisecond * kTicksPerMillisecond;
}

Ticks ToTicks(const CivilTime& c) {
    auto ticks = TryToTicks(c);
    if (!ticks) {
        throw std::out_of_range("not a valid date and time: " + std::to_string(c.year) + "-" +
                                std::to_string(c.month) + "-" + std::to_string(c.day) + " " +
                                std::to_string(c.hour) + ":" + std::to_string(c.minute) + ":" +
                                std::to_string(c.second) + "." + std::to_string(c.millisecond));
    }
    return *ticks;
}

CivilTime ToCivil(Ticks ticks) {
    if (ticks < 0 || ticks > kMaxTicks) {
        throw std::out_of_range("tick count outside the years 1 to 9999: " + std::to_string(ticks));
    }
    CivilTime c;
    CivilFromDays(ticks / kTicksPerDay, c.year, c.month, c.day);
    // What is left below a millisecond is dropped, so converting back can give a slightly smaller
    // count.
    Ticks rest = ticks % kTicksPerDay;
    c.hour = static_cast<int>(rest / kTicksPerHour);
    c.minute = static_cast<int>(rest / kTicksPerMinute % 60);
    c.second = static_cast<int>(rest / kTicksPerSecond % 60);
    c.millisecond = static_cast<int>(rest / kTicksPerMillisecond % 1000);
    return c;
}

Ticks DateOf(Ticks ticks) {
    return FloorDiv(ticks, kTicksPerDay) * kTicksPerDay;
}

// Sunday is 0: day 0 gives (0 + 7 + 1) % 7 = 1, Monday. Adding 7 keeps negative days in range, so
// day -1 gives 0.
int DayOfWeek(Ticks ticks) {
    // 0001-01-01 was a Monday.
    return static_cast<int>((FloorDiv(ticks, kTicksPerDay) % 7 + 7 + 1) % 7);
}

// Counts midnights crossed, not full days: 23:59 to 00:01 the next day is 1, and the reverse is
// -1.
std::int64_t DaysBetween(Ticks from, Ticks to) {
    return FloorDiv(to, kTicksPerDay) - FloorDiv(from, kTicksPerDay);
}

Ticks AddTicks(Ticks ticks, std::int64_t delta) {
    // Compares against the limits before adding, so a large positive delta is rejected without
    // overflowing the sum.
    if ((delta > 0 && ticks > kMaxTicks - delta) || (delta < 0 && ticks < -delta))
        return Checked(-1, "AddTicks");
    return Checked(ticks + delta, "AddTicks");
}

Ticks AddDays(Ticks ticks, double days) {
    return AddScaled(ticks, days, 86'400'000.0, "AddDays");
}
Ticks AddHours(Ticks ticks, double hours) {
    return AddScaled(ticks, hours, 3'600'000.0, "AddHours");
}
Ticks AddMinutes(Ticks ticks, double minutes) {
    return AddScaled(ticks, minutes, 60'000.0, "AddMinutes");
}
Ticks AddSeconds(Ticks ticks, double seconds) {
    return AddScaled(ticks, seconds, 1'000.0, "AddSeconds");
}
Ticks AddMilliseconds(Ticks ticks, double ms) {
    return AddScaled(ticks, ms, 1.0, "AddMilliseconds");
}

std::int64_t ToUnixMilliseconds(Ticks localTicks, int utcOffsetMinutes) {
    // Offsets east of UTC are positive: local 12:00 at +120 is 10:00 UTC.
    Ticks utc = localTicks - static_cast<Ticks>(utcOffsetMinutes) * kTicksPerMinute;
    return FloorDiv(utc - kUnixEpochTicks, kTicksPerMillisecond);
}

// Goes through whole milliseconds, so finer ticks are lost.
std::chrono::system_clock::time_point ToSystemTime(Ticks localTicks, int utcOffsetMinutes) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::milliseconds(ToUnixMilliseconds(localTicks, utcOffsetMinutes))));
}

Ticks FromSystemTime(std::chrono::system_clock::time_point utc) {
    using TickDuration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // Floors to 100 ns ticks, so times before 1970 round to the earlier tick.
    return kUnixEpochTicks + std::chrono::floor<TickDuration>(utc.time_since_epoch()).count();
}

}  // namespace engine::device
