/*
 * Checks calendar arithmetic on 64-bit tick counts and the clock that supplies the current time. A
 * tick is 100 ns, counted from 0001-01-01, and CivilTime is the broken-down form with millisecond
 * precision. LocalClock reads UTC and the zone offset from an installed source and derives local
 * time from them. The clock tests either install a FixedClockSource for the length of a scope or
 * select the system clock, because the source is shared state.
 */
#include "engine/device/LocalClock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>

#include "engine/device/FixedClockSource.h"
#include "engine/device/NumberFormat.h"

using namespace engine::device;

TEST(CivilTime, KnownDatesHaveTheirTickCounts) {
    EXPECT_EQ(ToTicks(1, 1, 1), 0);
    // 2026-12-27: 2025 whole years of 365 days plus 491 leap days, then 360 days into 2026.
    const Ticks expected = (2025LL * 365 + 491 + 360) * 864'000'000'000LL;
    // The 491 leap days are the 506 multiples of 4 up to 2025, less 20 centuries, plus the 5
    // centuries divisible by 400.
    EXPECT_EQ(expected, 639'339'264'000'000'000LL);
    EXPECT_EQ(ToTicks(2026, 12, 27), expected);
    EXPECT_EQ(ToTicks(1970, 1, 1), kUnixEpochTicks);
    // The last millisecond of 9999 begins 9,999 ticks before the maximum, so the largest tick
    // count is the final tick of that year.
    EXPECT_EQ(ToTicks(9999, 12, 31, 23, 59, 59, 999) + kTicksPerMillisecond - 1, kMaxTicks);
    EXPECT_EQ(ToTicks(2000, 1, 1, 12, 30, 15, 250) - ToTicks(2000, 1, 1),
              12 * kTicksPerHour + 30 * kTicksPerMinute + 15 * kTicksPerSecond + 250 * kTicksPerMillisecond);
    EXPECT_EQ(DayOfWeek(ToTicks(2026, 12, 27)), 0);  // a Sunday
    EXPECT_EQ(DayOfWeek(0), 1);                      // 0001-01-01 was a Monday
}

TEST(CivilTime, ConversionsRoundTripExactlyNearPresentDayTickCounts) {
    // Present-day counts lie beyond 2^53, where a double can no longer hold each integer: near
    // 6.4e17 neighbouring doubles are 128 ticks apart. A detour through floating point would show
    // up here as a changed count.
    const Ticks samples[] = {0,
                             639'339'264'000'000'000LL,
                             639'339'264'012'345'678LL,
                             638'400'000'000'000'000LL,
                             kMaxTicks,
                             ToTicks(2024, 2, 29, 23, 59, 59, 999)};
    for (Ticks t : samples) {
        CivilTime c = ToCivil(t);
        // CivilTime stops at milliseconds, so the way back loses the remainder. For the third
        // sample, 12,345,678 ticks past midnight become 1 s 234 ms and 5,678 ticks are dropped.
        EXPECT_EQ(ToTicks(c), t - t % kTicksPerMillisecond) << t;
        // Through the text of a saved record and back, never through a double.
        EXPECT_EQ(ParseInt64(FormatInteger(t)), t);
    }
    EXPECT_EQ(ToCivil(639'339'264'012'345'678LL), (CivilTime{2026, 12, 27, 0, 0, 1, 234}));
    // Every day of a 400-year cycle maps back onto itself.
    Ticks start = ToTicks(1600, 1, 1);
    // 146,097 is 400 * 365 + 97 leap days, after which the Gregorian calendar repeats. ASSERT ends
    // the loop at the first bad day instead of reporting thousands.
    for (std::int64_t day = 0; day < 146097; ++day) {
        Ticks t = start + day * kTicksPerDay;
        ASSERT_EQ(ToTicks(ToCivil(t)), t) << day;
    }
}

TEST(CivilTime, InvalidDatesAreRefused) {
    // TryToTicks answers with an empty optional, while ToTicks below throws for the same kind of
    // input. 1900 is divisible by 100 but not by 400, so it has no 29 February.
    EXPECT_FALSE(TryToTicks({1900, 2, 29}).has_value());
    EXPECT_TRUE(TryToTicks({2000, 2, 29}).has_value());
    EXPECT_FALSE(TryToTicks({2023, 13, 1}).has_value());
    EXPECT_FALSE(TryToTicks({2023, 4, 31}).has_value());
    // Hours end at 23; 24 is not taken as midnight of the next day.
    EXPECT_FALSE(TryToTicks({2023, 1, 1, 24}).has_value());
    EXPECT_FALSE(TryToTicks({0, 1, 1}).has_value());
    EXPECT_THROW(ToTicks(2023, 2, 30), std::out_of_range);
    EXPECT_THROW(ToCivil(-1), std::out_of_range);
    // Arithmetic that leaves the range 0 to kMaxTicks throws at either end; it neither wraps nor
    // clamps.
    EXPECT_THROW(AddDays(kMaxTicks, 1), std::out_of_range);
    EXPECT_THROW(AddSeconds(0, -1), std::out_of_range);
}

TEST(CivilTime, DaysBetweenCountsCalendarDaysAcrossBoundaries) {
    struct Case {
        Ticks from, to;
        std::int64_t days;
    };
    const Case cases[] = {
        {ToTicks(2024, 2, 28), ToTicks(2024, 3, 1), 2},  // leap year
        {ToTicks(2023, 2, 28), ToTicks(2023, 3, 1), 1},
        {ToTicks(2100, 2, 28), ToTicks(2100, 3, 1), 1},  // a century is not a leap year
        {ToTicks(2000, 2, 28), ToTicks(2000, 3, 1), 2},  // unless divisible by 400
        {ToTicks(2026, 1, 31), ToTicks(2026, 2, 1), 1},
        {ToTicks(2025, 12, 31, 23, 59), ToTicks(2026, 1, 1, 0, 1), 1},  // two minutes, one day
        {ToTicks(2026, 1, 1, 0, 1), ToTicks(2026, 1, 1, 23, 59), 0},
        {ToTicks(2024, 1, 1), ToTicks(2025, 1, 1), 366},
        {ToTicks(2025, 1, 1), ToTicks(2024, 12, 31), -1},
    };
    // Only the dates count and the time of day is ignored, so the result is not the elapsed time
    // divided by 24 hours. It turns negative when the second date is the earlier one.
    for (const Case& c : cases) EXPECT_EQ(DaysBetween(c.from, c.to), c.days) << c.from << " -> " << c.to;
}

TEST(CivilTime, AddingTimeIsExactAndRoundsToTheMillisecond) {
    Ticks t = ToTicks(2024, 2, 28, 12);
    EXPECT_EQ(AddDays(t, 1), ToTicks(2024, 2, 29, 12));
    // Noon on the 28th plus 36 hours is midnight on 1 March, because 2024 has a 29 February in
    // between.
    EXPECT_EQ(AddDays(t, 1.5), ToTicks(2024, 3, 1));
    // 28 February is day 59 of the year, so going back 59 days lands on the last day of December.
    EXPECT_EQ(AddDays(t, -59), ToTicks(2023, 12, 31, 12));
    EXPECT_EQ(AddSeconds(t, 90.25), ToTicks(2024, 2, 28, 12, 1, 30, 250));
    // Half a millisecond rounds up to a whole one and 0.4 rounds away to nothing, so a sum never
    // gains a fraction of a millisecond.
    EXPECT_EQ(AddMilliseconds(t, 0.5), t + kTicksPerMillisecond);
    EXPECT_EQ(AddMilliseconds(t, 0.4), t);
    EXPECT_EQ(AddHours(t, 12), ToTicks(2024, 2, 29));
    EXPECT_EQ(AddMinutes(t, -1), ToTicks(2024, 2, 28, 11, 59));
    EXPECT_EQ(DateOf(t), ToTicks(2024, 2, 28));
}

TEST(LocalClock, AnInstalledSourceDrivesNowTodayAndFireTimes) {
    // The source is given a UTC time and an offset in minutes. The test keeps its own shared
    // pointer so that it can move the clock while it is installed.
    auto fake = std::make_shared<FixedClockSource>(ToTicks(2026, 12, 27, 22, 30), 120);
    {
        LocalClock::Scope scope(fake);
        EXPECT_EQ(LocalClock::UtcNow(), ToTicks(2026, 12, 27, 22, 30));
        EXPECT_EQ(LocalClock::Now(), ToTicks(2026, 12, 28, 0, 30));  // local is two hours ahead
        EXPECT_EQ(LocalClock::Today(), ToTicks(2026, 12, 28));
        EXPECT_EQ(LocalClock::UtcOffsetMinutes(), 120);
        EXPECT_EQ(LocalClock::LocalToUtc(LocalClock::Now()), LocalClock::UtcNow());

        // A notification due at 09:00 local fires at 07:00 UTC.
        Ticks nineLocal = ToTicks(2026, 12, 28, 9);
        std::int64_t expectedMs = (ToTicks(2026, 12, 28, 7) - kUnixEpochTicks) / kTicksPerMillisecond;
        EXPECT_EQ(LocalClock::ToUnixMilliseconds(nineLocal), expectedMs);
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(
                      LocalClock::ToSystemTime(nineLocal).time_since_epoch())
                      .count(),
                  expectedMs);

        // UTC moves to 00:30 on the 28th and local time follows.
        fake->Advance(2 * kTicksPerHour);
        EXPECT_EQ(LocalClock::Now(), ToTicks(2026, 12, 28, 2, 30));
        // Five hours behind UTC, 00:30 on the 28th is 19:30 on the 27th, so the date changes
        // although the instant does not.
        fake->SetUtcOffsetMinutes(-300);
        EXPECT_EQ(LocalClock::Today(), ToTicks(2026, 12, 27));
        // SetLocal keeps the offset of -300 and works out UTC from it: one second past midnight
        // becomes 05:00:01.
        fake->SetLocal(ToTicks(2027, 1, 1, 0, 0, 1));
        EXPECT_EQ(LocalClock::Now(), ToTicks(2027, 1, 1, 0, 0, 1));
        EXPECT_EQ(LocalClock::UtcNow(), ToTicks(2027, 1, 1, 5, 0, 1));
    }
    // Leaving the block has taken the fake out again, although the test still holds it.
    EXPECT_NE(LocalClock::Source(), fake);
}

TEST(LocalClock, TheDefaultSourceIsTheSystemClockInTheSystemTimeZone) {
    // Selected explicitly, so the result does not hang on a source that another test left behind.
    LocalClock::UseSystemClock();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff holds seconds east of UTC, so adding it to the epoch seconds gives local wall time
    // before the step to ticks. The field and localtime_r are POSIX-style, not standard C++.
    Ticks expectedLocal = kUnixEpochTicks + (static_cast<Ticks>(now) + local.tm_gmtoff) * kTicksPerSecond;
    // The two readings are taken moments apart; a minute covers any scheduling delay.
    EXPECT_NEAR(static_cast<double>(LocalClock::Now() - expectedLocal), 0.0, 60.0 * kTicksPerSecond);
    EXPECT_EQ(LocalClock::UtcOffsetMinutes(), local.tm_gmtoff / 60);
}
