#pragma once
// SkinMount: how a ball visual wears a skin of three pooled parts (core, body, tire). The player's
// visual and the rivals' share it, so a skin sits alike on every ball.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/BallObject.h"

namespace game {

class SkinMount {
  public:
    // The parts a visual has mounted, as its own fields.
    struct Parts {
        engine::Ref<engine::GameObject>& objCore;
        engine::Ref<engine::GameObject>& objBody;
        engine::Ref<engine::GameObject>& objTire;
    };
    struct Mounts {
        const engine::Ref<engine::Transform>& parentCore;
        const engine::Ref<engine::Transform>& parentBody;
        const engine::Ref<engine::Transform>& parentTire;
    };

    // Switches the mounted parts off (back to their pools) and mounts the given ones; a missing
    // part is skipped. The pool hands parts out switched on, so nothing is switched on here.
    static void Change(const BallObject& ballObject, Parts parts, Mounts mounts);
    // Detaches the mounted parts that are on (keeping where they are) and switches them off, so
    // they return to their pools and outlive the visual that wore them.
    static void Release(Parts parts);
};

}  // namespace game
