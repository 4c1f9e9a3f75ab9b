/*
 * Turns an object in place by each frame's share of its rate: with angle at 90, a 0.02 s frame
 * turns it 1.8 degrees. The pivot is read every frame, so the object may be moved while it turns.
 */
#include "game/play/RotateControl.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace game {

void RotateControl::RegisterType() {
    engine::Registry::Register<RotateControl>("RotateControl")
        .Field("axisRotate", &RotateControl::axisRotate)
        .Field("angle", &RotateControl::angle)
        .Field("isLocal", &RotateControl::isLocal)
        .Method("StopRotate", &RotateControl::StopRotate);
}

void RotateControl::Start() {
    // Once: the axis stays fixed in the world however the object turns after.
    if (isLocal) axisRotate = transform().TransformDirection(axisRotate);
}

void RotateControl::Update() {
    transform().RotateAround(transform().position(), axisRotate, angle * engine::Time::deltaTime());
}

// Only the rate is cleared; Update goes on with a zero step, so setting angle again resumes the
// turn.
void RotateControl::StopRotate() {
    angle = 0.0f;
}

}  // namespace game
