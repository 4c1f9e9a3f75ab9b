#pragma once
// SdlWindow: the game's window. An SDL2 window (resizable, high-density aware) with an OpenGL
// 3.3 core context, no vertical sync (the driver paces the frames), its events taken through
// SdlEvents, its frames drawn by the Renderer and its sound played through SdlAudio (none when
// muted or without a device: the run goes on silently, said once in the log).
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/app/Frontend.h"
#include "frontend/SdlEvents.h"

namespace frontend {

class Renderer;
class SdlAudio;

class SdlWindow final : public engine::app::Frontend {
  public:
    // Opens the window; nullptr with the reason when there is no display or no OpenGL 3.3.
    static std::unique_ptr<SdlWindow> Open(const engine::app::WindowRequest& request, std::string& reason);
    ~SdlWindow() override;

    int pixelWidth() const override { return pixelWidth_; }
    int pixelHeight() const override { return pixelHeight_; }
    float dpi() const override { return dpi_; }
    void PollEvents(engine::ScriptSink& events, bool takeInput) override;
    void WaitEvents(engine::ScriptSink& events, bool takeInput) override;
    void Draw() override;
    void SaveScreenshot(const std::string& path) override;
    void Present() override;

  private:
    SdlWindow() = default;
    void Take(const SDL_Event& e, engine::ScriptSink& events, bool takeInput);
    void UpdateSizes();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SdlAudio> audio_;
    SdlEvents events_;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    float dpi_ = 0;
};

}  // namespace frontend
