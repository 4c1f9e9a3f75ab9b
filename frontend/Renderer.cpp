#include "frontend/Renderer.h"

#include <epoxy/gl.h>

#include "frontend/Font.h"
#include "frontend/UiPass.h"
#include "frontend/WorldPass.h"

namespace frontend {

Renderer::Renderer()
    : font_(std::make_unique<Font>(Font::FindDefaultFile())),
      world_(std::make_unique<WorldPass>(*font_)),
      ui_(std::make_unique<UiPass>(*font_)) {}

Renderer::~Renderer() = default;

void Renderer::Draw(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    world_->Draw(width, height);
    ui_->Draw(width, height);
}

}  // namespace frontend
