/*
 * Runs frames against the wall clock while a window supplies input and shows the picture. Run
 * gives each frame a delta and the time since the start; the hooks from Install poll the window,
 * dispatch app events and draw, and the pacer's wait then yields the next delta. Window events
 * return through the OnScript methods of this object, so Install must precede Run.
 */
#include "engine/app/RealClockDriver.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/MainThread.h"
#include "engine/time/Time.h"

namespace engine::app {

RealClockDriver::RealClockDriver(Frontend& window, RealClock& clock)
    : window_(window), clock_(clock), pacer_(clock) {}

// The hooks use this object and its window, so the window must outlive the driver.
RealClockDriver::~RealClockDriver() {
    FrameLoop::RemoveHook(Phase::Input, "driver.input");
    FrameLoop::RemoveHook(Phase::AppEvents, "driver.app");
    FrameLoop::RemoveHook(Phase::Render, "driver.render");
}

void RealClockDriver::Install() {
    MainThread::SetBlockingArrival(false);
    FrameLoop::AddHook(Phase::Input, "driver.input", [this] {
        window_.PollEvents(*this, true);
        Input::NewFrame();
    });
    FrameLoop::AddHook(Phase::AppEvents, "driver.app", [this] { appEvents_.Dispatch(); });
    FrameLoop::AddHook(Phase::Render, "driver.render", [this] {
        window_.Draw();
        window_.Present();
    });
}

void RealClockDriver::OnScriptPause() {
    appEvents_.Pause();
}
void RealClockDriver::OnScriptResume() {
    appEvents_.Resume();
}
void RealClockDriver::OnScriptFocus(bool focused) {
    appEvents_.Focus(focused);
}
void RealClockDriver::OnScriptQuit() {
    quit_ = true;
}

void RealClockDriver::Run(std::optional<int64_t> maxFrames, std::optional<double> maxSeconds) {
    const Nanos start = clock_.Now();
    std::optional<Nanos> endUnscaled;
    if (maxSeconds) endUnscaled = SecondsToNanos(*maxSeconds);
    pacer_.Restart();
    Nanos delta = 0;  // the first frame, as headless
    int64_t frames = 0;
    while (!quit_ && !Application::quitRequested()) {
        if (maxFrames && frames >= *maxFrames) break;
        if (endUnscaled && frames > 0 && Time::unscaledTimeNs() >= *endUnscaled) break;
        FrameLoop::RunFrame(delta, clock_.Now() - start);
        ++frames;
        // Closing the window during the wait sets quit_, which ends the inner loop and then the
        // outer one without another frame.
        if (appEvents_.paused()) {
            // Minimised: no frame runs until the window comes back (or closes).
            while (!appEvents_.ResumeQueued() && !quit_) window_.WaitEvents(*this, true);
            // A fresh grid leaves the pause out of the next delta, which is one nominal period:
            // 12.5 ms at 80 frames per second.
            pacer_.Restart();
            delta = kNanosPerSecond / Time::targetFrameRate();
            continue;
        }
        delta = pacer_.WaitNext(kNanosPerSecond / Time::targetFrameRate());
    }
}

}  // namespace engine::app
