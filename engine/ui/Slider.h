#pragma once
// Slider: a value between a minimum and a maximum, shown by a fill rect (its anchors follow the
// value along the direction; a Filled image on it takes the value as its fill amount instead)
// and a handle rect. While interactable, pressing or dragging the first pointer on it sets the
// value from the pointer's place along the slider.
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;

    const Ref<RectTransform>& fillRect() const { return fillRect_; }
    void setFillRect(const Ref<RectTransform>& r);
    const Ref<RectTransform>& handleRect() const { return handleRect_; }
    void setHandleRect(const Ref<RectTransform>& r);
    Direction direction() const { return direction_; }
    void setDirection(Direction d);
    float minValue() const { return minValue_; }
    void setMinValue(float v);
    float maxValue() const { return maxValue_; }
    void setMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);

    // Reads clamped to [min, max] (rounded with whole numbers), whatever order the range and the
    // value were written in; the fill and handle follow every write at once.
    float value() const;
    void setValue(float v);
    // The value as a fraction 0..1 from the minimum to the maximum.
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    static void RegisterType();

  protected:
    void OnEnable() override;

  private:
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(const glm::vec2& screenPoint);

    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    Direction direction_ = Direction::LeftToRight;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;  // as written
};

}  // namespace engine
