#pragma once
// GameplayUI: the in-play display (progress slider, banana clock and count, tickets). Until the
// screens arrive, each operation writes one debug line.
#include "engine/core/Behaviour.h"

namespace game {

class GameplayUI : public engine::Behaviour {
  public:
    static void RegisterType();

    void ChangeSliderNormal(float value);
    void ChangeSliderTimeBanana(float value);
    void ChangeTextBanana(int v);
    void SetTextTicket(float value);
};

}  // namespace game
