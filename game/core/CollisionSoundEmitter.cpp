/*
 * Turns abrupt changes in a body's motion into impact sounds. Start finds the body and adds the
 * emitter's own source; each FixedUpdate then stores the linear and angular velocity, and both the
 * contact callback and the next FixedUpdate measure against those stored values. Impact turns the
 * velocity difference into a volume, which goes to Audio as a one-shot.
 */
#include "game/core/CollisionSoundEmitter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collision.h"
#include "game/core/EmitterSource.h"
#include "game/core/Game.h"

namespace game {

namespace {

bool Playing() {
    return Game::gameState() == GameState::Playing;
}

}  // namespace

void CollisionSoundEmitter::RegisterType() {
    using C = CollisionSoundEmitter;
    engine::Registry::Register<C>("CollisionSoundEmitter")
        .Asset("sound", &C::SoundPath, &C::SetSoundPath, "AudioClip")
        .Field("playOnCollision", &C::playOnCollision)
        .Field("playOnAngularVelocityChange", &C::playOnAngularVelocityChange)
        .Field("soundScale", &C::soundScale)
        .Field("soundSource", &C::soundSource)
        .Field("rigidbody", &C::rigidbody)
        .Field("prevVelocity", &C::prevVelocity)
        .Field("prevAngularVelocity", &C::prevAngularVelocity);
}

std::string CollisionSoundEmitter::SoundPath() const {
    return ClipFieldPath(sound);
}

void CollisionSoundEmitter::SetSoundPath(const std::string& path) {
    sound = LoadClipField(path);
}

void CollisionSoundEmitter::Start() {
    rigidbody = GetComponent<engine::Rigidbody>();
    soundSource = AddEmitterSource(gameObject(), sound);
}

// Before the Bullet step, in every state: what is stored here is what the step's contacts and
// the next spin test measure against.
void CollisionSoundEmitter::FixedUpdate() {
    if (!rigidbody) return;
    const engine::math::Vec3 velocity = rigidbody->velocity();
    const engine::math::Vec3 angularVelocity = rigidbody->angularVelocity();
    // The change of spin only triggers the sound; its loudness comes from the change of linear
    // velocity. A spin jump of 0.9 with steady linear velocity therefore plays at volume 0.
    if (!rigidbody->isKinematic() && playOnAngularVelocityChange && Playing() &&
        engine::math::Magnitude(angularVelocity - prevAngularVelocity) > 0.8f)
        Audio::PlayShotSound(sound, Impact(velocity - prevVelocity, 0.001f * engine::math::kPi), soundSource);
    // Stored after the test above, which would otherwise compare the velocities with themselves.
    prevVelocity = velocity;
    prevAngularVelocity = angularVelocity;
}

void CollisionSoundEmitter::OnCollisionEnter(const engine::Collision&) {
    if (!Playing() || !playOnCollision) return;
    // Audio takes a missing source to mean its shared effects source, so without this test the
    // impact would not sound from this object.
    if (!soundSource) {
        engine::log::DebugText("WTF: CollisionSoundEmitter soundSource = null");
        return;
    }
    // Without a body there is no velocity change to hear.
    if (!rigidbody) return;
    Audio::PlayShotSound(sound, Impact(rigidbody->velocity() - prevVelocity, 0.005f), soundSource);
}

// With soundScale 1, a velocity change of length 10 gives 100 × 0.005 = 0.5 on a contact and 100 ×
// 0.001π, about 0.31, on a spin change. The result is not capped here, and PlayShotSound
// multiplies it by the clip's own scale.
float CollisionSoundEmitter::Impact(const engine::math::Vec3& dv, float factor) const {
    return soundScale * engine::math::SqrMagnitude(dv) * factor;
}

}  // namespace game
