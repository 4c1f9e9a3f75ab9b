#pragma once
// The headless driver: frames on the simulated clock (each exactly 1 / target frame rate, nothing
// sleeps), the input script played against the simulated real clock, and the scripted app
// events (pause, resume, focus, quit).
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/app/AppEventQueue.h"
#include "engine/device/CivilTime.h"
#include "engine/device/FixedClockSource.h"
#include "engine/input/ScriptSink.h"
#include "engine/input/ScriptedInput.h"
#include "engine/time/Clock.h"
#include "engine/time/SimulatedClock.h"

namespace engine::app {

class HeadlessDriver : public ScriptSink {
  public:
    explicit HeadlessDriver(std::optional<ScriptedInput> script);
    ~HeadlessDriver() override;

    // Installs the driver's input and app-event hooks.
    void Install();
    // Runs the device's local clock (UTC offset 0) from `localStart` with the run's real clock,
    // so that saved stamps and day changes repeat exactly from run to run. The system clock comes
    // back when the driver goes.
    void UseLocalClock(device::Ticks localStart);
    // Runs frames until `maxFrames` frames ran, the unscaled clock reached `maxSeconds`, the game or
    // the script quit, or (without limits) one second after the script's last event.
    void Run(std::optional<int64_t> maxFrames, std::optional<double> maxSeconds);
    // Called after every frame (a window shows the run: its events, its pacing).
    void SetAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }

    // The run's script (none for a run without one).
    ScriptedInput* script() { return script_ ? &*script_ : nullptr; }

    void OnScriptPause() override;
    void OnScriptResume() override;
    void OnScriptFocus(bool focused) override;
    void OnScriptQuit() override;

  private:
    std::optional<ScriptedInput> script_;
    AppEventQueue appEvents_;
    bool quit_ = false;
    SimulatedClock clock_;
    std::shared_ptr<device::FixedClockSource> localClock_;
    device::Ticks localStart_ = 0;
    std::function<void()> afterFrame_;
};

}  // namespace engine::app
