/*
 * Bridges a component to its Bullet rigid body. The setters of mass, drag, gravity, constraints
 * and sleeping keep the value here and pass it on when there is a body, mostly through the Apply
 * methods. Forces, torques and postponed moves are not handed to Bullet at once: they collect in
 * fields, with pending_ raised, for the next step. OnLiveChanged brings the body into its world
 * and out again, so methods test body_, world_ or InWorld() for how much of the bridge exists.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::RegisterType() {
    Registry::Enum<RigidbodyConstraints>("RigidbodyConstraints",
                                         {{"None", RigidbodyConstraints::None},
                                          {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
                                          {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
                                          {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
                                          {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
                                          {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
                                          {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
                                          {"FreezePosition", RigidbodyConstraints::FreezePosition},
                                          {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
                                          {"FreezeAll", RigidbodyConstraints::FreezeAll}});
    Registry::Register<Rigidbody>("Rigidbody")
        .Property("mass", &Rigidbody::mass, &Rigidbody::setMass)
        .Property("drag", &Rigidbody::drag, &Rigidbody::setDrag)
        .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag)
        .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
        .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setIsKinematic)
        .Property("constraints", &Rigidbody::constraints, &Rigidbody::setConstraints)
        .Property("maxAngularVelocity", &Rigidbody::maxAngularVelocity, &Rigidbody::setMaxAngularVelocity)
        .Property("sleepThreshold", &Rigidbody::sleepThreshold, &Rigidbody::setSleepThreshold)
        .Method("WakeUp", &Rigidbody::WakeUp)
        .Method("Sleep", &Rigidbody::Sleep);
}

using namespace physics_detail;

Rigidbody::Rigidbody() : maxAngularVelocity_(Physics::defaultMaxAngularVelocity()) {}

// The body leaves its world before the members it owns are destroyed.
Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnLiveChanged(bool live) {
    if (live) {
        PhysicsWorld::Of(gameObject()).AddBody(*this);
    } else {
        if (world_) world_->RemoveBody(*this);
        // Forces and moves asked for before the switch must not act when the body comes back.
        ClearPending();
    }
}

// The move targets keep their old values; clearing the flags is what cancels them.
void Rigidbody::ClearPending() {
    const math::Vec3 zero(0.0f);
    force_ = torque_ = acceleration_ = angularAcceleration_ = zero;
    impulse_ = angularImpulse_ = deltaV_ = deltaW_ = zero;
    movePending_ = rotatePending_ = false;
    pending_ = false;
}

// ---- properties ------------------------------------------------------------------------------

void Rigidbody::setMass(float kg) {
    // The floor keeps the mass positive, as Bullet takes a mass of 0 for a static body.
    mass_ = std::max(kg, 1e-7f);
    if (!InWorld() || kinematicInWorld_) return;
    btVector3 inertia(0, 0, 0);
    // Without colliders there is no shape to derive an inertia from, so a tenth of the mass is
    // used on each axis: mass 2 gives 0.2. An inertia of 0 would leave the body unable to turn.
    if (solids_.empty()) {
        float i = 0.1f * mass_;
        inertia = btVector3(i, i, i);
    } else {
        body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
    }
    body_->setMassProps(mass_, inertia);
    // setMassProps changes only the local inverse inertia; the world-space tensor has to be
    // rebuilt from it.
    body_->updateInertiaTensor();
    // Bullet holds gravity as a force, mass times acceleration, so it is set again for the new
    // mass.
    ApplyGravity();
}

void Rigidbody::setDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    ApplyDamping();
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    ApplyDamping();
}

// The solver changes the velocity inside Bullet, so velocity_ is read only while there is no body.
math::Vec3 Rigidbody::velocity() const {
    return body_ ? ToGlm(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const math::Vec3& v) {
    velocity_ = v;
    if (!body_) return;
    body_->setLinearVelocity(ToBt(v));
    // Setting a velocity does not wake a sleeping body in Bullet, so it is woken here.
    if (InWorld() && !kinematicInWorld_) body_->activate(true);
}

math::Vec3 Rigidbody::angularVelocity() const {
    return body_ ? ToGlm(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const math::Vec3& w) {
    angularVelocity_ = w;
    if (!body_) return;
    body_->setAngularVelocity(ToBt(w));
    if (InWorld() && !kinematicInWorld_) body_->activate(true);
}

void Rigidbody::setMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = std::max(radiansPerSecond, 0.0f);
}

void Rigidbody::setIsKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    if (world_) world_->MarkDirty();  // the body re-enters the world in its new mode
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    ApplyGravity();
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    ApplyFactors();
}

void Rigidbody::setSleepThreshold(float threshold) {
    sleepThreshold_ = std::max(threshold, 0.0f);
    ApplySleeping();
}

void Rigidbody::ApplyProperties() {
    ApplyDamping();
    ApplyGravity();
    ApplyFactors();
    ApplySleeping();
}

// A drag of 1 gives a damping of 1 - 0.368 = 0.632, and a step of 0.02 s then keeps 0.368^0.02 =
// 0.98 of the velocity. The setters' clamp at 0 keeps the result from going negative.
void Rigidbody::ApplyDamping() {
    // Bullet scales velocity by (1 - damping)^dt each step; this damping makes that exp(-drag * dt).
    if (body_) body_->setDamping(1.0f - std::exp(-drag_), 1.0f - std::exp(-angularDrag_));
}

void Rigidbody::ApplyGravity() {
    if (!body_) return;
    int flags = body_->getFlags();
    if (useGravity_) {
        body_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(InWorld() ? world_->bt().getGravity() : ToBt(Physics::gravity()));
    } else {
        // Zero gravity alone would not last: Bullet copies the world's gravity into a body when it
        // is added or when that gravity changes, unless this flag is set.
        body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
}

// Bullet scales motion by these factors on each world axis, so 0 freezes an axis and 1 leaves it
// free: FreezePositionY alone gives a linear factor of (1, 0, 1).
void Rigidbody::ApplyFactors() {
    if (!body_) return;
    auto free = [this](RigidbodyConstraints bit) { return HasAny(constraints_, bit) ? 0.0f : 1.0f; };
    body_->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                     free(RigidbodyConstraints::FreezePositionY),
                                     free(RigidbodyConstraints::FreezePositionZ)));
    body_->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                      free(RigidbodyConstraints::FreezeRotationY),
                                      free(RigidbodyConstraints::FreezeRotationZ)));
}

void Rigidbody::ApplySleeping() {
    if (!body_) return;
    if (kinematicInWorld_ || sleepThreshold_ <= 0.0f) {
        body_->forceActivationState(DISABLE_DEACTIVATION);
        return;
    }
    // The threshold is an energy per unit mass: e = v^2 / 2.
    float v = std::sqrt(2.0f * sleepThreshold_);
    // The default threshold of 0.005 gives v = sqrt(0.01) = 0.1, used for both the linear and the
    // angular speed.
    body_->setSleepingThresholds(v, v);
    // Bullet's setActivationState will not leave DISABLE_DEACTIVATION, so a body that was kept
    // awake needs the forced call before it can sleep again.
    if (body_->getActivationState() == DISABLE_DEACTIVATION) body_->forceActivationState(ACTIVE_TAG);
}

// ---- placement -------------------------------------------------------------------------------

math::Vec3 Rigidbody::position() const {
    return transform().position();
}

void Rigidbody::setPosition(const math::Vec3& p) {
    transform().setPosition(p);
}

math::Quat Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::setRotation(const math::Quat& q) {
    transform().setRotation(q);
}

void Rigidbody::InterpolatedPose(float t, math::Vec3& p, math::Quat& q) const {
    p = transform().position();
    q = transform().rotation();
    // An exact match means the transform still has the pose of the last step. After a teleport it
    // differs, and blending would draw the body where it never was.
    if (!stepped_ || p != stepToPos_ || q != stepToRot_) return;
    // Beyond 0..1 the blend would overshoot the two poses. From x = 0 to x = 2, a t of 0.25 gives
    // 0.5.
    t = std::clamp(t, 0.0f, 1.0f);
    p = glm::mix(stepFromPos_, stepToPos_, t);
    q = glm::slerp(stepFromRot_, stepToRot_, t);
}

void Rigidbody::MovePosition(const math::Vec3& p) {
    // Without a world no step will come to carry out the move, so it happens at once. With one, a
    // later call before the step replaces the target.
    if (!world_) {
        transform().setPosition(p);
        return;
    }
    moveTarget_ = p;
    movePending_ = true;
    pending_ = true;
}

void Rigidbody::MoveRotation(const math::Quat& q) {
    if (!world_) {
        transform().setRotation(q);
        return;
    }
    rotateTarget_ = glm::normalize(q);
    rotatePending_ = true;
    pending_ = true;
}

// ---- forces ----------------------------------------------------------------------------------

void Rigidbody::AddForce(const math::Vec3& f, ForceMode mode) {
    // Without a world the force is dropped, not kept for later.
    if (!world_) return;
    // Each mode has its own sum because the units differ. Calls in one mode add up: (0, 5, 0)
    // twice leaves (0, 10, 0).
    switch (mode) {
        case ForceMode::Force:
            force_ += f;
            break;
        case ForceMode::Acceleration:
            acceleration_ += f;
            break;
        case ForceMode::Impulse:
            impulse_ += f;
            break;
        case ForceMode::VelocityChange:
            deltaV_ += f;
            break;
    }
    pending_ = true;
    WakeUp();
}

// The rotation at the time of the call is used; turning the body before the step does not turn the
// stored force.
void Rigidbody::AddRelativeForce(const math::Vec3& f, ForceMode mode) {
    AddForce(rotation() * f, mode);
}

void Rigidbody::AddTorque(const math::Vec3& t, ForceMode mode) {
    if (!world_) return;
    switch (mode) {
        case ForceMode::Force:
            torque_ += t;
            break;
        case ForceMode::Acceleration:
            angularAcceleration_ += t;
            break;
        case ForceMode::Impulse:
            angularImpulse_ += t;
            break;
        case ForceMode::VelocityChange:
            deltaW_ += t;
            break;
    }
    pending_ = true;
    WakeUp();
}

void Rigidbody::AddRelativeTorque(const math::Vec3& t, ForceMode mode) {
    AddTorque(rotation() * t, mode);
}

// The torque is arm x force, the arm starting at the origin, which is the centre of mass: (0, 10,
// 0) applied one unit along +X gives a torque of (0, 0, 10).
void Rigidbody::AddForceAtPosition(const math::Vec3& f, const math::Vec3& worldPoint, ForceMode mode) {
    AddForce(f, mode);
    AddTorque(glm::cross(worldPoint - position(), f), mode);
}

// A spin of (0, 0, 2) adds (0, 2, 0) at a point one unit along +X.
math::Vec3 Rigidbody::GetPointVelocity(const math::Vec3& worldPoint) const {
    return velocity() + glm::cross(angularVelocity(), worldPoint - position());
}

// ---- sleeping --------------------------------------------------------------------------------

void Rigidbody::Sleep() {
    if (!InWorld() || kinematicInWorld_) return;
    // Pending forces are dropped too, or they would still be waiting to move the body after it was
    // put to sleep.
    ClearPending();
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // Bullet ignores this call under DISABLE_DEACTIVATION, so a body with a sleep threshold of 0
    // stops but stays awake.
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (InWorld() && !kinematicInWorld_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return InWorld() && !kinematicInWorld_ && body_->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
