#pragma once
// BulletBall: a projectile of a projectile launcher. Launched, it flies at constant speed in a
// straight line from its start to its end, kept on its launcher's forward axis when something
// pushes it aside, spinning; at the end it is removed, and a later release of unused resources
// is asked for. Every contact plays its sound, louder the faster it flies; a world reset removes it.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

namespace game {

class BulletBall : public engine::Behaviour {
  public:
    using Vec3 = engine::math::Vec3;

    static void RegisterType();

    void Awake() override;
    void OnDestroy() override;
    // The flight.
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Launches it from `start` to `end` at `speed`; with `shrink` it shrinks over the last quarter.
    void Shot(Vec3 start, Vec3 end, float speed, bool shrink);

    float speed = 0.0f;
    Vec3 startPosition{0.0f};
    Vec3 endPosition{0.0f};
    Vec3 startScale{0.0f};
    engine::Ref<engine::AudioSource> soundSource;
    // May be empty.
    std::shared_ptr<const engine::AudioClip> soundCollision;
    bool isAlive = false;
    Vec3 direction{0.0f};
    float distanceTotal = 0.0f;
    float distanceCurrent = 0.0f;
    bool finalShrink = true;
    engine::Ref<engine::MeshRenderer> renderer;
    engine::Ref<engine::Rigidbody> rigidbody;

  private:
    std::string SoundCollisionPath() const;
    void SetSoundCollisionPath(const std::string& path);
    void OnWorldReset();
    Vec3 Position() const;
};

}  // namespace game
