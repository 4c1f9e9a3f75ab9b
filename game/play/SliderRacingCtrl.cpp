/*
 * Feeds a race's state into a row of sliders. OnEnable takes the list of rivals, hides sliders
 * that have none and hands ball numbers to each SliderRacingSort, which draws the icon by itself.
 * Update then only moves the sliders, from the entries RacingControl ranks. Both do nothing
 * without a RacingControl, which Awake looks up if the scene did not set it.
 */
#include "game/play/SliderRacingCtrl.h"

#include "engine/core/Registry.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Slider.h"
#include "game/play/BallGyroCustom.h"
#include "game/play/RacingControl.h"
#include "game/play/SliderRacingSort.h"

namespace game {

namespace {
constexpr size_t kPlayerSlider = 5;
}

void SliderRacingCtrl::RegisterType() {
    using S = SliderRacingCtrl;
    engine::Registry::Register<S>("SliderRacingCtrl")
        .Field("sliderlist", &S::sliderlist)
        .Field("racing", &S::racing)
        .Field("ballgirolist", &S::ballgirolist)
        .Asset("ballspritelist", &S::ballspritelist, "Sprite");
}

void SliderRacingCtrl::Awake() {
    if (!racing) racing = RacingControl::Instance();
}

float SliderRacingCtrl::Progress(float maxDistance, float distance) {
    // The distance is what is still to go: with a maximum of 200 and 50 left the result is 0.75.
    // It is not clamped, so a ball farther away than the maximum gives a negative value.
    return maxDistance > 0.0f ? (maxDistance - distance) / maxDistance : 0.0f;
}

void SliderRacingCtrl::OnEnable() {
    if (!racing) return;
    // A copy, so later changes to the race's list show only when the panel is next switched on.
    ballgirolist = racing->racingballs;
    for (size_t i = 0; i < sliderlist.size(); ++i) {
        const auto& slider = sliderlist[i];
        if (!slider) continue;
        auto sort = slider->gameObject().GetComponent<SliderRacingSort>();
        if (i == kPlayerSlider) {
            // The ball chosen in the shop.
            if (sort) sort->ballindex = engine::Preferences::GetInt("BallIndex", 0);
            // The player's slider has no entry in the rivals' list, so it must skip the test
            // below, which would hide it.
            continue;
        }
        // A map with fewer rivals leaves their sliders out.
        const bool rival = i < ballgirolist.size() && ballgirolist[i];
        slider->gameObject().SetActive(rival);
        if (!rival || !sort) continue;
        if (auto visual = ballgirolist[i]->GetComponentInChildren<BallGyroCustom>())
            sort->ballindex = visual->ballIndex;
    }
}

void SliderRacingCtrl::Update() {
    if (!racing) return;
    for (const auto& entry : racing->ListBalls()) {
        // A negative index marks the player's entry and maps to slot 5; a slot beyond the row is
        // ignored.
        const size_t slot = entry->index < 0 ? kPlayerSlider : static_cast<size_t>(entry->index);
        if (slot < sliderlist.size() && sliderlist[slot])
            sliderlist[slot]->setValue(Progress(racing->maxDistance, entry->distance));
    }
}

}  // namespace game
