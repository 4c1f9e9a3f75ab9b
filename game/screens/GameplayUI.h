#pragma once
// GameplayUI: the in-play display (progress slider, banana clock and count, tickets). Until the
// screens arrive, the progress slider and the banana clock's bar and text are the widgets it has;
// every other operation writes one debug line.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

class SliderRacingCtrl;

class GameplayUI : public engine::Behaviour {
  public:
    static void RegisterType();

    // The banana clock shows in the banana mode only, the race sliders in a race only.
    void LayOut();
    // Sets the course-progress slider (which shows a value below its range at its lower end).
    void ChangeSliderNormal(float value);
    // The banana time left: the text in the form "00.00", the bar at value / 30.
    void ChangeSliderTimeBanana(float value);
    void ChangeTextBanana(int v);
    void SetTextTicket(float value);

    // Course progress of normal and random levels, 0 to 1.
    engine::Ref<engine::Slider> sliderNormalGame;
    // The banana time bar (1 with 30 s left) and its text.
    engine::Ref<engine::Slider> sliderTimerBanana;
    engine::Ref<engine::Text> txtTimerBanana;
    // The race display: a progress slider per ball.
    engine::Ref<SliderRacingCtrl> sliderRacingCtrl;
};

}  // namespace game
