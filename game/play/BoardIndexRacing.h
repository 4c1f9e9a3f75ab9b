#pragma once
// BoardIndexRacing: the floating label above a ball (the player's rank in a race, a rival's rank
// or name), a world-space text that a ball visual moves beside its ball and turns to the camera.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/render/TextMesh.h"

namespace game {

class BoardIndexRacing : public engine::Behaviour {
  public:
    static void RegisterType();

    // Puts the board at `pos`, its forward axis pointing at the camera rig, world up as up.
    void ChangePos(engine::math::Vec3 pos);
    // Shows `value`, leaving the label alone when it already shows exactly that.
    void ChangeValueText(const std::string& value);

    // Set with the scene. The label reads from behind the board's forward axis, so it sits on a
    // child turned half a turn.
    engine::Ref<engine::TextMesh> textMesh;
};

}  // namespace game
