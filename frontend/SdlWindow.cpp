/*
 * Owns the SDL window, its GL context, and the renderer and sound that depend on them. Open builds
 * these in order and gives up with a reason at the first step that fails, except for sound, which
 * is optional. Events pass through Take, which follows size changes and lets an open ad swallow
 * pointer input before SdlEvents sees the rest. A frame is Draw, an optional SaveScreenshot, then
 * Present.
 */
#include "frontend/SdlWindow.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/input/Screen.h"
#include "engine/log/Log.h"
#include "engine/services/ads/AdRuntime.h"
#include "frontend/AdPanel.h"
#include "frontend/Renderer.h"
#include "frontend/Screenshot.h"
#include "frontend/SdlAudio.h"

namespace frontend {

namespace {
// A variable set to an empty string counts as not set.
bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const engine::app::WindowRequest& request, std::string& reason) {
    // Without a display server SDL would fall back to drawing off screen; that is no window.
    const bool chosenDriver = Set("SDL_VIDEODRIVER");
    if (!chosenDriver && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        reason = "no display";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // From here on an early return destroys this object, and its destructor frees whatever was
    // made so far and quits SDL.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // SDL returns null when no driver is active, and a std::string must not be built from null.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // These drivers show nothing, so they are accepted only when the environment asked for a
    // driver by name.
    if (!chosenDriver && (driver == "offscreen" || driver == "dummy")) {
        reason = "no display";
        return nullptr;
    }
    // Keeps SDL from also reporting mouse clicks as touches, which would press twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // GL attributes take effect only for windows and contexts created after them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    w->window_ =
        SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, request.width,
                         request.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        reason = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        reason = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // Epoxy reports major times 10 plus minor, so 3.3 is 33. It asks the current context, which
    // creating the context has just set.
    if (epoxy_gl_version() < 33) {
        reason = "OpenGL 3.3 is not available";
        return nullptr;
    }
    // No vertical sync: the driver paces the frames to the game's rate.
    SDL_GL_SetSwapInterval(0);
    // Needs the current context. A failure in the renderer's constructor becomes a reason instead
    // of reaching the caller.
    try {
        w->renderer_ = std::make_unique<Renderer>();
    } catch (const std::exception& e) {
        reason = e.what();
        return nullptr;
    }
    // When SDL cannot tell the density, dpi_ stays 0.
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w->window_), &ddpi, nullptr, nullptr) == 0)
        w->dpi_ = ddpi;
    w->UpdateSizes();
    if (request.mute) {
        engine::log::Info("Sound is off (--mute).");
    } else {
        // Kept apart from `reason`, because missing sound does not make Open fail.
        std::string noSound;
        w->audio_ = SdlAudio::Open(noSound);
        if (!w->audio_) engine::log::Info("No sound ({}); playing silently.", noSound);
    }
    engine::log::Info("Window {} x {} pixels on {} ({}).", w->pixelWidth_, w->pixelHeight_, driver,
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

SdlWindow::~SdlWindow() {
    // GL deletes act on the current context, so it is made current before the renderer goes, and
    // deleted only afterwards. The audio device likewise closes before SDL quits.
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();
    audio_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // All of SDL: the frontend is its only user, and only a full quit lets go of its D-Bus link.
    SDL_Quit();
}

// Reads the size in window units and in pixels; they differ on high-density screens, and SdlEvents
// needs both to place the pointer.
void SdlWindow::UpdateSizes() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &pixelWidth_, &pixelHeight_);
    events_.SetSizes(ww, wh, pixelWidth_, pixelHeight_);
}

void SdlWindow::Take(const SDL_Event& e, engine::ScriptSink& events, bool takeInput) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        UpdateSizes();
        // The engine's screen keeps its last size while the drawable has no area.
        if (pixelWidth_ > 0 && pixelHeight_ > 0) engine::Screen::SetSize(pixelWidth_, pixelHeight_);
    }
    // While a full-screen ad is open it takes the pointer: its close button closes it, and
    // nothing reaches the game under it.
    if (takeInput && engine::services::ads::AdRuntime::Get().openAd()) {
        // Window and key events are not listed here and still go on to events_.
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP ||
            e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERMOTION)
            return;
        if (e.type == SDL_MOUSEBUTTONUP) {
            // The ad closes on the release, inside the button. SDL's mouse copy of a touch is not
            // filtered out here, so a tap can close it too.
            if (e.button.button == SDL_BUTTON_LEFT &&
                AdPanelCloseButton(pixelWidth_, pixelHeight_)
                    .Contains(
                        events_.ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y))))
                engine::services::ads::AdRuntime::Get().CloseOpenAd();
            return;
        }
    }
    events_.Take(e, events, takeInput);
}

void SdlWindow::PollEvents(engine::ScriptSink& events, bool takeInput) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Take(e, events, takeInput);
}

void SdlWindow::WaitEvents(engine::ScriptSink& events, bool takeInput) {
    SDL_Event e;
    // Blocks until one event arrives, then the poll below takes whatever else is queued without
    // waiting.
    if (SDL_WaitEvent(&e)) Take(e, events, takeInput);
    PollEvents(events, takeInput);
}

void SdlWindow::Draw() {
    renderer_->Draw(pixelWidth_, pixelHeight_);
}

// Call it between Draw and Present, while the back buffer still holds the frame.
void SdlWindow::SaveScreenshot(const std::string& path) {
    SaveFramebufferPng(pixelWidth_, pixelHeight_, path);
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace frontend
