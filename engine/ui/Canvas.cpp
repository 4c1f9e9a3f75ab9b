/*
 * Keeps a static list of enabled canvases and drives the RectTransform of the root ones to the
 * current screen size. Enabling a canvas adds it and lays it out at once, disabling drops it, and
 * ForceUpdateCanvases walks the sorted roots again to pick up a resize. Root status is worked out
 * from the parent chain on each call, so reparenting needs no bookkeeping here.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Enabled canvases, in the order they were enabled.
std::vector<Ref<Canvas>>& Enabled() {
    static std::vector<Ref<Canvas>> list;
    return list;
}

}  // namespace

// Height plays no part: a 1440 x 3000 screen gives 1440 / 1080, about 1.33.
float Canvas::scaleFactor() {
    return static_cast<float>(Screen::width()) / kReferenceWidth;
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

bool Canvas::isRootCanvas() const {
    for (GameObject* o = gameObject().parentObject(); o; o = o->parentObject())
        if (auto c = o->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

// Climbs past the first match, so the outermost enabled canvas wins over nested ones in between.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (GameObject* o = gameObject().parentObject(); o; o = o->parentObject())
        if (auto c = o->GetComponent<Canvas>(); c && c->enabled()) root = c.get();
    return root;
}

void Canvas::OnEnable() {
    if (!rectTransform()) log::Error("Canvas on '{}' needs a RectTransform", gameObject().name);
    Enabled().emplace_back(this);
    Layout();
}

void Canvas::OnDisable() {
    auto& list = Enabled();
    // Also sweeps out references that no longer hold a canvas.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const Ref<Canvas>& c) { return !c || c.get() == this; }),
               list.end());
}

void Canvas::Layout() {
    RectTransform* rt = rectTransform();
    // Nested canvases stop here, so their own RectTransform is left undriven.
    if (!rt || !isRootCanvas()) return;
    const float s = scaleFactor();
    const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    rt->DriveAsScreen(screen, s);
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvases()) c->Layout();
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    for (auto& c : Enabled())
        if (c && c->gameObject().activeInHierarchy() && c->isRootCanvas()) out.push_back(c.get());
    // Stable: equal orders keep the order of creation (the enable order can differ after a toggle).
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

void Canvas::RegisterType() {
    Registry::Register<Canvas>("Canvas").BuiltWith<RectTransform>().Property(
        "sortingOrder", &Canvas::sortingOrder, &Canvas::setSortingOrder);
}

}  // namespace engine
