#pragma once
// Sprite: one named placeholder picture of content/Sprites.json: a flat colour, a simple shape,
// an optional short label and the size in pixels it has when shown at its native size.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace engine {

enum class SpriteShape { Rect, Rounded, Circle, Triangle };

struct Sprite {
    std::string name;
    glm::vec4 color{1.0f};
    SpriteShape shape = SpriteShape::Rect;
    std::string label;
    glm::vec2 size{0.0f};  // pixels
};

}  // namespace engine
