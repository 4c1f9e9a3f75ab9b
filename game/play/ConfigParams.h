#pragma once
// ConfigParams: tuning values fixed for the whole run: the ball's mass, drag, touch sensitivity
// and push powers, and the camera's base distance and pitch (at which the steering plane is
// level). A component type only so that scenes may carry it.
#include "engine/core/Behaviour.h"

namespace game {

class ConfigParams : public engine::Behaviour {
  public:
    static void RegisterType();

    static constexpr float camDistance = 5.8f;
    static constexpr float camAngleVertical = 20.0f;
    static constexpr float ballMass = 5.0f;
    static constexpr float touchSensitivity = 2.0f;
    static constexpr float forcePower = 3.5f;
    static constexpr float torquePower = 1.0f;
    static constexpr float forcePowerAir = 0.4f;
    static constexpr float torquePowerAir = 0.3f;
    static constexpr float forcePowerSlippery = 0.25f;
    static constexpr float torquePowerSlippery = 1.5f;
    static constexpr float ballDrag = 0.2f;

    // The effective powers: touchSensitivity times each power.
    static constexpr float ForcePower() { return touchSensitivity * forcePower; }
    static constexpr float TorquePower() { return touchSensitivity * torquePower; }
    static constexpr float ForcePowerAir() { return touchSensitivity * forcePowerAir; }
    static constexpr float TorquePowerAir() { return touchSensitivity * torquePowerAir; }
    static constexpr float ForcePowerSlippery() { return touchSensitivity * forcePowerSlippery; }
    static constexpr float TorquePowerSlippery() { return touchSensitivity * torquePowerSlippery; }
};

}  // namespace game
