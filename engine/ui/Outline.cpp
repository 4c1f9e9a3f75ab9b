/*
 * Registers the outline's colour and distance through their accessors, along with RectTransform;
 * the values are only held here, not drawn.
 */
#include "engine/ui/Outline.h"

#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Outline::RegisterType() {
    Registry::Register<Outline>("Outline")
        .BuiltWith<RectTransform>()
        .Property("effectColor", &Outline::effectColor, &Outline::setEffectColor)
        .Property("effectDistance", &Outline::effectDistance, &Outline::setEffectDistance);
}

}  // namespace engine
