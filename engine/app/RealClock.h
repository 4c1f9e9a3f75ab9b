#pragma once
// The wall clock a windowed run is paced by, behind an interface so that tests drive the
// real-clock driver with a clock of their own instead of sleeping.
#include "engine/time/Clock.h"

namespace engine::app {

class RealClock {
  public:
    virtual ~RealClock() = default;
    // Monotonic nanoseconds from an arbitrary origin.
    virtual Nanos Now() = 0;
    // Returns at `t` or soon after (at once when `t` has passed).
    virtual void SleepUntil(Nanos t) = 0;
};

// The process's steady clock.
class SteadyRealClock final : public RealClock {
  public:
    Nanos Now() override;
    void SleepUntil(Nanos t) override;
};

// Keeps frames on a grid of deadlines one period apart. A frame that ends early waits for its
// deadline; one that overruns by more than a whole period moves the grid to now, so a stall is
// followed by one long frame rather than a burst of catch-up frames.
class FramePacer {
  public:
    explicit FramePacer(RealClock& clock) : clock_(clock) {}
    // The grid starts now.
    void Restart();
    // Waits for the next deadline; returns its distance from the previous one (the frame's
    // length on the real clock: the period while the frames keep up).
    Nanos WaitNext(Nanos period);

  private:
    RealClock& clock_;
    Nanos deadline_ = 0;
};

}  // namespace engine::app
