/*
 * Reads the world angles once at start, then advances only the stored yaw and writes all three
 * back, so a 0.02 s frame adds 2 degrees.
 */
#include "game/play/Rotate.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace game {

void Rotate::RegisterType() {
    engine::Registry::Register<Rotate>("Rotate").Field("angle", &Rotate::angle);
}

void Rotate::Start() {
    angle = transform().eulerAngles();
}

void Rotate::Update() {
    angle.y += 100.0f * engine::Time::deltaTime();
    transform().setEulerAngles(angle);
}

}  // namespace game
