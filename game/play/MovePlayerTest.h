#pragma once
// MovePlayerTest: a keyboard-only test mover. Every physics step the arrow keys "up" and "down"
// push a rigid body along its heading and against it, the push building up while a key is held
// and halving every step after release, and "left" and "right" turn the body's velocity about
// the vertical, less the faster it goes. Nothing in the game places it; a test scene may.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace engine {
class Rigidbody;
}

namespace game {

class MovePlayerTest : public engine::Behaviour {
  public:
    static void RegisterType();

    void FixedUpdate() override;
    void HandleKeyboard();

    float keyboardForwardForcePower = 0.0f;
    float keyboardForwardForcePowerMax = 80.0f;
    // Damps the push and the turning; nothing here changes it.
    float velocityMagnitude = 0.0f;
    // The direction of the forward push; nothing here changes it.
    engine::math::Vec3 heading{0.0f, 0.0f, 1.0f};
    engine::Ref<engine::Rigidbody> rigidbody;
    float keyboardBackwardForcePower = 0.0f;
    float keyboardBackwardForcePowerMax = 80.0f;
};

}  // namespace game
