/*
 * Turns one pointer, finger 0 or the left mouse button, into press, drag, release, click and
 * selection events. Process lays out the canvases first so raycasts meet current positions, then
 * samples the pointer and passes it to Press, Move or Release, and last updates the selected
 * object. These steps share one static State whose event data lives from press to release, while
 * the selection outlasts it. Handlers get that data by reference, so what they change in it
 * affects the later steps.
 */
#include "engine/ui/EventSystem.h"

#include <glm/geometric.hpp>
#include <optional>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIRaycaster.h"

namespace engine {

namespace {

using ui_events::Execute;
using ui_events::GetEventHandler;

enum class PointerStep { None, Press, Hold, Release, Cancel };

struct PointerSample {
    PointerStep step = PointerStep::None;
    glm::vec2 position{0.0f};
};

struct State {
    bool down = false;
    PointerEventData data;
    Ref<GameObject> selected;
};

State& S() {
    static State s;
    return s;
}

// Finger 0 when it is listed; the left mouse button otherwise.
PointerSample ReadPointer() {
    // Touch wins over the mouse; the mouse is read only when finger 0 is not in the list.
    for (const Touch& t : Input::touches()) {
        if (t.fingerId != 0) continue;
        switch (t.phase) {
            case TouchPhase::Began:
                return {PointerStep::Press, t.position};
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                return {PointerStep::Hold, t.position};
            case TouchPhase::Ended:
                return {PointerStep::Release, t.position};
            case TouchPhase::Canceled:
                return {PointerStep::Cancel, t.position};
        }
    }
    const glm::vec2 mouse(Input::mousePosition());
    if (Input::GetMouseButtonDown(0)) return {PointerStep::Press, mouse};
    if (Input::GetMouseButtonUp(0)) return {PointerStep::Release, mouse};
    if (Input::GetMouseButton(0)) return {PointerStep::Hold, mouse};
    return {};
}

// Null for a dead or inactive object, so stored references are checked again before each use.
GameObject* Live(const Ref<GameObject>& g) {
    GameObject* o = g.get();
    return o && o->activeInHierarchy() ? o : nullptr;
}

// A disabled or non-interactable selectable does not end the walk; one further up can still be
// chosen.
GameObject* SelectableAbove(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parentObject())
        for (auto& s : o->GetComponents<Selectable>())
            if (s->isActiveAndEnabled() && s->IsInteractable()) return o;
    return nullptr;
}

void Press(const glm::vec2& at) {
    State& s = S();
    s.down = true;
    PointerEventData& e = s.data;
    e = PointerEventData{};
    e.position = e.pressPosition = at;
    e.eligibleForClick = true;
    GameObject* hit = UIRaycaster::RaycastTop(at);
    e.rawPointerPress = Ref<GameObject>(hit);
    // Pressing where no selectable is found gives a null reference here, which clears the current
    // selection.
    if (GameObject* sel = SelectableAbove(hit); Ref<GameObject>(sel) != s.selected)
        EventSystem::SetSelectedGameObject(Ref<GameObject>(sel));
    // An object that handles clicks but not presses still becomes pointerPress, because Release
    // needs it to match the click.
    GameObject* pressed = GetEventHandler<IPointerDownHandler>(hit);
    if (pressed)
        Execute<IPointerDownHandler>(pressed, "OnPointerDown",
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    else
        pressed = GetEventHandler<IPointerClickHandler>(hit);
    e.pointerPress = Ref<GameObject>(pressed);
    e.pointerDrag = Ref<GameObject>(GetEventHandler<IDragHandler>(hit));
}

void Move(const glm::vec2& to) {
    PointerEventData& e = S().data;
    e.delta = to - e.position;
    e.position = to;
    GameObject* drag = Live(e.pointerDrag);
    if (!drag) return;
    if (!e.dragging) {
        // Measured from the press position, not the last one, so slow small moves add up until
        // they reach the threshold.
        if (glm::distance(to, e.pressPosition) < EventSystem::kDragThreshold) return;
        e.dragging = true;
        Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // When the drag belongs to another object, the pressed one gets its up event now and loses
        // the click. When both are the same object, the click stays possible after a drag.
        if (e.pointerPress != e.pointerDrag) {
            Execute<IPointerUpHandler>(Live(e.pointerPress), "OnPointerUp",
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            e.eligibleForClick = false;
            e.pointerPress = {};
        }
        drag = Live(e.pointerDrag);  // a begin-drag handler may have ended it
        if (!drag) return;
    }
    Execute<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(e); });
}

void Release(const glm::vec2& at, bool canceled) {
    State& s = S();
    PointerEventData& e = s.data;
    e.delta = at - e.position;
    e.position = at;
    GameObject* pressed = Live(e.pointerPress);
    Execute<IPointerUpHandler>(pressed, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    if (!canceled && pressed && e.eligibleForClick) {
        GameObject* under = GetEventHandler<IPointerClickHandler>(UIRaycaster::RaycastTop(at));
        // Checked again because the up handler may have deactivated the object or cleared
        // pointerPress.
        if (under == pressed && Live(e.pointerPress))
            Execute<IPointerClickHandler>(pressed, "OnPointerClick",
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (e.dragging)
        if (GameObject* drag = Live(e.pointerDrag))
            Execute<IEndDragHandler>(drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    s.down = false;
    // Cleared only after the last handler has run, since they read the positions and the dragging
    // flag from it.
    e = PointerEventData{};
}

void ProcessPointer() {
    const PointerSample p = ReadPointer();
    State& s = S();
    switch (p.step) {
        case PointerStep::None:
            break;
        case PointerStep::Press:
            if (s.down) Release(s.data.position, true);  // an end this system never saw
            Press(p.position);
            break;
        case PointerStep::Hold:
            // A pointer held still sends no drag event.
            if (s.down && p.position != s.data.position) Move(p.position);
            break;
        case PointerStep::Release:
        case PointerStep::Cancel:
            if (!s.down) break;
            // The last movement is delivered before the release, so a drag can even begin and end
            // within this one call.
            if (p.position != s.data.position) Move(p.position);
            Release(p.position, p.step == PointerStep::Cancel);
            break;
    }
}

}  // namespace

void EventSystem::Process() {
    Canvas::ForceUpdateCanvases();
    ProcessPointer();
    if (GameObject* sel = Live(S().selected))
        Execute<IUpdateSelectedHandler>(sel, "OnUpdateSelected",
                                        [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
}

Ref<GameObject> EventSystem::currentSelectedGameObject() {
    return S().selected.alive() ? S().selected : Ref<GameObject>();
}

void EventSystem::SetSelectedGameObject(const Ref<GameObject>& g) {
    State& s = S();
    if (g == s.selected && g.alive()) return;
    Ref<GameObject> old = s.selected;
    // Stored before the handlers run, so a handler that asks for the current selection already
    // sees the new object.
    s.selected = g;
    // Uses get() rather than Live(), so an old selection that is now inactive is not filtered out
    // here.
    if (GameObject* o = old.get())
        Execute<IDeselectHandler>(o, "OnDeselect", [](IDeselectHandler& h) { h.OnDeselect(); });
    if (GameObject* n = Live(g))
        Execute<ISelectHandler>(n, "OnSelect", [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Reset() {
    // Drops the press and the selection without sending up, end-drag or deselect events.
    S() = State{};
}

}  // namespace engine
