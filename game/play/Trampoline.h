#pragma once
// Trampoline: an invisible trigger volume of a course piece, live from the moment the piece exists.
// When the player's ball enters it, the ball keeps its speed across the trampoline and leaves at
// exactly `force` along the trampoline's up axis, whatever its speed towards the pad was; the
// visible pad bounces 0.4 up and back in 0.16 s and the trampoline sound plays on its own
// positional source.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace game {

class Trampoline : public engine::Behaviour {
  public:
    static void RegisterType();

    void Start() override;
    // The launch.
    void OnTriggerEnter(engine::Collider& other) override;

    // For the scene.
    void SetForce(float newForce);
    void PlaySound();
    void DoAnimation();

    float force = 10.0f;                         // units per second
    engine::Ref<engine::GameObject> trampoline;  // the visible pad

    // State (the dump shows it).
    float trampolineInitialY = 0.0f;
    engine::Sequence animationSeq;
    bool firstTime = true;
};

}  // namespace game
