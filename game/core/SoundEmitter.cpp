/*
 * Turns the motion of a rigid body into impact shots and a rolling loop. FixedUpdate stores the
 * velocities that later contacts are measured against and sets the loop's target volume and pitch,
 * and Update eases the source towards those targets at frame rate. The collision callbacks keep
 * the contact count that decides whether the loop may be heard. The freeze events stop both
 * updates and mute the loop.
 */
#include "game/core/SoundEmitter.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collision.h"
#include "engine/time/Time.h"
#include "game/core/EmitterSource.h"
#include "game/core/EventManager.h"

namespace game {

// The member pointer is a template argument, so one body serves both clips and the registry still
// gets a separate function for each.
template <Audio::Clip SoundEmitter::*M>
std::string SoundEmitter::ClipPath() const {
    return ClipFieldPath(this->*M);
}

template <Audio::Clip SoundEmitter::*M>
void SoundEmitter::SetClipPath(const std::string& path) {
    this->*M = LoadClipField(path);
}

void SoundEmitter::RegisterType() {
    using S = SoundEmitter;
    engine::Registry::Register<S>("SoundEmitter")
        .Asset("sound", &S::ClipPath<&S::sound>, &S::SetClipPath<&S::sound>, "AudioClip")
        .Asset("soundRoll", &S::ClipPath<&S::soundRoll>, &S::SetClipPath<&S::soundRoll>, "AudioClip")
        .Field("playOnCollision", &S::playOnCollision)
        .Field("playOnAngularVelocityChange", &S::playOnAngularVelocityChange)
        .Field("playRollSound", &S::playRollSound)
        .Field("soundScale", &S::soundScale)
        .Field("soundSource", &S::soundSource)
        .Field("soundSourceRoll", &S::soundSourceRoll)
        .Field("soundRollVolume", &S::soundRollVolume)
        .Field("soundRollPitch", &S::soundRollPitch)
        .Field("rigidbody", &S::rigidbody)
        .Field("freezed", &S::freezed)
        .Field("contacts", &S::contacts)
        .Field("prevVelocity", &S::prevVelocity)
        .Field("prevAngularVelocity", &S::prevAngularVelocity)
        .Field("soundRollVolumeSet", &S::soundRollVolumeSet)
        .Method("OnGameFreeze", &S::OnGameFreeze)
        .Method("OnGameUnfreeze", &S::OnGameUnfreeze);
}

// The body is optional, and the methods that need its velocity check for it. The loop's source
// starts at volume 0, so that it is silent until Update eases it up.
void SoundEmitter::Awake() {
    rigidbody = GetComponent<engine::Rigidbody>();
    soundSource = AddEmitterSource(gameObject(), sound);
    soundSourceRoll = AddEmitterSource(gameObject(), soundRoll);
    soundSourceRoll->setVolume(0.0f);
    soundSourceRoll->loop = true;
    // Keeps the clip (or takes the manager's floor loop) and starts it, or stops it with sound off.
    if (playRollSound) Audio::SetRollingSoundMode(Audio::RollingMode::previousMode, soundSourceRoll);
    EventManager::GameFreezeEvent().Subscribe(this, &SoundEmitter::OnGameFreeze);
    EventManager::GameUnfreezeEvent().Subscribe(this, &SoundEmitter::OnGameUnfreeze);
}

// Before the Bullet step: the spin is compared with the end of the previous step, and what is
// stored here is what a contact of this step measures its velocity change against.
void SoundEmitter::FixedUpdate() {
    if (freezed || !rigidbody) return;
    const engine::math::Vec3 velocity = rigidbody->velocity();
    const engine::math::Vec3 angularVelocity = rigidbody->angularVelocity();
    // The spin decides whether the shot plays, but its volume comes from the change in linear
    // velocity, raised by pi. With a change of 10 and a soundScale of 1, Impact gives 0.2 and the
    // shot gets about 0.63.
    if (playOnAngularVelocityChange && engine::math::Magnitude(angularVelocity - prevAngularVelocity) > 0.8f)
        Audio::PlayShotSound(sound, Impact(velocity - prevVelocity) * engine::math::kPi, soundSource);
    if (playRollSound) {
        if (contacts <= 0) {
            soundRollVolume = 0.0f;  // the pitch stays where it was
        } else {
            const float speed = engine::math::Magnitude(velocity);
            // Volume grows with the square of the speed and is full at 20, while pitch grows
            // linearly and tops out at 10. A speed of 5 gives volume 0.0625 and pitch 0.9; a speed
            // of 10 gives 0.25 and 1.0.
            soundRollVolume = std::min(speed * speed / 400.0f, 1.0f);
            soundRollPitch = 0.8f + 0.2f * std::min(speed / 10.0f, 1.0f);
        }
    }
    // Stored last, because the comparisons above need the values of the step before.
    prevVelocity = velocity;
    prevAngularVelocity = angularVelocity;
}

void SoundEmitter::Update() {
    if (freezed || !playRollSound || !soundSourceRoll) return;
    if (!Audio::isEnabledSound()) {
        // Sound may be switched off during play, so the loop is stopped here and started again
        // below once sound is back.
        if (soundSourceRoll->isPlaying()) soundSourceRoll->Stop();
        return;
    }
    if (!soundSourceRoll->isPlaying()) soundSourceRoll->Play();
    const float dt = engine::Time::deltaTime();
    const float v = soundRollVolumeSet;
    const float p = soundSourceRoll->pitch();
    // Covers a share of the remaining gap each frame: at a dt of 0.02 the volume closes 20% of it
    // and the pitch 2%. The clamp keeps a long frame from overshooting; from a dt of 0.1 the
    // volume lands on its target.
    const float volume = v + (soundRollVolume - v) * engine::math::Clamp(dt * 10.0f, 0.0f, 1.0f);
    const float pitch = p + (soundRollPitch - p) * engine::math::Clamp(dt, 0.0f, 1.0f);
    Audio::SetRollingSoundValues(volume, pitch, soundSourceRoll);
    // What the manager applied (it needs the loop playing, which a clip-less source is not).
    if (soundSourceRoll->isPlaying() && Audio::GetInstance()) soundRollVolumeSet = volume;
}

// The contact is counted before the early returns, so that it balances the decrement in
// OnCollisionExit even when no sound is played.
void SoundEmitter::OnCollisionEnter(const engine::Collision&) {
    ++contacts;
    // Without a body there is no velocity change to hear: the contact only counts.
    if (!playOnCollision || !rigidbody) return;
    if (!soundSource) {
        engine::log::DebugText("WTF: SoundEmitter soundSource = null");
        return;
    }
    Audio::PlayShotSound(sound, Impact(rigidbody->velocity() - prevVelocity), soundSource);
}

void SoundEmitter::OnCollisionExit(const engine::Collision&) {
    --contacts;
}

void SoundEmitter::OnDestroy() {
    EventManager::GameFreezeEvent().Unsubscribe(this, &SoundEmitter::OnGameFreeze);
    EventManager::GameUnfreezeEvent().Unsubscribe(this, &SoundEmitter::OnGameUnfreeze);
}

// Both the target and the eased volume are cleared, so that the loop fades in from silence after
// the freeze and does not jump back to its old level.
void SoundEmitter::OnGameFreeze() {
    freezed = true;
    if (!playRollSound) return;
    soundRollVolume = 0.0f;
    soundRollVolumeSet = 0.0f;
    if (soundSourceRoll) soundSourceRoll->setVolume(0.0f);
}

void SoundEmitter::OnGameUnfreeze() {
    freezed = false;
}

// A velocity change of 10 gives 0.2 at a soundScale of 1. There is no upper limit here, so a
// change above 50 gives more than 1.
float SoundEmitter::Impact(const engine::math::Vec3& dv) const {
    return engine::math::Magnitude(dv) * 0.02f * soundScale;
}

}  // namespace game
