#pragma once
// Renderer: one frame of the engine's state: the 3D cameras, then the UI canvases on top.
#include <memory>

namespace frontend {

class Font;
class WorldPass;
class UiPass;

class Renderer {
  public:
    // Needs a current OpenGL 3.3 core context; throws std::runtime_error when a program fails.
    Renderer();
    ~Renderer();

    void Draw(int width, int height);

  private:
    std::unique_ptr<Font> font_;
    std::unique_ptr<WorldPass> world_;
    std::unique_ptr<UiPass> ui_;
};

}  // namespace frontend
