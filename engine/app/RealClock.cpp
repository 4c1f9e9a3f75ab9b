/*
 * Reads and sleeps on the steady clock, and paces frames by moving a deadline forward one period
 * at a time.
 */
#include "engine/app/RealClock.h"

#include <chrono>
#include <thread>

namespace engine::app {

Nanos SteadyRealClock::Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SteadyRealClock::SleepUntil(Nanos t) {
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(t)));
}

void FramePacer::Restart() {
    deadline_ = clock_.Now();
}

Nanos FramePacer::WaitNext(Nanos period) {
    const Nanos previous = deadline_;
    deadline_ += period;
    const Nanos now = clock_.Now();
    // From deadline 100 with period 10, arriving at 115 returns 10 without waiting; arriving at
    // 125 restarts the grid there and returns 25.
    if (now > deadline_ + period)
        deadline_ = now;
    else
        clock_.SleepUntil(deadline_);
    return deadline_ - previous;
}

}  // namespace engine::app
