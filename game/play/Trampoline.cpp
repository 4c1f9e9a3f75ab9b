/*
 * Launches the player's ball when it enters the trigger, then plays the sound and bounces the
 * visible pad. OnTriggerEnter does the launch and calls PlaySound and DoAnimation, which can also
 * be called alone and do not affect the ball. The pad's movement is purely visual: the launch
 * speed comes from force, not from the tween.
 */
#include "game/play/Trampoline.h"

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/Audio.h"
#include "game/play/BallBehaviour.h"

namespace game {

namespace {
constexpr float kBounce = 0.4f;       // how far the pad rises
constexpr float kBounceTime = 0.08f;  // each way
}  // namespace

void Trampoline::RegisterType() {
    using T = Trampoline;
    engine::Registry::Register<T>("Trampoline")
        .Field("force", &T::force)
        .Field("trampoline", &T::trampoline)
        .Field("trampolineInitialY", &T::trampolineInitialY)
        .Field("firstTime", &T::firstTime)
        .Method("SetForce", &T::SetForce)
        .Method("PlaySound", &T::PlaySound)
        .Method("DoAnimation", &T::DoAnimation);
}

void Trampoline::Start() {
    // The volume is drawn in the editor only: in play the ball meets it unseen.
    if (auto r = GetComponent<engine::MeshRenderer>()) engine::Object::Destroy(r);
    if (auto f = GetComponent<engine::MeshFilter>()) engine::Object::Destroy(f);
}

void Trampoline::OnTriggerEnter(engine::Collider& other) {
    auto ball = BallBehaviour::GetInstance();
    if (!ball || &other.gameObject() != &ball->gameObject()) return;
    auto body = other.attachedRigidbody();
    // A ball without a body gets no launch, and no sound or bounce either.
    if (!body) return;
    const engine::Transform& t = transform();
    engine::math::Vec3 n = t.up();
    // Normalizing a zero-length axis would divide by zero and put NaN into the ball's velocity; a
    // zero vector adds no push instead.
    n = glm::length(n) > 1e-5f ? glm::normalize(n) : engine::math::Vec3(0.0f);
    engine::math::Vec3 local = t.InverseTransformDirection(body->velocity());
    // Dropping the part along the up axis makes the launch independent of the fall. On a level
    // trampoline with force 10, a velocity of (3, -8, 2) becomes (3, 10, 2).
    local.y = 0.0f;
    const engine::math::Vec3 v = t.TransformDirection(local) + n * force;
    body->setVelocity(v);
    if (engine::log::DebugEnabled())
        engine::log::Debug(
            "platform: Trampoline '{}' launched the ball at {:.3f} s: velocity ({:.2f}, {:.2f}, {:.2f})",
            name(), engine::Time::time(), v.x, v.y, v.z);
    PlaySound();
    DoAnimation();
}

void Trampoline::SetForce(float newForce) {
    force = newForce;
}

void Trampoline::PlaySound() {
    auto source = GetComponent<engine::AudioSource>();
    if (!source) {
        // The added source stays on the object, so the next call finds it and sounds do not pile
        // up components.
        source = gameObject().AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
    }
    source->spatialBlend = 1.0f;
    source->spread = 360.0f;
    Audio::PlaySoundTrampoline(source);
}

void Trampoline::DoAnimation() {
    if (!trampoline) return;
    engine::Ref<engine::Transform> pad(trampoline->transform());
    // The rest height is read once, before the first bounce. Reading it again during a bounce
    // would take a raised pad as its rest position, and the pad would creep upwards.
    if (firstTime) {
        trampolineInitialY = pad->localPosition().y;
        firstTime = false;
    }
    // A second hit during a bounce replaces the running sequence, so two tweens never pull at the
    // pad together. The new one starts from the present height but uses the same targets: from a
    // rest height of 0.1 it goes to 0.5 and back to 0.1.
    if (animationSeq.IsActive()) animationSeq.Kill();
    animationSeq = engine::Tweens::Sequence(engine::Ref<engine::Object>(gameObject()));
    animationSeq.Append(engine::Tweens::MoveLocalY(pad, trampolineInitialY + kBounce, kBounceTime)
                            .SetEase(engine::Ease::Linear));
    animationSeq.Append(
        engine::Tweens::MoveLocalY(pad, trampolineInitialY, kBounceTime).SetEase(engine::Ease::Linear));
}

}  // namespace game
