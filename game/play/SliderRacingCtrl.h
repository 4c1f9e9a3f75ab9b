#pragma once
// SliderRacingCtrl: the race display's row of progress sliders, one per rival (0 to 4) and the
// player's (5). Each time the panel is switched on it takes the race's rivals and gives each
// slider the catalogue number of its ball (for its icon); every frame a slider shows how much of
// the way from the start its ball has come, by the race ranking's last measurement.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}  // namespace engine

namespace game {

class RacingControl;

class SliderRacingCtrl : public engine::Behaviour {
  public:
    static void RegisterType();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // (maxDistance - distance) / maxDistance; 0 while maxDistance is not measured (0 or less).
    static float Progress(float maxDistance, float distance);

    // Set with the scene: rivals 0 to 4, then the player.
    std::vector<engine::Ref<engine::Slider>> sliderlist;
    engine::Ref<RacingControl> racing;
    std::vector<engine::Ref<engine::GameObject>> ballgirolist;
    // Ball icons by catalogue number, set with the scene.
    std::vector<std::string> ballspritelist;
};

}  // namespace game
