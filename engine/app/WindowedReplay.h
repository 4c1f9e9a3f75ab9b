#pragma once
// A run on the simulated clock shown in a window: a scripted run or a screenshot. The headless
// driver steps it, so it repeats exactly and ends with the state a headless run of the same
// script ends with; this adds the window. The frontend draws in the render phase; after each
// frame the window's events are taken (closing it quits; its pointer and keys are not input, the
// script is) and the frame waits for its deadline, so the run plays at the target rate.
// A screenshot run draws only the first frame at or past its time, saves it and quits, at once.
#include <optional>
#include <string>

#include "engine/app/Frontend.h"
#include "engine/app/RealClock.h"
#include "engine/time/Clock.h"

namespace engine::app {

struct ScreenshotRequest {
    std::string file;
    double atSeconds = 0;  // on the unscaled clock
};

class WindowedReplay {
  public:
    WindowedReplay(Frontend& window, RealClock& clock, std::optional<ScreenshotRequest> screenshot);
    ~WindowedReplay();

    // Installs the render hook.
    void Install();
    // Called by the driver after every frame.
    void AfterFrame();

    bool screenshotTaken() const { return taken_; }
    // Why the screenshot could not be saved; empty when it was (or was not asked for).
    const std::string& failure() const { return failure_; }

  private:
    void Render();

    Frontend& window_;
    FramePacer pacer_;
    std::optional<ScreenshotRequest> screenshot_;
    Nanos atNs_ = 0;
    bool started_ = false;
    bool taken_ = false;
    std::string failure_;
};

}  // namespace engine::app
