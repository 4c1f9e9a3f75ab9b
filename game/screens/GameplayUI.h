#pragma once
// GameplayUI: the in-play display (progress slider, banana clock and count, tickets). Until the
// screens arrive, the progress slider is the one widget it has; every other operation writes one
// debug line.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}

namespace game {

class GameplayUI : public engine::Behaviour {
  public:
    static void RegisterType();

    // Sets the course-progress slider (which shows a value below its range at its lower end).
    void ChangeSliderNormal(float value);
    void ChangeSliderTimeBanana(float value);
    void ChangeTextBanana(int v);
    void SetTextTicket(float value);

    // Course progress of normal and random levels, 0 to 1.
    engine::Ref<engine::Slider> sliderNormalGame;
};

}  // namespace game
