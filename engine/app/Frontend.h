#pragma once
// What a windowed frontend gives the app: a window whose events become input and app events, a
// drawing of the engine's state in the render phase, and pictures of what it drew. The app picks
// the driver and calls these; engine/ itself never includes a window or GL library.
#include <functional>
#include <memory>
#include <string>

#include "engine/input/ScriptSink.h"

namespace engine::app {

struct WindowRequest {
    int width = 540;
    int height = 960;
    std::string title = "Skyroll";
    bool mute = false;  // no sound device: the run plays silently
};

class Frontend {
  public:
    virtual ~Frontend() = default;

    // The drawable size in pixels (the game's screen) and the density (0 when unknown).
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    virtual float dpi() const = 0;

    // Takes the window's waiting events: pointer, touch and keys go to Input when `takeInput`
    // is set (a scripted run takes its input from the script), a resize to Screen, focus and
    // minimise to `events` as focus and pause, closing the window as a quit.
    virtual void PollEvents(ScriptSink& events, bool takeInput) = 0;
    // Blocks until the window has an event, then takes what waits as PollEvents does.
    virtual void WaitEvents(ScriptSink& events, bool takeInput) = 0;

    // Render phase: draws the engine's state, reading and never writing it, then Present shows
    // the picture. In between, SaveScreenshot can save it as a PNG (throws std::runtime_error
    // naming the file when it cannot).
    virtual void Draw() = 0;
    virtual void SaveScreenshot(const std::string& path) = 0;
    virtual void Present() = 0;
};

// Opens a window, or gives nullptr with the reason (no display, no OpenGL 3.3).
using FrontendFactory = std::function<std::unique_ptr<Frontend>(const WindowRequest&, std::string& reason)>;

}  // namespace engine::app
