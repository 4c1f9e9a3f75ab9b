#pragma once
// SoundEmitter: gives a physics object of the course its own positional sounds through the sound
// manager: an impact clip when a contact begins (at the velocity change of that step) or when its
// spin changes sharply, and a rolling loop whose volume and pitch follow its speed while it touches
// something. It stays silent, and keeps its last velocities, while the game is frozen.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Audio.h"

namespace engine {
class Collision;
}

namespace game {

class SoundEmitter : public engine::Behaviour {
  public:
    static void RegisterType();

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnDestroy() override;

    void OnGameFreeze();
    void OnGameUnfreeze();

    // Set with the scene.
    Audio::Clip sound;      // impact
    Audio::Clip soundRoll;  // rolling loop
    bool playOnCollision = true;
    bool playOnAngularVelocityChange = false;
    bool playRollSound = false;
    float soundScale = 1.0f;  // of the impact volume

  private:
    template <Audio::Clip SoundEmitter::*M>
    std::string ClipPath() const;
    template <Audio::Clip SoundEmitter::*M>
    void SetClipPath(const std::string& path);
    // Impact volume for a velocity change of `dv` (the body's velocity against the one stored at
    // the end of the previous step).
    float Impact(const engine::math::Vec3& dv) const;

    Audio::Source soundSource;      // added when created
    Audio::Source soundSourceRoll;  // added when created
    float soundRollVolume = 0.0f;   // the loop's targets
    float soundRollPitch = 1.0f;
    engine::Ref<engine::Rigidbody> rigidbody;
    bool freezed = false;
    int contacts = 0;  // begun minus ended
    engine::math::Vec3 prevVelocity{0.0f};
    engine::math::Vec3 prevAngularVelocity{0.0f};
    // The loop's volume as last handed to the manager, before its clip's scale: the ease starts
    // from it, so that a scaled clip does not fade itself down frame after frame.
    float soundRollVolumeSet = 0.0f;
};

}  // namespace game
