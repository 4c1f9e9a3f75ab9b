#pragma once
// SliderRacingSort: one slider of the race display: it shows the icon of the ball it follows (by
// catalogue number, from its SliderRacingCtrl's icon list); a ball without an icon shows none.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}  // namespace engine

namespace game {

class SliderRacingCtrl;

class SliderRacingSort : public engine::Behaviour {
  public:
    static void RegisterType();

    void Start() override;
    void Update() override;

    int ballindex = 0;
    engine::Ref<engine::Image> ballimage;
    engine::Ref<SliderRacingCtrl> sliderctrl;
};

}  // namespace game
