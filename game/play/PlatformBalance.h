#pragma once
// PlatformBalance: a see-saw of a course piece. In tilt mode it gets a hinge through its own origin
// about its local right axis when its piece becomes the current level; it tilts under whatever
// lies on it, within ±angleLimit, and once free for ten physics steps a motor levels it again,
// harder the further it leans. In automatic mode it rocks between the limits by itself,
// kinematically. A world reset puts it back, idle and kinematic, in its set-up rotation until its
// piece activates it again; the game's freeze holds a tilting see-saw still.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class PlatformBalance : public engine::Behaviour {
  public:
    static void RegisterType();

    void Awake() override;
    // The balance step.
    void FixedUpdate() override;
    // The contact counters (tilt mode only).
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnDestroy() override;

    // Activation by the level piece: the rocking axis is taken now, and the see-saw is set up when
    // it is not yet.
    void Init();
    // The set-up: the hinge in tilt mode, the rocking's start in automatic mode.
    void Initialize();

    float angleLimit = 15.0f;
    bool autoMovement = false;
    float autoMovementSpeed = 10.0f;      // degrees per second
    float autoMovementStartDelay = 0.0f;  // seconds from set-up

    // State (the dump shows it).
    int contacts = 0;  // bodies touching it that it counted when they came
    bool activated = false;
    float currentAngle = 0.0f;
    engine::math::Quat inititalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::math::Vec3 rotateDirection{0.0f};
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::HingeJoint> hingeJoint;
    bool isActive = false;
    int wait = 10;
    bool init = true;
    float direction = 1.0f;
    float startTime = 0.0f;
    bool autoRunning = false;
    float myTime = -9999.0f;

  private:
    // The colliders counted in `contacts`, one entry per counted begin: only their ends count
    // down, so a contact that began before the hinge existed cannot take the count below zero.
    std::vector<engine::Ref<engine::Collider>> counted_;
    // Whether the body was kinematic when the game froze (it is held kinematic until the unfreeze).
    bool frozen_ = false;
    bool kinematicBeforeFreeze_ = false;

    void OnWorldReset();
    void OnGameFreeze();
    void OnGameUnfreeze();
    void TiltStep();
    void AutoStep(float step);
};

}  // namespace game
