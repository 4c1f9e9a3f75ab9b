/*
 * Render runs inside the frame, through the hook, and AfterFrame once the frame is over. Without a
 * screenshot request Render draws each frame and AfterFrame paces them. With one, frames run
 * undrawn and unpaced until the requested time, and AfterFrame only polls the window.
 */
#include "engine/app/WindowedReplay.h"

#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"

namespace engine::app {

namespace {
// The window's own app events are not the run's: only closing it counts.
struct CloseOnly final : ScriptSink {
    void OnScriptPause() override {}
    void OnScriptResume() override {}
    void OnScriptFocus(bool) override {}
    void OnScriptQuit() override { Application::Quit(); }
};
}  // namespace

WindowedReplay::WindowedReplay(Frontend& window, RealClock& clock,
                               std::optional<ScreenshotRequest> screenshot)
    : window_(window), pacer_(clock), screenshot_(std::move(screenshot)) {
    if (screenshot_) atNs_ = SecondsToNanos(screenshot_->atSeconds);
}

// The hook captures this, so it must be removed before the object is gone.
WindowedReplay::~WindowedReplay() {
    FrameLoop::RemoveHook(Phase::Render, "driver.render");
}

void WindowedReplay::Install() {
    FrameLoop::AddHook(Phase::Render, "driver.render", [this] { Render(); });
}

void WindowedReplay::Render() {
    if (!screenshot_) {
        window_.Draw();
        window_.Present();
        return;
    }
    // Once taken_ is set, frames that still run before the quit takes effect neither draw nor save
    // again.
    if (taken_ || Time::unscaledTimeNs() < atNs_) return;
    taken_ = true;
    window_.Draw();
    try {
        window_.SaveScreenshot(screenshot_->file);
        log::Info("Screenshot saved to {} at frame {} ({} s).", screenshot_->file, Time::frameCount(),
                  Time::unscaledTime());
    } catch (const std::exception& e) {
        // A failed save is kept for failure() and still ends the run.
        failure_ = e.what();
    }
    window_.Present();
    Application::Quit();
}

void WindowedReplay::AfterFrame() {
    CloseOnly sink;
    window_.PollEvents(sink, false);
    if (screenshot_) return;
    if (!started_) {
        started_ = true;
        pacer_.Restart();
    }
    // The period is computed from the target rate each frame, so a changed rate applies from the
    // next wait.
    pacer_.WaitNext(kNanosPerSecond / Time::targetFrameRate());
}

}  // namespace engine::app
