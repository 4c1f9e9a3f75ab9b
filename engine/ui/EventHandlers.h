#pragma once
// The interfaces through which components hear the event system. A component (usually a
// Behaviour) derives from the ones it wants; the event system sends each event to every live,
// enabled component of the receiving object that implements it. The receiver is found from the
// topmost raycast target under the pointer upwards: the first object with a handler of the kind.
//
//   class PagedList : public engine::Behaviour, public engine::IBeginDragHandler,
//                     public engine::IEndDragHandler { ... };
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

// A press and a release on the same receiver, without a drag handed to another object between.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

// Once, when the pressed pointer first moves beyond the drag threshold.
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

// Every frame the dragging pointer moves (the first right after OnBeginDrag).
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

// When the dragging pointer is released, with the release position.
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// The selected object (the last pressed selectable) hears these.
class ISelectHandler {
  public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

class IDeselectHandler {
  public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// Every frame, while selected (text entry reads its keys here).
class IUpdateSelectedHandler {
  public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected() = 0;
};

}  // namespace engine
