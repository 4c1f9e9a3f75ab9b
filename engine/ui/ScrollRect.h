#pragma once
// ScrollRect: a scroll view whose content follows the dragging first pointer, horizontally and/or
// vertically, while the component is enabled. Clamped movement keeps the content covering the
// viewport (or inside it, when smaller). There is no inertia: the content stops when the pointer
// lifts. Other components on the same object hear the same drag events (a paged list decides
// where to settle in its own OnEndDrag).
#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  public:
    enum class MovementType { Unrestricted, Clamped };

    ScrollRect() = default;

    const Ref<RectTransform>& content() const { return content_; }
    void setContent(const Ref<RectTransform>& c) { content_ = c; }
    // The visible area; its own rect when unset.
    const Ref<RectTransform>& viewport() const { return viewport_; }
    void setViewport(const Ref<RectTransform>& v) { viewport_ = v; }
    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void setVertical(bool on) { vertical_ = on; }
    MovementType movementType() const { return movementType_; }
    void setMovementType(MovementType m) { movementType_ = m; }

    bool dragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    static void RegisterType();

  protected:
    void OnDisable() override;

  private:
    RectTransform* View() const;
    // The pointer in the content's parent space.
    bool PointerLocal(const glm::vec2& screenPoint, glm::vec2& out) const;
    glm::vec2 ClampedPosition(const glm::vec2& anchored) const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Clamped;
    bool dragging_ = false;
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
};

}  // namespace engine
