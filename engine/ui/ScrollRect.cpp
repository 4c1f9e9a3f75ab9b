/*
 * Moves a content rect along with the pointer that drags it. The start of a drag records where the
 * pointer and the content were, each drag step places the content at its start plus the pointer's
 * travel, and the end of the drag or a disable stops it. Pointer and content are both measured in
 * the space of the content's parent, so that parent has to be a RectTransform.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport_.get()) return v;
    return dynamic_cast<RectTransform*>(&transform());
}

bool ScrollRect::PointerLocal(const glm::vec2& screenPoint, glm::vec2& out) const {
    RectTransform* content = content_.get();
    if (!content) return false;
    auto* parent = dynamic_cast<RectTransform*>(content->parent());
    if (!parent) return false;
    // The parent does not move with the content, so its space gives a steady measure, in the same
    // units as the anchored position.
    return parent->ScreenPointToLocal(screenPoint, out);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content_) return;
    // A pointer that cannot be projected returns before dragging_ is set, so no drag starts
    // without both start points.
    if (!PointerLocal(e.position, pointerStart_)) return;
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled() || !content_) return;
    glm::vec2 local;
    if (!PointerLocal(e.position, local)) return;
    // Taken from the start points rather than added step by step, so rounding does not pile up and
    // a clamped content falls back in line with the pointer.
    glm::vec2 target = contentStart_ + (local - pointerStart_);
    const glm::vec2 now = content_->anchoredPosition();
    if (!horizontal_) target.x = now.x;
    if (!vertical_) target.y = now.y;
    if (movementType_ == MovementType::Clamped) target = ClampedPosition(target);
    content_->setAnchoredPosition(target);
}

void ScrollRect::OnEndDrag(PointerEventData& /*e*/) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    // Without this, a drag cut off by disabling could resume from old start points.
    dragging_ = false;
}

glm::vec2 ScrollRect::ClampedPosition(const glm::vec2& anchored) const {
    RectTransform* content = content_.get();
    RectTransform* view = View();
    auto* parent = content ? dynamic_cast<RectTransform*>(content->parent()) : nullptr;
    if (!content || !view || !parent) return anchored;
    // Both rects in the content's parent space, the content at the wanted position.
    const Rect c = content->rect();
    const glm::vec2 offset = anchored - content->anchoredPosition();
    const glm::vec3 pos = content->localPosition();
    glm::vec2 cMin = glm::vec2(pos) + offset + c.min(), cMax = glm::vec2(pos) + offset + c.max();
    const auto corners = view->GetWorldCorners();
    glm::vec2 vMin(parent->InverseTransformPoint(corners[0])),
        vMax(parent->InverseTransformPoint(corners[2]));
    glm::vec2 out = anchored;
    for (int i = 0; i < 2; ++i) {
        float shift = 0.0f;
        const float cSize = cMax[i] - cMin[i], vSize = vMax[i] - vMin[i];
        // The sizes decide that at most one test in each branch holds. A view at 0..100 and
        // content wanted at 20..220 give a shift of -20, so the content lands on 0..200.
        if (cSize >= vSize) {  // the content covers the view
            if (cMin[i] > vMin[i]) shift = vMin[i] - cMin[i];
            if (cMax[i] < vMax[i]) shift = vMax[i] - cMax[i];
        } else {  // the content stays inside it
            if (cMin[i] < vMin[i]) shift = vMin[i] - cMin[i];
            if (cMax[i] > vMax[i]) shift = vMax[i] - cMax[i];
        }
        out[i] += shift;
    }
    return out;
}

void ScrollRect::RegisterType() {
    Registry::Enum<MovementType>("ScrollRect.MovementType", {{"Unrestricted", MovementType::Unrestricted},
                                                             {"Clamped", MovementType::Clamped}});
    Registry::Register<ScrollRect>("ScrollRect")
        .BuiltWith<RectTransform>()
        .Property("content", &ScrollRect::content, &ScrollRect::setContent)
        .Property("viewport", &ScrollRect::viewport, &ScrollRect::setViewport)
        .Property("horizontal", &ScrollRect::horizontal, &ScrollRect::setHorizontal)
        .Property("vertical", &ScrollRect::vertical, &ScrollRect::setVertical)
        .Property("movementType", &ScrollRect::movementType, &ScrollRect::setMovementType);
}

}  // namespace engine
