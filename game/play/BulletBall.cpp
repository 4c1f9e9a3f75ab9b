/*
 * Flies a projectile from one point to another in fixed steps. Awake gathers the components and
 * subscribes to the world reset, Shot stores the line and sets isAlive, and FixedUpdate then
 * drives the body, corrects its path and measures the distance until it removes the object.
 * Nothing moves before Shot, since FixedUpdate returns at once while isAlive is false. The body is
 * optional: without one the transform is read and corrected instead.
 */
#include "game/play/BulletBall.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/math/Random.h"
#include "game/core/Audio.h"
#include "game/core/EventManager.h"
#include "game/core/Game.h"

namespace game {

namespace {
// Off the launcher's forward axis by more than this, a projectile is put back onto it.
constexpr float kOffAxis = 0.01f;
constexpr float kSoundMaxDistance = 30.0f;
}  // namespace

void BulletBall::RegisterType() {
    using B = BulletBall;
    engine::Registry::Register<B>("BulletBall")
        .Field("speed", &B::speed)
        .Field("startPosition", &B::startPosition)
        .Field("endPosition", &B::endPosition)
        .Field("startScale", &B::startScale)
        .Field("soundSource", &B::soundSource)
        .Asset("soundCollision", &B::SoundCollisionPath, &B::SetSoundCollisionPath, "AudioClip")
        .Field("isAlive", &B::isAlive)
        .Field("direction", &B::direction)
        .Field("distanceTotal", &B::distanceTotal)
        .Field("distanceCurrent", &B::distanceCurrent)
        .Field("finalShrink", &B::finalShrink)
        .Field("renderer", &B::renderer)
        .Field("rigidbody", &B::rigidbody);
}

std::string BulletBall::SoundCollisionPath() const {
    return soundCollision ? soundCollision->path() : std::string();
}

// An empty path clears the sound. A path that does not load throws and leaves the previous clip in
// place.
void BulletBall::SetSoundCollisionPath(const std::string& path) {
    if (path.empty()) {
        soundCollision = nullptr;
        return;
    }
    auto clip = engine::Resources::Load<engine::AudioClip>(path);
    if (!clip) throw std::logic_error("no audio clip '" + path + "'");
    soundCollision = std::move(clip);
}

void BulletBall::Awake() {
    renderer = GetComponent<engine::MeshRenderer>();
    rigidbody = GetComponent<engine::Rigidbody>();
    // The source is set up only when a clip is already present here; a clip assigned later does
    // not create one.
    if (soundCollision) {
        soundSource = gameObject().AddComponent<engine::AudioSource>();
        soundSource->setClip(soundCollision);
        soundSource->loop = false;
        soundSource->playOnAwake = false;
        soundSource->rolloffMode = engine::AudioRolloffMode::Linear;
        soundSource->spatialBlend = 1.0f;
        soundSource->spread = 360.0f;
        soundSource->maxDistance = kSoundMaxDistance;
        soundSource->dopplerLevel = 0.1f;
    }
    EventManager::WorldResetEvent().Subscribe(this, &BulletBall::OnWorldReset);
}

// Pairs with the subscription in Awake, so a reset does not call into a destroyed projectile.
void BulletBall::OnDestroy() {
    EventManager::WorldResetEvent().Unsubscribe(this, &BulletBall::OnWorldReset);
}

BulletBall::Vec3 BulletBall::Position() const {
    return rigidbody ? rigidbody->position() : transform().position();
}

void BulletBall::Shot(Vec3 start, Vec3 end, float s, bool shrink) {
    // Taken at launch because the shrink in FixedUpdate scales from this value, not from the
    // current scale.
    startScale = transform().localScale();
    speed = s;
    startPosition = start;
    endPosition = end;
    finalShrink = shrink;
    const Vec3 line = end - start;
    const float length = glm::length(line);
    // Ends less than 0.00001 apart give a zero direction, which avoids dividing by zero.
    direction = length > 1e-5f ? line / length : Vec3(0.0f);
    distanceTotal = length;
    distanceCurrent = 0.0f;
    if (rigidbody) {
        rigidbody->setIsKinematic(false);
        // The world point one unit up the projectile, taken where it was made: for a template at
        // the origin that is its own up axis (times its scale). The body's spin cap limits it.
        const Vec3 spin = transform().TransformPoint(Vec3(0.0f, 1.0f, 0.0f));
        rigidbody->setAngularVelocity(spin * engine::math::Random::Range(3.0f, 6.0f));
    }
    // Transform and body are both set, so that Position(), which prefers the body, starts from the
    // same point.
    transform().setPosition(startPosition);
    if (rigidbody) rigidbody->setPosition(startPosition);
    if (renderer) renderer->setEnabled(true);
    isAlive = true;
}

void BulletBall::FixedUpdate() {
    if (!isAlive) return;
    // Set again on every step, so a contact or a force cannot slow or turn the flight for good.
    if (rigidbody) rigidbody->setVelocity(direction * speed);
    Vec3 at = Position();
    if (engine::Transform* launcher = transform().parent()) {
        // Local x and y are the offsets from the launcher's axis and only z is kept: (0.3, 0, 4)
        // goes back to (0, 0, 4), while (0.005, 0, 4) is left alone. Without a parent there is no
        // correction.
        const Vec3 local = launcher->InverseTransformPoint(at);
        if (std::abs(local.x) > kOffAxis || std::abs(local.y) > kOffAxis) {
            at = launcher->TransformPoint(Vec3(0.0f, 0.0f, local.z));
            if (rigidbody)
                rigidbody->MovePosition(at);
            else
                transform().setPosition(at);
        }
    }
    distanceCurrent = glm::distance(startPosition, at);
    // With a total of 20 the shrink begins past 15; at 17.5 the factor is 2.5 / 5, half the
    // starting scale.
    if (finalShrink && distanceCurrent > 0.75f * distanceTotal)
        transform().setLocalScale(startScale * ((distanceTotal - distanceCurrent) / (0.25f * distanceTotal)));
    if (distanceCurrent >= distanceTotal) {
        // Cleared before the removal, so no further step flies the projectile or asks for the
        // release twice.
        isAlive = false;
        if (renderer) renderer->setEnabled(false);
        Object::Destroy(gameObject());
        Game::UnloadResourcesLater();
    }
}

void BulletBall::OnCollisionEnter(const engine::Collision&) {
    // The volume grows with the speed up to 15: 7.5 plays at half volume, 15 and above at full.
    if (soundCollision)
        Audio::PlayShotSound(soundCollision, std::clamp(speed / 15.0f, 0.0f, 1.0f), soundSource);
}

void BulletBall::OnWorldReset() {
    // Ends the flight wherever it is; unlike an arrival, this asks for no release of resources.
    isAlive = false;
    if (renderer) renderer->setEnabled(false);
    Object::Destroy(gameObject());
}

}  // namespace game
