#pragma once
// Clocks are int64 nanoseconds; game code reads them as float seconds. Every timer of the
// engine (invokes, waits, tween delays and durations) uses IsDue, so they all agree on the
// frame a duration ends: the first check whose clock is at or past start + duration.
#include <cmath>
#include <cstdint>

namespace engine {

using Nanos = int64_t;
constexpr Nanos kNanosPerSecond = 1'000'000'000;

// Durations given in float seconds are taken to the microsecond, so that 0.2f is exactly
// 200 ms (the float itself is 0.200000003) and 16 frames at 80 fps reach it.
inline Nanos SecondsToNanos(double seconds) {
    if (!(seconds > 0)) return 0;
    if (seconds > 9.2e9) return INT64_MAX / 2;
    return static_cast<Nanos>(std::llround(seconds * 1e6)) * 1000;
}
inline float NanosToSeconds(Nanos ns) {
    return static_cast<float>(static_cast<double>(ns) / 1e9);
}
inline double NanosToSecondsD(Nanos ns) {
    return static_cast<double>(ns) / 1e9;
}

inline bool IsDue(Nanos now, Nanos start, Nanos duration) {
    return now >= start + duration;
}

}  // namespace engine
