#pragma once
// EventSystem: routes the first pointer (finger 0; the left mouse button where there is no touch)
// to the UI, once a frame in the frame loop's UI event phase, after Input has taken the frame's
// touches and before any behaviour's Update. Touches still reach Input unchanged: the event
// system only reads them.
//
// - Press: the topmost raycast target under the pointer (UIRaycaster) is hit; from it upwards,
//   the first object with a pointer-down handler takes the press (or, failing that, the first
//   with a click handler), and the first with a drag handler is set to take a drag. A raycast
//   target with no handler above it (a blocker) takes the press and does nothing with it.
// - Move: once the pointer is 10 pixels or more from where it went down, the drag begins
//   (OnBeginDrag, then OnDrag every frame it moves); if another object took the press, that
//   object hears OnPointerUp and will not be clicked.
// - Release: OnPointerUp to the pressed object; OnPointerClick when the object that would take a
//   click at the release point is the pressed one; then OnEndDrag when a drag was going on. A
//   release frame that also moved the pointer handles the move first, so a flick within one frame
//   still drags.
// - Selection: a press selects the first interactable Selectable from the hit upwards (or nothing)
//   and deselects the previous one; the selected object hears OnUpdateSelected every frame.
#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem {
  public:
    static constexpr float kDragThreshold = 10.0f;  // screen pixels

    // One pass: lays out the canvases, routes the first pointer, updates the selected object.
    static void Process();

    static Ref<GameObject> currentSelectedGameObject();
    // Deselects the current object (OnDeselect) and selects `g` (OnSelect); null selects nothing.
    static void SetSelectedGameObject(const Ref<GameObject>& g);

    // Forgets the pointer and the selection (runtime reset).
    static void Reset();
};

}  // namespace engine
