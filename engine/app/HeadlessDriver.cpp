/*
 * Plays frames back to back on a simulated clock, feeding a script's input and app events into the
 * frame loop. Run steps the clock, while the hooks added by Install pump the script and dispatch
 * app events. The OnScript callbacks come back to this same object and only pass events to the
 * queue or set the quit flag, which Run tests before the next frame. Install must therefore come
 * before Run.
 */
#include "engine/app/HeadlessDriver.h"

#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/device/LocalClock.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/MainThread.h"
#include "engine/time/Time.h"

namespace engine::app {

HeadlessDriver::HeadlessDriver(std::optional<ScriptedInput> script) : script_(std::move(script)) {}

// The hooks capture this, so they must be gone before the members are.
HeadlessDriver::~HeadlessDriver() {
    FrameLoop::RemoveHook(Phase::Input, "driver.input");
    FrameLoop::RemoveHook(Phase::AppEvents, "driver.app");
    if (localClock_) {
        FrameLoop::RemoveHook(Phase::ServiceResults, "driver.localclock");
        device::LocalClock::UseSystemClock();
    }
}

void HeadlessDriver::Install() {
    MainThread::SetBlockingArrival(true);
    FrameLoop::AddHook(Phase::Input, "driver.input", [this] {
        if (script_) script_->Pump(Time::realtimeNs(), *this);
        Input::NewFrame();
    });
    FrameLoop::AddHook(Phase::AppEvents, "driver.app", [this] { appEvents_.Dispatch(); });
}

// The time is computed from the total each frame, not accumulated, so rounding cannot build up: 1
// s of run time adds 10,000,000 ticks to the start.
void HeadlessDriver::UseLocalClock(device::Ticks localStart) {
    localStart_ = localStart;
    localClock_ = std::make_shared<device::FixedClockSource>(localStart, 0);
    device::LocalClock::Install(localClock_);
    // Nanoseconds of real time to 100 ns ticks, once per frame.
    FrameLoop::AddHook(Phase::ServiceResults, "driver.localclock",
                       [this] { localClock_->SetLocal(localStart_ + Time::realtimeNs() / 100); });
}

void HeadlessDriver::OnScriptPause() {
    appEvents_.Pause();
}
void HeadlessDriver::OnScriptResume() {
    appEvents_.Resume();
}
void HeadlessDriver::OnScriptFocus(bool focused) {
    appEvents_.Focus(focused);
}
void HeadlessDriver::OnScriptQuit() {
    quit_ = true;
}

void HeadlessDriver::Run(std::optional<int64_t> maxFrames, std::optional<double> maxSeconds) {
    const Nanos frameNs = kNanosPerSecond / Time::targetFrameRate();
    std::optional<Nanos> endUnscaled, endReal;
    if (maxSeconds) endUnscaled = SecondsToNanos(*maxSeconds);
    // Without limits: one second after the last event, on the clock the script is played on.
    if (!maxFrames && !maxSeconds) endReal = (script_ ? script_->LastEventTimeNs() : 0) + kNanosPerSecond;
    int64_t frames = 0;
    while (!quit_ && !Application::quitRequested()) {
        if (maxFrames && frames >= *maxFrames) break;
        // Testing frames > 0 lets one frame run even with a limit of 0 seconds, whereas a frame
        // limit of 0 runs none.
        if (endUnscaled && frames > 0 && Time::unscaledTimeNs() >= *endUnscaled) break;
        if (endReal && frames > 0 && Time::realtimeNs() >= *endReal) break;
        clock_.Frame();
        ++frames;
        if (afterFrame_) afterFrame_();
        if (appEvents_.paused()) {
            // No frame runs while paused: real time jumps to the resume, whose frame also brings
            // the focus changes scripted during the pause, in script order.
            auto resume = script_ ? script_->NextResumeTimeNs() : std::nullopt;
            if (!resume) {
                log::Info("The run ends paused.");
                break;
            }
            // Stops one frame short so that the next frame lands on the resume: at 80 frames per
            // second, a resume at 5 s skips to 4.9875 s.
            clock_.SkipRealTo(*resume - frameNs);
        }
    }
}

}  // namespace engine::app
