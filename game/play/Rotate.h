#pragma once
// Rotate: spins its object about world up at 100 degrees per second, keeping the tilt it started
// with (decorations of the courses and menus).
#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"

namespace game {

class Rotate : public engine::Behaviour {
  public:
    static void RegisterType();

    void Start() override;
    void Update() override;

    // Working state: the world rotation angles it sets each frame.
    engine::math::Vec3 angle{0.0f};
};

}  // namespace game
