#pragma once
// DestroyFollowVelocity: a loose debris body of a course piece. It may sit switched off in its
// template; when its piece becomes the current level it switches on and applies its mass (per unit
// of its local x scale) and its spin cap, each unless -1. Once on, it destroys its object when the
// body falls at 70 units a second or faster.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class DestroyFollowVelocity : public engine::Behaviour {
  public:
    static void RegisterType();

    void Update() override;

    // Activation by the piece.
    void Init();
    // Takes the body of its own object when none is set; for the scene.
    void AddRig();

    engine::Ref<engine::Rigidbody> rig;
    // Radians per second; -1 leaves the body's own.
    float maxAngular = -1.0f;
    // Per unit of local x scale; -1 leaves the body's own.
    float mass = -1.0f;
};

}  // namespace game
