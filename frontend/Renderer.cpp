#include "frontend/Renderer.h"

#include <epoxy/gl.h>

#include "frontend/Font.h"
#include "frontend/UiPass.h"
#include "frontend/WorldPass.h"

namespace frontend {

Renderer::Renderer()
    : font_(std::make_unique<Font>(Font::FindDefaultFile())),
      world_(std::make_unique<WorldPass>(*font_)),
      ui_(std::make_unique<UiPass>(*font_, *world_)) {}

Renderer::~Renderer() = default;

void Renderer::Draw(int width, int height) {
    // The world pass clears the screen once its render textures are drawn.
    world_->Draw(width, height);
    ui_->Draw(width, height);
}

}  // namespace frontend
