#pragma once
// SkinableRotate: turns its object about its own up axis by a whole number of degrees every frame
// (ball skins' spinning parts); the rate follows the frame rate, not the clock.
#include "engine/core/Behaviour.h"

namespace game {

class SkinableRotate : public engine::Behaviour {
  public:
    static void RegisterType();

    void Update() override;

    // Degrees per frame.
    int speed = 0;
};

}  // namespace game
