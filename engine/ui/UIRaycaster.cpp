/*
 * Answers which UI object lies under a screen point or carries a name by walking the canvas trees
 * in drawing order. Walk hands down the canvas-group effect merged so far, and the visitors filter
 * on it: raycasts on blocksRaycasts, the name lookup on alpha. Since what is visited last is drawn
 * on top, raycasts reverse their hits and the name lookup keeps its latest match. No state is kept
 * between calls.
 */
#include "engine/ui/UIRaycaster.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Several groups on one object multiply, then multiply again with the inherited effect: 0.5 and
// 0.5 on the object under 0.8 above give 0.2. One group with ignoreParentGroups on is enough to
// drop the inherited part, while the object's other groups still count.
CanvasGroup::Effect Combine(const GameObject& g, const CanvasGroup::Effect& above) {
    CanvasGroup::Effect own;
    bool ignoreAbove = false;
    for (auto& c : g.components()) {
        auto* group = dynamic_cast<const CanvasGroup*>(c.get());
        if (!group || !group->IsAlive() || !group->enabled()) continue;
        own.alpha *= group->alpha();
        own.interactable = own.interactable && group->interactable();
        own.blocksRaycasts = own.blocksRaycasts && group->blocksRaycasts();
        ignoreAbove = ignoreAbove || group->ignoreParentGroups();
    }
    if (ignoreAbove) return own;
    return {own.alpha * above.alpha, own.interactable && above.interactable,
            own.blocksRaycasts && above.blocksRaycasts};
}

void Walk(GameObject& g, const CanvasGroup::Effect& above,
          const std::function<void(GameObject&, const CanvasGroup::Effect&)>& fn) {
    // activeSelf is enough here because an inactive object ends the descent, so nothing beneath it
    // is reached.
    if (!g.IsAlive() || !g.activeSelf()) return;
    const CanvasGroup::Effect effect = Combine(g, above);
    fn(g, effect);
    // By index: a visit may not add children, but keep to what exists when it is reached.
    const auto& children = g.childObjects();
    for (size_t i = 0; i < children.size(); ++i) Walk(*children[i], effect, fn);
}

}  // namespace

void UIRaycaster::ForEachInDrawOrder(const std::function<void(GameObject&, const CanvasGroup::Effect&)>& fn) {
    for (Canvas* canvas : Canvas::RootCanvases()) {
        GameObject& root = canvas->gameObject();
        // The groups above a root canvas still count (a canvas may sit under a plain object).
        CanvasGroup::Effect above;
        if (GameObject* p = root.parentObject()) above = CanvasGroup::At(*p);
        Walk(root, above, fn);
    }
}

std::vector<RaycastResult> UIRaycaster::RaycastAll(const glm::vec2& screenPoint) {
    std::vector<RaycastResult> hits;
    ForEachInDrawOrder([&](GameObject& g, const CanvasGroup::Effect& effect) {
        // Skips this object only: a child whose own group ignores parent groups can still be hit.
        if (!effect.blocksRaycasts) return;
        for (auto& c : g.components()) {
            auto* graphic = dynamic_cast<Graphic*>(c.get());
            if (!graphic || !graphic->IsAlive() || !graphic->enabled() || !graphic->raycastTarget()) continue;
            if (graphic->Raycast(screenPoint)) hits.push_back({Ref<GameObject>(g), Ref<Graphic>(graphic)});
        }
    });
    // Later in drawing order is on top.
    return {hits.rbegin(), hits.rend()};
}

GameObject* UIRaycaster::RaycastTop(const glm::vec2& screenPoint) {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().gameObject.get();
}

GameObject* UIRaycaster::FindVisible(const std::string& name) {
    GameObject* found = nullptr;
    ForEachInDrawOrder([&](GameObject& g, const CanvasGroup::Effect& effect) {
        if (g.name != name || effect.alpha <= 0.0f) return;
        auto* rt = dynamic_cast<RectTransform*>(&g.transform());
        if (!rt) return;
        const auto corners = rt->GetWorldCorners();
        const glm::vec2 a(corners[0]), b(corners[1]), d(corners[3]);
        // Area of the screen-space parallelogram spanned by two edges.
        const glm::vec2 u = d - a, v = b - a;
        // A 100 by 40 rect gives 4000; one of zero width gives 0 and is skipped. The abs lets
        // mirrored rects count, whose product has the other sign.
        if (std::abs(u.x * v.y - u.y * v.x) <= 0.0f) return;
        found = &g;  // later is on top
    });
    return found;
}

glm::vec2 UIRaycaster::ScreenCenter(const RectTransform& rt) {
    const glm::vec2 c = rt.rect().center();
    return glm::vec2(rt.TransformPoint(glm::vec3(c, 0.0f)));
}

}  // namespace engine
