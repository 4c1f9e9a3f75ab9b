#pragma once
// RotateControl: turns its object about its own position around a fixed axis at a set rate, until
// told to stop (the super-bonus roulette's wheel stops when the ball hits a segment).
#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"

namespace game {

class RotateControl : public engine::Behaviour {
  public:
    static void RegisterType();

    void Start() override;
    void Update() override;

    // Holds the wheel at its present orientation.
    void StopRotate();

    // World axes, or the object's own when isLocal (converted once, at start).
    engine::math::Vec3 axisRotate{0.0f, 1.0f, 0.0f};
    // Degrees per second of game time.
    float angle = 0.0f;
    bool isLocal = false;
};

}  // namespace game
