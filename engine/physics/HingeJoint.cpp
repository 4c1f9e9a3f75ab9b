#include "engine/physics/HingeJoint.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/math/Scalar.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void HingeJoint::RegisterType() {
    // The frame and the switches act through their setters; the numbers of the limits, the motor
    // and the spring are applied together after a registry write (the spring is read each step).
    Registry::Register<HingeJoint>("HingeJoint")
        .Property("connectedBody", &HingeJoint::connectedBody, &HingeJoint::setConnectedBody)
        .Property("anchor", &HingeJoint::anchor, &HingeJoint::setAnchor)
        .Property("axis", &HingeJoint::axis, &HingeJoint::setAxis)
        .Property("enableCollision", &HingeJoint::enableCollision, &HingeJoint::setEnableCollision)
        .Property("useLimits", &HingeJoint::useLimits, &HingeJoint::setUseLimits)
        .Field("limitsMin", &HingeJoint::limitMin_)
        .Field("limitsMax", &HingeJoint::limitMax_)
        .Field("limitsBounciness", &HingeJoint::limitBounciness_)
        .Property("useMotor", &HingeJoint::useMotor, &HingeJoint::setUseMotor)
        .Field("motorTargetVelocity", &HingeJoint::motorTargetVelocity_)
        .Field("motorForce", &HingeJoint::motorForce_)
        .Field("motorFreeSpin", &HingeJoint::motorFreeSpin_)
        .Property("useSpring", &HingeJoint::useSpring, &HingeJoint::setUseSpring)
        .Field("spring", &HingeJoint::spring_)
        .Field("damper", &HingeJoint::damper_)
        .Field("springTargetPosition", &HingeJoint::targetPosition_)
        .OnWrite(&HingeJoint::ApplyDrives);
}

using namespace physics_detail;

HingeJoint::HingeJoint() = default;

HingeJoint::~HingeJoint() {
    if (world_) world_->RemoveJoint(*this);
}

void HingeJoint::OnLiveChanged(bool live) {
    if (live)
        PhysicsWorld::Of(gameObject()).AddJoint(*this);
    else if (world_)
        world_->RemoveJoint(*this);
}

void HingeJoint::Changed() {
    dirty_ = true;
    if (world_) world_->MarkDirty();
}

void HingeJoint::setConnectedBody(const Ref<Rigidbody>& body) {
    connectedBody_ = body;
    Changed();
}
void HingeJoint::setAnchor(const math::Vec3& a) {
    anchor_ = a;
    Changed();
}
void HingeJoint::setAxis(const math::Vec3& a) {
    axis_ = a;
    Changed();
}
void HingeJoint::setEnableCollision(bool on) {
    enableCollision_ = on;
    Changed();
}

void HingeJoint::setUseLimits(bool on) {
    useLimits_ = on;
    ApplyDrives();
}
void HingeJoint::setLimits(const JointLimits& l) {
    limitMin_ = l.min;
    limitMax_ = l.max;
    limitBounciness_ = l.bounciness;
    ApplyDrives();
}
void HingeJoint::setUseMotor(bool on) {
    useMotor_ = on;
    ApplyDrives();
}
void HingeJoint::setMotor(const JointMotor& m) {
    motorTargetVelocity_ = m.targetVelocity;
    motorForce_ = m.force;
    motorFreeSpin_ = m.freeSpin;
    ApplyDrives();
}
void HingeJoint::setUseSpring(bool on) {
    useSpring_ = on;
}
void HingeJoint::setSpring(const JointSpring& s) {
    spring_ = s.spring;
    damper_ = s.damper;
    targetPosition_ = s.targetPosition;
}

void HingeJoint::ApplyDrives() {
    if (!constraint_) return;
    if (useLimits_)
        constraint_->setLimit(limitMin_ * math::kDeg2Rad, limitMax_ * math::kDeg2Rad);
    else
        constraint_->setLimit(1.0f, -1.0f);  // a lower limit above the upper one frees the hinge
    // The motor is driven by PrepareStep, not by Bullet's: Bullet solves its motor in the limit's
    // row, and at a limit that row's impulse is unbounded, so the motor's force cap is lost and
    // the body is kicked off the limit at the target speed.
    constraint_->enableAngularMotor(false, 0.0f, 0.0f);
    if (bodyA_ && bodyA_->body_) bodyA_->body_->activate(true);
}

void HingeJoint::PrepareStep(float dt) {
    if (useMotor_ && bodyA_) Drive(dt);
    if (!useSpring_ || !bodyA_) return;
    float angleRad = constraint_->getHingeAngle();
    float spin = velocity() * math::kDeg2Rad;
    float torque = spring_ * (targetPosition_ * math::kDeg2Rad - angleRad) - damper_ * spin;
    btVector3 axis =
        bodyA_->body_->getWorldTransform().getBasis() * constraint_->getAFrame().getBasis().getColumn(2);
    bodyA_->body_->applyTorque(axis * torque);
    if (bodyB_) bodyB_->body_->applyTorque(-axis * torque);
    bodyA_->body_->activate(true);
}

// The motor's impulse for the step: what brings the relative spin about the axis to the target,
// at most the force for the step; with free spin it only speeds the hinge up towards the target.
void HingeJoint::Drive(float dt) {
    btRigidBody& a = *bodyA_->body_;
    btRigidBody* b = bodyB_ ? bodyB_->body_.get() : nullptr;
    btVector3 axis = a.getWorldTransform().getBasis() * constraint_->getAFrame().getBasis().getColumn(2);
    float k = axis.dot(a.getInvInertiaTensorWorld() * axis);
    if (b) k += axis.dot(b->getInvInertiaTensorWorld() * axis);
    if (k <= 0.0f) return;  // nothing about the axis can turn
    float target = motorTargetVelocity_ * math::kDeg2Rad;
    float spin = velocity() * math::kDeg2Rad;
    if (motorFreeSpin_ && (target >= 0.0f ? spin >= target : spin <= target)) return;
    float most = std::max(motorForce_, 0.0f) * dt;
    float impulse = std::clamp((target - spin) / k, -most, most);
    if (impulse == 0.0f) return;
    a.applyTorqueImpulse(axis * impulse);
    if (b) b->applyTorqueImpulse(-axis * impulse);
    a.activate(true);
    if (b) b->activate(true);
}

float HingeJoint::angle() const {
    if (!constraint_) return 0.0f;
    return constraint_->getHingeAngle() * math::kRad2Deg;
}

float HingeJoint::velocity() const {
    if (!constraint_ || !bodyA_) return 0.0f;
    const btRigidBody& a = *bodyA_->body_;
    btVector3 axis = a.getWorldTransform().getBasis() * constraint_->getAFrame().getBasis().getColumn(2);
    btVector3 w = a.getAngularVelocity();
    if (bodyB_) w -= bodyB_->body_->getAngularVelocity();
    return w.dot(axis) * math::kRad2Deg;
}

}  // namespace engine
