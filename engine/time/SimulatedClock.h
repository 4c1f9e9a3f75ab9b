#pragma once
// SimulatedClock: runs frames on the headless clock. The first frame has a delta of 0 and every
// later one exactly 1 / target frame rate; nothing sleeps. The headless driver and the tests
// step the game with it, so both see the same frames.
#include "engine/time/Clock.h"

namespace engine {

class SimulatedClock {
  public:
    void Frame();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The real clock of the next frame starts at `t` at the earliest (a scripted pause's gap).
    void SkipRealTo(Nanos t) {
        if (t > real_) real_ = t;
    }
    Nanos real() const { return real_; }

  private:
    Nanos real_ = 0;
};

}  // namespace engine
