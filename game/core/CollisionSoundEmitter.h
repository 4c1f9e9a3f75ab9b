#pragma once
// CollisionSoundEmitter: the lighter object sound emitter. While a level is being played it plays
// its impact clip, positionally, when a contact begins or the spin of its (non-kinematic) body
// changes sharply, at a volume growing with the square of the velocity change. Outside play it is
// silent but keeps measuring, so the first contact in play hears only that step's change.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Audio.h"

namespace engine {
class Collision;
}

namespace game {

class CollisionSoundEmitter : public engine::Behaviour {
  public:
    static void RegisterType();

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Set with the scene.
    Audio::Clip sound;
    bool playOnCollision = true;
    bool playOnAngularVelocityChange = false;
    float soundScale = 1.0f;

  private:
    std::string SoundPath() const;
    void SetSoundPath(const std::string& path);
    // The volume for a velocity change of `dv` against the end of the previous step, × `factor`.
    float Impact(const engine::math::Vec3& dv, float factor) const;

    Audio::Source soundSource;  // added when it begins running
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::math::Vec3 prevVelocity{0.0f};
    engine::math::Vec3 prevAngularVelocity{0.0f};
};

}  // namespace game
