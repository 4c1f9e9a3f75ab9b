#pragma once
// Outline: an outline drawn around the graphic on the same object (a Text's caption outline),
// in its own colour, offset by its distance.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class Outline : public Behaviour {
  public:
    const glm::vec4& effectColor() const { return effectColor_; }
    void setEffectColor(const glm::vec4& c) { effectColor_ = c; }
    float alpha() const { return effectColor_.w; }
    void setAlpha(float a) { effectColor_.w = a; }
    // Offset of the outline in canvas units.
    const glm::vec2& effectDistance() const { return effectDistance_; }
    void setEffectDistance(const glm::vec2& d) { effectDistance_ = d; }

    static void RegisterType();

  private:
    glm::vec4 effectColor_{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance_{1.0f, -1.0f};
};

}  // namespace engine
