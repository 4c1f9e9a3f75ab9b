#pragma once
// Rigidbody: puts its object under the physics solver. The colliders on its object and on its
// children (down to the next body) form its shape; its origin is the object's origin, which is
// also its centre of mass.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;

class Rigidbody final : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;
    // Registers the type with its reflected fields and methods.
    static void RegisterType();

    float mass() const { return mass_; }
    void setMass(float kg);  // at least 1e-7
    // Linear and angular drag: each step multiplies the velocity by exp(-drag * step).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);

    // Velocity writes wake the body. A kinematic body's velocity is the one its moves give it.
    math::Vec3 velocity() const;
    void setVelocity(const math::Vec3& v);
    math::Vec3 angularVelocity() const;
    void setAngularVelocity(const math::Vec3& w);
    // The spin cap in radians per second, applied after each step (default from the settings, 7).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radiansPerSecond);

    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints c);
    // Mass-normalised kinetic energy below which the body may fall asleep; 0 keeps it awake.
    float sleepThreshold() const { return sleepThreshold_; }
    void setSleepThreshold(float threshold);

    // The body's placement (its transform's world position and rotation). Setting teleports it.
    math::Vec3 position() const;
    void setPosition(const math::Vec3& p);
    math::Quat rotation() const;
    void setRotation(const math::Quat& q);
    // Where to draw the body between steps (frames and steps do not line up): `t` (0..1) of the
    // way from its pose before the last step to its pose after it, or its current placement when
    // something has moved it since. Reads only; the body's state is never interpolated.
    void InterpolatedPose(float t, math::Vec3& position, math::Quat& rotation) const;
    // Moves reached at the next step. A kinematic body travels there during the step, pushing and
    // carrying what it touches; a dynamic one is placed there.
    void MovePosition(const math::Vec3& p);
    void MoveRotation(const math::Quat& q);

    // Forces and torques in world axes (Relative: in the body's axes); they wake the body.
    // Continuous modes act over the next step; instant ones at its start.
    void AddForce(const math::Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const math::Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const math::Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const math::Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const math::Vec3& force, const math::Vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    // Velocity of a world point moving with the body.
    math::Vec3 GetPointVelocity(const math::Vec3& worldPoint) const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

  protected:
    void OnLiveChanged(bool live) override;

  private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class Physics;
    friend class Collider;
    friend class HingeJoint;
    void ApplyProperties();  // all stored properties onto the Bullet body
    void ApplyDamping();
    void ApplyGravity();
    void ApplyFactors();
    void ApplySleeping();
    bool InWorld() const { return world_ && inWorld_; }
    void ClearPending();

    // What every step reads, together at the front (bridge state, managed by the world).
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    bool inWorld_ = false;
    bool kinematicInWorld_ = false;  // the mode the body was added with
    bool pending_ = false;           // a force, torque or move waits for the next step
    bool movePending_ = false, rotatePending_ = false;
    bool appliedThisStep_ = false;
    int layer_ = 0;
    float maxAngularVelocity_;
    math::Vec3 syncedPos_{0.0f};  // the pose last given to or taken from Bullet
    math::Quat syncedRot_{1, 0, 0, 0};
    uint32_t syncedVersion_ = 0;  // its transform's placement version at that pose
    math::Vec3 scale_{1.0f};      // its object's world scale when its shape was built
    math::Vec3 preStepVelocity_{0.0f};
    // World poses before and after the last step, for drawing between steps.
    math::Vec3 stepFromPos_{0.0f}, stepToPos_{0.0f};
    math::Quat stepFromRot_{1, 0, 0, 0}, stepToRot_{1, 0, 0, 0};
    bool stepped_ = false;
    math::Vec3 moveTarget_{0.0f};
    math::Quat rotateTarget_{1, 0, 0, 0};

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float sleepThreshold_ = 0.005f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    math::Vec3 velocity_{0.0f};  // kept while the body is out of the world
    math::Vec3 angularVelocity_{0.0f};

    // Pending until the next step.
    math::Vec3 force_{0.0f}, torque_{0.0f};
    math::Vec3 acceleration_{0.0f}, angularAcceleration_{0.0f};
    math::Vec3 impulse_{0.0f}, angularImpulse_{0.0f};
    math::Vec3 deltaV_{0.0f}, deltaW_{0.0f};

    // Bridge state, managed by the world.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCollisionShape> empty_;
    std::vector<Collider*> solids_;  // colliders forming the shape, compound child order
    std::vector<std::shared_ptr<btCollisionShape>> held_;  // their shapes, kept until the next rebuild
    int bodyId_ = 0;  // its world's number for it (pairs of one body's parts are never tested)
};

}  // namespace engine
