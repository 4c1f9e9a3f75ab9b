#pragma once
// One finger as the game reads it for the current frame.
#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left, y up
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame (zero on Began)
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
