/*
 * Takes a launched boulder from a scripted slide to free rolling and then to its removal. Shot
 * records the start and holds the body for the tween, ShotNextFrame starts the slide, and the
 * tween's completion calls Release, which hands the body to physics. Update runs throughout and
 * measures the drop from the height Shot stored, so Shot should come before the first Update.
 */
#include "game/play/RollingBall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/ForceMode.h"
#include "engine/time/Wait.h"
#include "engine/tween/Tweens.h"
#include "game/core/EventManager.h"

namespace game {

namespace {
constexpr float kSlideLength = 1.1f;
constexpr float kSlideSeconds = 0.3f;
constexpr float kMaxSpin = 20.0f;
}  // namespace

void RollingBall::RegisterType() {
    using R = RollingBall;
    engine::Registry::Register<R>("RollingBall")
        .Field("destroyYLimit", &R::destroyYLimit)
        .Field("startPosition", &R::startPosition)
        .Field("startScale", &R::startScale)
        // The slide: true while it runs.
        .ReadOnly("moveTween", &R::Sliding)
        .Field("renderer", &R::renderer)
        .Field("rigidbody", &R::rigidbody)
        .Field("collider", &R::collider)
        .Field("currentPosition", &R::currentPosition)
        .Field("speedMove", &R::speedMove);
}

void RollingBall::Awake() {
    renderer = GetComponent<engine::MeshRenderer>();
    rigidbody = GetComponent<engine::Rigidbody>();
    collider = GetComponent<engine::Collider>();
}

void RollingBall::Start() {
    EventManager::WorldResetEvent().Subscribe(this, &RollingBall::OnWorldReset);
    subscribed_ = true;
}

void RollingBall::OnDestroy() {
    // An object destroyed before its Start ran has no subscription to take back.
    if (subscribed_) EventManager::WorldResetEvent().Unsubscribe(this, &RollingBall::OnWorldReset);
    moveTween.Kill();
}

// Needs the final parent, rotation and local scale in place: the slide's direction and the scale
// that Update shrinks from are read here.
void RollingBall::Shot(Vec3 startPos, float s) {
    startScale = transform().localScale();
    startPosition = startPos;
    const Vec3 end = startPos + transform().forward() * kSlideLength;
    currentPosition = startPosition;
    transform().setPosition(currentPosition);
    if (rigidbody) {
        // While kinematic the body is not moved by gravity, so the tween alone sets the position.
        rigidbody->setIsKinematic(true);
        rigidbody->MovePosition(currentPosition);
        rigidbody->setMaxAngularVelocity(kMaxSpin);
    }
    if (renderer) renderer->setEnabled(true);
    speedMove = s;
    StartCoroutine(ShotNextFrame(end));
}

engine::Routine RollingBall::ShotNextFrame(Vec3 endPosition) {
    co_await engine::NextFrame();
    co_await engine::WaitForEndOfFrame();
    // A routine ends with its object, so reaching here means the boulder is still there.
    moveTween =
        engine::Tweens::Vector3(currentPosition, endPosition, kSlideSeconds, engine::Ref<Object>(this),
                                [this](Vec3 p) {
                                    currentPosition = p;
                                    transform().setPosition(currentPosition);
                                })
            .SetEase(engine::Ease::InSine)
            .OnComplete({*this, [this] { Release(); }});
}

void RollingBall::Release() {
    if (renderer) renderer->castShadows = true;
    if (!rigidbody) return;
    // Kinematic mode must end before the push, since forces do not move a kinematic body.
    // VelocityChange ignores mass: a speedMove of 2 adds 2 units per second to any boulder.
    rigidbody->setIsKinematic(false);
    rigidbody->AddForce(transform().forward() * speedMove, engine::ForceMode::VelocityChange);
}

void RollingBall::Update() {
    const float d = transform().position().y - startPosition.y;
    if (d < destroyYLimit) {
        Object::Destroy(gameObject());
        return;
    }
    if (d < 0.75f * destroyYLimit) {
        if (collider) collider->setEnabled(false);
        // Both terms are negative, so the factor falls from 1 to 0. With a limit of -100 shrinking
        // starts at d = -75; at d = -90 it is (-100 + 90) / -25 = 0.4.
        transform().setLocalScale(startScale * ((destroyYLimit - d) / (0.25f * destroyYLimit)));
    }
}

void RollingBall::OnWorldReset() {
    if (renderer) renderer->setEnabled(false);
    moveTween.Kill();
    Object::Destroy(gameObject());
}

}  // namespace game
