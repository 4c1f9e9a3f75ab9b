/*
 * Serves clock readings from one static State that the frame loop updates. Times are held as
 * integer nanoseconds and become float seconds only in the getters, so rounding does not build up.
 * While inFixed is set, time and delta switch to the fixed clock together.
 */
#include "engine/time/Time.h"

namespace engine {

Time::State& Time::state() {
    static State s;
    return s;
}

void Time::Reset() {
    // Restores every field to its default, including time scale, fixed step and target rate.
    state() = State{};
}

float Time::deltaTime() {
    return NanosToSeconds(deltaNs());
}
float Time::unscaledDeltaTime() {
    return NanosToSeconds(state().unscaledDelta);
}
float Time::time() {
    return NanosToSeconds(timeNs());
}
float Time::unscaledTime() {
    return NanosToSeconds(state().unscaled);
}
float Time::realtimeSinceStartup() {
    return NanosToSeconds(state().real);
}
float Time::fixedDeltaTime() {
    return NanosToSeconds(state().fixedStep);
}
void Time::setFixedDeltaTime(float s) {
    state().fixedStep = SecondsToNanos(s);
}
float Time::fixedTime() {
    return NanosToSeconds(state().fixed);
}
float Time::timeScale() {
    return state().scale;
}
void Time::setTimeScale(float s) {
    // NaN fails the comparison too and becomes 0.
    state().scale = (s > 0) ? s : 0.0f;
}
int Time::frameCount() {
    // The counter is -1 before the first frame; callers see 0.
    return state().frame < 0 ? 0 : state().frame;
}
float Time::maximumDeltaTime() {
    return NanosToSeconds(state().maxDelta);
}
bool Time::inFixedTimeStep() {
    return state().inFixed;
}
int Time::targetFrameRate() {
    return state().targetFps;
}
void Time::setTargetFrameRate(int fps) {
    // Staying positive also protects SimulatedClock, which divides by this rate.
    state().targetFps = fps > 0 ? fps : 80;
}

Nanos Time::timeNs() {
    return state().inFixed ? state().fixed : state().scaled;
}
Nanos Time::unscaledTimeNs() {
    return state().unscaled;
}
Nanos Time::realtimeNs() {
    return state().real;
}
Nanos Time::fixedTimeNs() {
    return state().fixed;
}
Nanos Time::fixedStepNs() {
    return state().fixedStep;
}
Nanos Time::frameTimeNs() {
    return state().scaled;
}
Nanos Time::deltaNs() {
    return state().inFixed ? state().fixedStep : state().delta;
}
Nanos Time::unscaledDeltaNs() {
    return state().unscaledDelta;
}

}  // namespace engine
