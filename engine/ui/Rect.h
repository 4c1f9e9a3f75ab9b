#pragma once
// Rect: an axis-aligned rectangle by its lower-left corner and its size (y up).
#include <glm/vec2.hpp>

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included.
    bool Contains(const glm::vec2& p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    friend bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

}  // namespace engine
