/*
 * Turns a fixed platform into a swinging one and puts it back on a world reset. Level activation
 * leads to SetDynamics, which records the pose and then adds body and hinge. The reset handler
 * undoes that in reverse, restores the pose and calls SetDynamics again, so both paths share one
 * set-up. The handler is subscribed from Awake until OnDestroy.
 */
#include "game/play/PlatformHinge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "game/core/EventManager.h"

namespace game {

void PlatformHinge::RegisterType() {
    using P = PlatformHinge;
    engine::Registry::Register<P>("PlatformHinge")
        .Field("width", &P::width)
        .Field("platformLenght", &P::platformLenght)
        .Field("initialPosition", &P::initialPosition)
        .Field("initialRotation", &P::initialRotation)
        .Field("rigidbody_", &P::rigidbody_)
        .Field("joint_", &P::joint_)
        .Field("height", &P::height)
        .Method("OnLevelReady", &P::OnLevelReady)
        .Method("SetDynamics", &P::SetDynamics);
}

void PlatformHinge::Awake() {
    EventManager::WorldResetEvent().Subscribe(this, &PlatformHinge::OnWorldReset);
}

void PlatformHinge::OnDestroy() {
    EventManager::WorldResetEvent().Unsubscribe(this, &PlatformHinge::OnWorldReset);
}

void PlatformHinge::OnLevelReady() {
    SetDynamics();
}

void PlatformHinge::SetDynamics() {
    // One body and one hinge: a second activation finds them in place.
    if (rigidbody_) return;
    initialPosition = transform().position();
    initialRotation = transform().rotation();
    rigidbody_ = gameObject().AddComponent<engine::Rigidbody>();
    rigidbody_->setMass(width * platformLenght);
    // Limit times length stays at 12.5, so longer platforms turn more slowly: length 1 allows
    // 12.5, length 5 allows 2.5. The length must not be zero.
    rigidbody_->setMaxAngularVelocity(12.5f / platformLenght);
    rigidbody_->setIsKinematic(false);
    joint_ = gameObject().AddComponent<engine::HingeJoint>();
    joint_->setAnchor(engine::math::Vec3(0.0f));
    joint_->setAxis(engine::math::Vec3(1.0f, 0.0f, 0.0f));
    joint_->setUseLimits(false);
    joint_->setEnableCollision(true);
}

void PlatformHinge::OnWorldReset() {
    // Before activation there is no recorded pose to return to.
    if (!rigidbody_) return;
    if (joint_) engine::Object::Destroy(joint_);
    rigidbody_->setVelocity(engine::math::Vec3(0.0f));
    rigidbody_->setAngularVelocity(engine::math::Vec3(0.0f));
    rigidbody_->setIsKinematic(true);
    engine::Object::Destroy(rigidbody_);
    // The pose goes back before SetDynamics, which records the current pose as the initial one;
    // the other way round, the swung pose would become the new start. SetDynamics also returns
    // early while rigidbody_ tests true, so the rebuild needs the reference to test false after
    // Destroy.
    transform().setPosition(initialPosition);
    transform().setRotation(initialRotation);
    SetDynamics();
}

}  // namespace game
