#pragma once
// PointerEventData: what the event system tells a component about the first pointer. Positions
// are screen pixels, origin bottom-left, y up (the frame of Input and of the input script).
#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};       // where the pointer is now
    glm::vec2 delta{0.0f};          // movement since the last event of this pointer
    glm::vec2 pressPosition{0.0f};  // where it went down
    bool dragging = false;          // a drag has begun (the pointer left the drag threshold)
    bool eligibleForClick = false;  // released here, it clicks what it pressed
    // The topmost raycast target under the pointer when it went down.
    Ref<GameObject> rawPointerPress;
    // The object that took the press (the first with a pointer-down or click handler, upwards).
    Ref<GameObject> pointerPress;
    // The object that takes the drag (the first with a drag handler, upwards).
    Ref<GameObject> pointerDrag;
};

}  // namespace engine
