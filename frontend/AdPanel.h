#pragma once
// The sandbox ad panel's layout, shared by the drawing (UiPass) and the window's input (a click
// on the close button closes the ad): rectangles in screen pixels, y up.
#include <glm/vec2.hpp>

namespace frontend {

struct PixelBox {
    glm::vec2 min{0.0f}, max{0.0f};
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
};

// The close button, at the top right of a width x height screen.
inline PixelBox AdPanelCloseButton(int width, int height) {
    const float s = static_cast<float>(width) / 1080.0f;
    const glm::vec2 top(static_cast<float>(width), static_cast<float>(height));
    return {top - glm::vec2(300.0f, 160.0f) * s, top - glm::vec2(40.0f, 40.0f) * s};
}

}  // namespace frontend
