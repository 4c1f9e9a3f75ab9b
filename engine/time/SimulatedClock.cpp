/*
 * Advances by whole nanoseconds, 12,500,000 per frame at the default 80 fps, after a zero first
 * delta.
 */
#include "engine/time/SimulatedClock.h"

#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"

namespace engine {

void SimulatedClock::Frame() {
    Nanos delta = Time::state().frame < 0 ? 0 : kNanosPerSecond / Time::targetFrameRate();
    real_ += delta;
    FrameLoop::RunFrame(delta, real_);
}

}  // namespace engine
