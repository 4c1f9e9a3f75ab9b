/*
 * Adds speed to the local yaw on each Update with no time factor: a speed of 6 makes a full turn
 * in 60 frames.
 */
#include "game/play/SkinableRotate.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"

namespace game {

void SkinableRotate::RegisterType() {
    engine::Registry::Register<SkinableRotate>("SkinableRotate").Field("speed", &SkinableRotate::speed);
}

void SkinableRotate::Update() {
    engine::Transform& t = transform();
    t.setLocalEulerAngles(t.localEulerAngles() + engine::math::Vec3(0.0f, static_cast<float>(speed), 0.0f));
}

}  // namespace game
