#pragma once
// The real-clock driver: interactive play in a window. The same frame order as the headless
// driver (one FrameLoop::RunFrame per frame), with the window's events as input and app events,
// the frontend drawing in the render phase, and frames paced to the target rate on the wall
// clock. While the frames keep up each one advances the clocks by exactly 1 / target rate, so
// the fixed steps fall as they do headless; a late frame advances them by the time it took
// (capped by the frame loop's maximum delta). Service results are never awaited by blocking a
// frame. While the window is minimised (paused) no frame runs, and the frame after the resume
// advances the game clocks by one period while the real clock shows the gap.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/app/AppEventQueue.h"
#include "engine/app/Frontend.h"
#include "engine/app/RealClock.h"
#include "engine/input/ScriptSink.h"

namespace engine::app {

class RealClockDriver : public ScriptSink {
  public:
    RealClockDriver(Frontend& window, RealClock& clock);
    ~RealClockDriver() override;

    // Installs the input, app-event and render hooks.
    void Install();
    // Runs frames until `maxFrames` frames ran, the unscaled clock reached `maxSeconds`, or the
    // game or the window quit.
    void Run(std::optional<int64_t> maxFrames, std::optional<double> maxSeconds);

    void OnScriptPause() override;
    void OnScriptResume() override;
    void OnScriptFocus(bool focused) override;
    void OnScriptQuit() override;

  private:
    Frontend& window_;
    RealClock& clock_;
    FramePacer pacer_;
    AppEventQueue appEvents_;
    bool quit_ = false;
};

}  // namespace engine::app
