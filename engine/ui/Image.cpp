/*
 * Checks the sprite name, clamps the fill amount and publishes the settings to the registry. The
 * sprite is held by name and looked up on each request, so no pointer to an entry is kept. Sizing
 * to the sprite goes through the RectTransform setters, which preserve the anchored position.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"

namespace engine {

void Image::setSprite(const std::string& name) {
    if (!name.empty() && !Sprites::Exists(name))
        log::Error("Image on '{}': no sprite '{}' in Sprites.json", gameObject().name, name);
    // An unknown name is stored all the same, after the error.
    sprite_ = name;
}

const Sprite* Image::spriteInfo() const {
    return Sprites::Find(sprite_);
}

void Image::setFillAmount(float f) {
    // NaN is caught first because std::clamp's comparisons are false for it and would let it
    // through; 1.7 becomes 1.
    fillAmount_ = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    const Sprite* s = spriteInfo();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    // Closing the anchors takes the parent out of the size, so sizeDelta alone sets it. With a
    // parent 200 wide and anchors 0.5 apart, a 64-wide sprite would come out 164 wide.
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta(s->size);
}

void Image::RegisterType() {
    Registry::Enum<Type>("Image.Type", {{"Simple", Type::Simple},
                                        {"Sliced", Type::Sliced},
                                        {"Tiled", Type::Tiled},
                                        {"Filled", Type::Filled}});
    Registry::Enum<FillMethod>("Image.FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                                    {"Vertical", FillMethod::Vertical},
                                                    {"Radial90", FillMethod::Radial90},
                                                    {"Radial180", FillMethod::Radial180},
                                                    {"Radial360", FillMethod::Radial360}});
    Registry::Register<Image>("Image")
        .Base<Graphic>()
        .Asset("sprite", &Image::sprite, &Image::setSprite, "Sprite")
        .Property("type", &Image::type, &Image::setType)
        .Property("fillMethod", &Image::fillMethod, &Image::setFillMethod)
        .Property("fillOrigin", &Image::fillOrigin, &Image::setFillOrigin)
        .Property("fillAmount", &Image::fillAmount, &Image::setFillAmount)
        .Property("fillClockwise", &Image::fillClockwise, &Image::setFillClockwise)
        .Property("preserveAspect", &Image::preserveAspect, &Image::setPreserveAspect)
        .Method("SetNativeSize", &Image::SetNativeSize);
}

}  // namespace engine
