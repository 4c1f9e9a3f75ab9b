/*
 * Works out the alpha and input state that apply at an object by walking up its parents and
 * merging the enabled groups it meets. Nothing is cached, so a changed group counts from the next
 * call.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void CanvasGroup::setAlpha(float a) {
    // std::clamp would pass NaN through, and it would then spread through the product in At().
    alpha_ = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f);
}

CanvasGroup::Effect CanvasGroup::At(const GameObject& g) {
    Effect e;
    for (const GameObject* o = &g; o; o = o->parentObject()) {
        bool stop = false;
        for (auto& c : o->components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || !group->IsAlive() || !group->enabled()) continue;
            // Alphas multiply, so 0.5 under 0.4 gives 0.2; the two flags need every counted group
            // to agree.
            e.alpha *= group->alpha_;
            e.interactable = e.interactable && group->interactable_;
            e.blocksRaycasts = e.blocksRaycasts && group->blocksRaycasts_;
            stop = stop || group->ignoreParentGroups_;
        }
        // Tested after the component loop, so the other groups on the same object still count.
        if (stop) break;
    }
    return e;
}

void CanvasGroup::RegisterType() {
    Registry::Register<CanvasGroup>("CanvasGroup")
        .BuiltWith<RectTransform>()
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha)
        .Property("interactable", &CanvasGroup::interactable, &CanvasGroup::setInteractable)
        .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::setBlocksRaycasts)
        .Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups,
                  &CanvasGroup::setIgnoreParentGroups);
}

}  // namespace engine
