#pragma once
// Graphic: the base of what the UI draws (Image, RawImage, Text): a colour and whether the
// pointer can hit it. Graphics live on objects with a RectTransform; the event system's
// raycasts find the enabled graphics of active objects whose raycastTarget is on.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
  public:
    const glm::vec4& color() const { return color_; }
    void setColor(const glm::vec4& c) { color_ = c; }
    float alpha() const { return color_.w; }
    void setAlpha(float a) { color_.w = a; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    // The object's RectTransform; nullptr when it has a plain one (then it is never hit).
    RectTransform* rectTransform() const;
    // The root canvas above it, or nullptr.
    Canvas* canvas() const;

    // Whether a screen point lies on this graphic (its rect, seen along the screen's normal).
    virtual bool Raycast(const glm::vec2& screenPoint) const;

    static void RegisterType();

  protected:
    explicit Graphic(const glm::vec4& color = glm::vec4(1.0f)) : color_(color) {}
    void Awake() override;

  private:
    glm::vec4 color_;
    bool raycastTarget_ = true;
};

}  // namespace engine
