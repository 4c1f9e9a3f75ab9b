/*
 * Answers whether a control may take input and registers the properties its controls share.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Worked out on each call, so a change in a group above counts at once; the groups are asked last.
bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::At(gameObject()).interactable;
}

void Selectable::RegisterType() {
    Registry::Register<Selectable>("Selectable")
        .BuiltWith<RectTransform>()
        .Property("interactable", &Selectable::interactable, &Selectable::setInteractable)
        .Property("targetGraphic", &Selectable::targetGraphic, &Selectable::setTargetGraphic);
}

}  // namespace engine
