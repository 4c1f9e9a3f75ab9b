#pragma once
// AutoDeactive: switches its object off (or removes it) a set time after each time it is switched
// on: short-lived effects and labels of the scene and the templates.
#include "engine/core/Behaviour.h"

namespace game {

class AutoDeactive : public engine::Behaviour {
  public:
    static void RegisterType();

    void OnEnable() override;

    // Removes the object when isDestroy is set, then switches it off.
    void Deactive();

    // Seconds of game time; 0 switches the component off.
    float delayTime = 0.0f;
    bool isDestroy = false;
};

}  // namespace game
