#pragma once
// UiPass: the UI canvases over the 3D picture, in screen pixels (y up). Root canvases draw in
// their order; inside one, a depth-first walk puts children over parents and later siblings over
// earlier ones. Images show their placeholder sprite (its colour times the image's, its shape,
// its label) cut by their fill; raw images show a render texture a camera drew, else a checker
// in their colour labelled with the texture's name (an ad's pictures); 3D objects under a canvas
// are drawn in their place by the UI camera (WorldPass::DrawUiModels);
// texts are laid out in their rect with their alignment, their outline drawn first. Canvas groups
// multiply the alpha of what is under them, and a control that is not interactable shows its
// graphic dimmed.
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "frontend/Font.h"
#include "frontend/GlProgram.h"
#include "frontend/QuadBatch.h"
#include "frontend/WorldPass.h"

namespace engine {
class GameObject;
class Graphic;
class Image;
class RawImage;
class RectTransform;
class Text;
}  // namespace engine

namespace frontend {

class UiPass {
  public:
    UiPass(Font& font, WorldPass& world);
    void Draw(int width, int height);

  private:
    struct Command {
        int mode = 0;  // 0 shape, 1 glyphs, 2 placeholder texture, 3 texture, 4 a 3D model (`first`)
        size_t first = 0, count = 0;
        int shape = 0;
        glm::vec2 size{0.0f};
        int fillMethod = -1, fillOrigin = 0, fillClockwise = 1;
        float fillAmount = 1.0f;
        unsigned texture = 0;
    };
    void Visit(const engine::GameObject& g);
    // A 3D object under the canvas, drawn in its place in the canvas's order.
    void AddModel(const engine::GameObject& g);
    // A full-screen ad being shown, and the banners in their slots, over everything.
    void AddAds(int width, int height);
    void AddBox(glm::vec2 min, glm::vec2 max, const glm::vec4& color, int shape);
    void AddLabel(const std::string& text, int pixels, glm::vec2 min, glm::vec2 max, const glm::vec4& color);
    void AddImage(const engine::Image& image, const engine::RectTransform& rt, float alpha);
    void AddRawImage(const engine::RawImage& image, const engine::RectTransform& rt, float alpha);
    void AddText(const engine::Text& text, const engine::RectTransform& rt, float alpha);
    // Glyphs of `text` in a local rect (lower-left `origin`, `size`) under `toWorld`.
    void AddGlyphs(const std::string& text, int fontSize, int alignment, const glm::mat4& toWorld,
                   glm::vec2 origin, glm::vec2 size, const glm::vec4& color,
                   glm::vec2 offset = glm::vec2(0.0f));
    // The colour a graphic is drawn in: its own, times its group's alpha, dimmed when its control
    // is not interactable.
    glm::vec4 Tint(const engine::Graphic& g, float alpha) const;

    GlProgram shapes_, glyphs_, placeholders_, textures_;  // one program per command mode
    WorldPass& world_;
    std::vector<WorldPass::MeshItem> models_;
    QuadBatch batch_;
    Font& font_;
    std::vector<Command> commands_;
};

}  // namespace frontend
