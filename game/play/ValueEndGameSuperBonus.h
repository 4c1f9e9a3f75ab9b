#pragma once
// ValueEndGameSuperBonus: one segment of the super-bonus roulette, tagged "Roullete", carrying a
// coin multiplier. The wheel, the caption and the burst of a hit arrive with the roulette.
#include "engine/core/Behaviour.h"

namespace game {

class ValueEndGameSuperBonus : public engine::Behaviour {
  public:
    static void RegisterType();

    // The segment's multiplier.
    float GetValue() { return value; }

    float value = 1.0f;
    float delayTime = 0.3f;
};

}  // namespace game
