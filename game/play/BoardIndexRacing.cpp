/*
 * Moves the label and turns it to the camera rig, and writes its text only when it differs.
 */
#include "game/play/BoardIndexRacing.h"

#include "engine/core/Registry.h"
#include "game/play/OrbitCamera.h"

namespace game {

void BoardIndexRacing::RegisterType() {
    engine::Registry::Register<BoardIndexRacing>("BoardIndexRacing")
        .Field("textMesh", &BoardIndexRacing::textMesh)
        .Method("ChangeValueText", &BoardIndexRacing::ChangeValueText);
}

void BoardIndexRacing::ChangePos(engine::math::Vec3 pos) {
    transform().setPosition(pos);
    // The position is set first because LookAt aims from there; without a camera rig the old
    // rotation stays.
    if (auto camera = OrbitCamera::GetInstance())
        transform().LookAt(camera->transform().position(), engine::math::Vec3(0.0f, 1.0f, 0.0f));
}

void BoardIndexRacing::ChangeValueText(const std::string& value) {
    if (textMesh && textMesh->text != value) textMesh->text = value;
}

}  // namespace game
