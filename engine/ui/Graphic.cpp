/*
 * Ties a graphic to its RectTransform, on which hit tests and the start-up check both rest, and
 * finds the canvas above it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    // The walk goes on to the top and each enabled canvas replaces the one found before, so the
    // outermost wins; disabled ones are skipped.
    for (GameObject* o = &gameObject(); o; o = o->parentObject())
        if (auto c = o->GetComponent<Canvas>(); c && c->enabled()) found = c.get();
    return found;
}

bool Graphic::Raycast(const glm::vec2& screenPoint) const {
    RectTransform* rt = rectTransform();
    glm::vec2 local;
    // local is filled only when the projection succeeds, so Contains must come last.
    return rt && rt->ScreenPointToLocal(screenPoint, local) && rt->rect().Contains(local);
}

void Graphic::Awake() {
    if (!rectTransform())
        log::Error("{} is on '{}', which has no RectTransform: create UI objects with one", TypeName(),
                   gameObject().name);
}

void Graphic::RegisterType() {
    Registry::Register<Graphic>("Graphic")
        .BuiltWith<RectTransform>()
        .Property("color", &Graphic::color, &Graphic::setColor)
        .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::setRaycastTarget);
}

}  // namespace engine
