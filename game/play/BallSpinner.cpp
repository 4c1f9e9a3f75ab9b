/*
 * Adds each frame's time to a running sum and sets the local rotation from that sum outright, so
 * 0.09 seconds gives 90 degrees.
 */
#include "game/play/BallSpinner.h"

#include "engine/core/Registry.h"
#include "engine/math/Rotation.h"
#include "engine/time/Time.h"

namespace game {

void BallSpinner::RegisterType() {
    engine::Registry::Register<BallSpinner>("BallSpinner").Field("speed", &BallSpinner::speed);
}

void BallSpinner::Update() {
    speed += engine::Time::deltaTime();
    transform().setLocalRotation(engine::math::Euler(1000.0f * speed, 0.0f, 0.0f));
}

}  // namespace game
