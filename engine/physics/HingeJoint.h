#pragma once
// HingeJoint: ties its object's body to another body (or to the world) so that they only turn
// about one axis through one point. Needs a Rigidbody on its own object. The angle is the body's
// turn about the axis relative to the connected body, 0 where the joint was made.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/physics/JointSettings.h"

class btHingeConstraint;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class HingeJoint final : public Component {
  public:
    HingeJoint();
    ~HingeJoint() override;
    // Registers the type with its reflected fields and methods.
    static void RegisterType();

    // Empty: the world.
    const Ref<Rigidbody>& connectedBody() const { return connectedBody_; }
    void setConnectedBody(const Ref<Rigidbody>& body);
    // The pivot in the body's local space, and the hinge axis in its local axes.
    const math::Vec3& anchor() const { return anchor_; }
    void setAnchor(const math::Vec3& a);
    const math::Vec3& axis() const { return axis_; }
    void setAxis(const math::Vec3& a);
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);

    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    JointLimits limits() const { return {limitMin_, limitMax_, limitBounciness_}; }
    void setLimits(const JointLimits& l);
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);
    JointMotor motor() const { return {motorTargetVelocity_, motorForce_, motorFreeSpin_}; }
    void setMotor(const JointMotor& m);
    bool useSpring() const { return useSpring_; }
    void setUseSpring(bool on);
    JointSpring spring() const { return {spring_, damper_, targetPosition_}; }
    void setSpring(const JointSpring& s);

    // Degrees, and degrees per second, of the body relative to the connected one.
    float angle() const;
    float velocity() const;

  protected:
    void OnLiveChanged(bool live) override;

  private:
    friend class PhysicsWorld;
    void Changed();              // the joint's frame or bodies changed: rebuild at the next update
    void ApplyDrives();          // limits and motor onto the constraint
    void PrepareStep(float dt);  // the motor impulse for the step and the spring torque
    void Drive(float dt);        // the motor's impulse, within its force

    Ref<Rigidbody> connectedBody_;
    math::Vec3 anchor_{0.0f};
    math::Vec3 axis_{1.0f, 0.0f, 0.0f};
    bool enableCollision_ = false;
    bool useLimits_ = false;
    float limitMin_ = 0.0f, limitMax_ = 0.0f, limitBounciness_ = 0.0f;
    bool useMotor_ = false;
    float motorTargetVelocity_ = 0.0f, motorForce_ = 0.0f;
    bool motorFreeSpin_ = false;
    bool useSpring_ = false;
    float spring_ = 0.0f, damper_ = 0.0f, targetPosition_ = 0.0f;

    // Bridge state, managed by the world.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btHingeConstraint> constraint_;
    Rigidbody* bodyA_ = nullptr;
    Rigidbody* bodyB_ = nullptr;
    bool dirty_ = true;
    bool warned_ = false;
};

}  // namespace engine
