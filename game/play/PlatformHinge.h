#pragma once
// PlatformHinge: a platform of a course piece that stands fixed until its piece becomes the current
// level; then it gets a dynamic body of mass width × length and a free hinge through its own origin
// about its local right axis, so it swings under any load. A world reset rebuilds body and hinge
// where it stood when it first became dynamic, level again.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class PlatformHinge : public engine::Behaviour {
  public:
    static void RegisterType();

    void Awake() override;
    void OnDestroy() override;

    // Activation by the level piece.
    void OnLevelReady();
    // The body and the hinge.
    void SetDynamics();

    float width = 1.0f;
    float platformLenght = 1.0f;

    // State (the dump shows it).
    engine::math::Vec3 initialPosition{0.0f};
    engine::math::Quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::Rigidbody> rigidbody_;
    engine::Ref<engine::HingeJoint> joint_;

    // Set with the template; nothing reads it.
    float height = 0.5f;

  private:
    void OnWorldReset();
};

}  // namespace game
