#pragma once
// ValueEndGameSuperBonus: one segment of the super-bonus roulette, tagged "Roullete", carrying a
// coin multiplier. When the ball hits it, it stops the wheel, shows its multiplier as the
// in-play caption, blinks and plays the wheel's burst at its own place.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/time/Routine.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace game {

class RotateControl;

class ValueEndGameSuperBonus : public engine::Behaviour {
  public:
    static void RegisterType();

    // The hit: the blink starts, the caption "x<value>" shows, the wheel stops and the burst
    // plays under this segment. Returns the multiplier.
    float GetValue();

    // The segment's multiplier.
    float value = 1.0f;
    // The turning wheel.
    engine::Ref<RotateControl> rotateObj;
    // The segment's visible surface, blinked.
    engine::Ref<engine::MeshRenderer> meshRenderer;
    // Seconds between two blink steps.
    float delayTime = 0.3f;
    // The wheel's one burst, moved to the segment that is hit.
    engine::Ref<engine::ParticleSystem> par;
    // Its local position is the burst's local position on the segment.
    engine::Ref<engine::Transform> snapPoint;

  private:
    // Eight switches of the renderer, each followed by delayTime: it ends as it began.
    engine::Routine Blink();
};

}  // namespace game
