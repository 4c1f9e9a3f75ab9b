/*
 * Keeps a number in a range and shows it through the anchors of a fill and a handle. The value is
 * clamped on reading, not on writing, so the setters store their field and call UpdateVisuals.
 * Pointer input runs the other way: a screen point becomes a fraction along the slider, then a
 * value through setNormalizedValue and setValue, which redraws.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

bool Vertical(Slider::Direction d) {
    return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom;
}
// These two run against the growing coordinate, so drawing and pointer reading both mirror the
// fraction as 1 - n.
bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}

}  // namespace

float Slider::Clamp(float v) const {
    // std::clamp would let NaN through and needs its bounds in order, while the minimum here may
    // be the larger one.
    if (std::isnan(v)) v = minValue_;
    v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    return wholeNumbers_ ? std::round(v) : v;
}

float Slider::value() const {
    return Clamp(value_);
}

void Slider::setValue(float v) {
    // Kept unclamped: 5 written while the maximum is 1 reads as 1, and as 5 once the maximum
    // becomes 10.
    value_ = std::isnan(v) ? minValue_ : v;
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero below. A range from 10 down to 0 works: the value 2.5 gives
    // -7.5 / -10 = 0.75.
    if (maxValue_ == minValue_) return 0.0f;
    return std::clamp((value() - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) {
    setValue(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::setMinValue(float v) {
    minValue_ = v;
    UpdateVisuals();
}
void Slider::setMaxValue(float v) {
    maxValue_ = v;
    UpdateVisuals();
}
void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    UpdateVisuals();
}
void Slider::setDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}
void Slider::setFillRect(const Ref<RectTransform>& r) {
    fillRect_ = r;
    UpdateVisuals();
}
void Slider::setHandleRect(const Ref<RectTransform>& r) {
    handleRect_ = r;
    UpdateVisuals();
}

void Slider::OnEnable() {
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = Vertical(direction_) ? 1 : 0;
    if (RectTransform* fill = fillRect_.get()) {
        auto image = fill->GetComponent<Image>();
        if (image && image->type() == Image::Type::Filled) {
            image->setFillAmount(n);
        } else {
            glm::vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
            // For n = 0.3 the fill spans 0..0.3, or 0.7..1 when reversed; the anchors on the other
            // axis stay as they are.
            lo[axis] = Reversed(direction_) ? 1.0f - n : 0.0f;
            hi[axis] = Reversed(direction_) ? 1.0f : n;
            fill->setAnchorMin(lo);
            fill->setAnchorMax(hi);
        }
    }
    if (RectTransform* handle = handleRect_.get()) {
        glm::vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
        lo[axis] = hi[axis] = Reversed(direction_) ? 1.0f - n : n;
        handle->setAnchorMin(lo);
        handle->setAnchorMax(hi);
    }
}

void Slider::SetFromPointer(const glm::vec2& screenPoint) {
    // Measured along the area the fill (or else the handle, or else the slider) moves in.
    RectTransform* area = nullptr;
    // The parent is measured because the fill's own extent changes with the value.
    if (RectTransform* r = fillRect_.get()) area = dynamic_cast<RectTransform*>(r->parent());
    if (!area)
        if (RectTransform* r = handleRect_.get()) area = dynamic_cast<RectTransform*>(r->parent());
    if (!area) area = dynamic_cast<RectTransform*>(&transform());
    glm::vec2 local;
    if (!area || !area->ScreenPointToLocal(screenPoint, local)) return;
    const Rect r = area->rect();
    const int axis = Vertical(direction_) ? 1 : 0;
    const float span = r.size()[axis];
    // An area with no length leaves the value alone, as the division below needs a positive span.
    if (span <= 0.0f) return;
    // Local points count from the pivot, so the rect's minimum is taken off: at 50 in an area from
    // -100 to 100, n is 150 / 200 = 0.75, which becomes 0.25 when reversed.
    float n = std::clamp((local[axis] - r.min()[axis]) / span, 0.0f, 1.0f);
    setNormalizedValue(Reversed(direction_) ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::RegisterType() {
    Registry::Enum<Direction>("Slider.Direction", {{"LeftToRight", Direction::LeftToRight},
                                                   {"RightToLeft", Direction::RightToLeft},
                                                   {"BottomToTop", Direction::BottomToTop},
                                                   {"TopToBottom", Direction::TopToBottom}});
    Registry::Register<Slider>("Slider")
        .Base<Selectable>()
        .Property("fillRect", &Slider::fillRect, &Slider::setFillRect)
        .Property("handleRect", &Slider::handleRect, &Slider::setHandleRect)
        .Property("direction", &Slider::direction, &Slider::setDirection)
        .Property("minValue", &Slider::minValue, &Slider::setMinValue)
        .Property("maxValue", &Slider::maxValue, &Slider::setMaxValue)
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::setWholeNumbers)
        .Property("value", &Slider::value, &Slider::setValue);
}

}  // namespace engine
