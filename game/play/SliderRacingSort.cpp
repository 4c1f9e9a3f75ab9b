/*
 * Checks ballindex every frame, so a number that SliderRacingCtrl writes at any time is picked up
 * without a call. The image is touched only when its sprite or visibility differs from what is
 * wanted.
 */
#include "game/play/SliderRacingSort.h"

#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "game/play/SliderRacingCtrl.h"

namespace game {

void SliderRacingSort::RegisterType() {
    using S = SliderRacingSort;
    engine::Registry::Register<S>("SliderRacingSort")
        .Field("ballindex", &S::ballindex)
        .Field("ballimage", &S::ballimage)
        .Field("sliderctrl", &S::sliderctrl);
}

void SliderRacingSort::Start() {
    sliderctrl = GetComponentInParent<SliderRacingCtrl>();
}

void SliderRacingSort::Update() {
    if (!ballimage) return;
    std::string icon;
    // A number outside the icon list, or no SliderRacingCtrl among the parents, leaves the name
    // empty and so hides the image.
    if (sliderctrl && ballindex >= 0 && static_cast<size_t>(ballindex) < sliderctrl->ballspritelist.size())
        icon = sliderctrl->ballspritelist[static_cast<size_t>(ballindex)];
    if (ballimage->sprite() != icon) ballimage->setSprite(icon);
    // True just when the state is wrong: shown without an icon, or hidden with one.
    if (ballimage->enabled() == icon.empty()) ballimage->setEnabled(!icon.empty());
}

}  // namespace game
