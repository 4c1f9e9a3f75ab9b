#pragma once
// ExecuteEvents: how the event system hands an event to components. A receiver is a live
// component of an active object, enabled where it has a switch, that implements the handler
// interface H; every receiver on the object gets the event, each through the runtime's guard.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine::ui_events {

template <class H>
H* AsReceiver(Component& c) {
    if (!c.IsAlive()) return nullptr;
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->enabled()) return nullptr;
    return dynamic_cast<H*>(&c);
}

template <class H>
bool HasReceiver(const GameObject& g) {
    if (!g.IsAlive() || !g.activeInHierarchy()) return false;
    for (auto& c : g.components())
        if (AsReceiver<H>(*c)) return true;
    return false;
}

// Sends the event to every receiver on `g`; false when it has none.
template <class H>
bool Execute(GameObject* g, const char* callback, const std::function<void(H&)>& send) {
    if (!g || !HasReceiver<H>(*g)) return false;
    // By index: a handler may add components.
    for (size_t i = 0; i < g->components().size(); ++i) {
        if (!g->IsAlive() || !g->activeInHierarchy()) break;
        Component& c = *g->components()[i];
        if (H* h = AsReceiver<H>(c)) Runtime::Guard(c, callback, [&] { send(*h); });
    }
    return true;
}

// The first object from `g` upwards with a receiver of H, or nullptr.
template <class H>
GameObject* GetEventHandler(GameObject* g) {
    for (GameObject* o = g; o; o = o->parentObject())
        if (HasReceiver<H>(*o)) return o;
    return nullptr;
}

}  // namespace engine::ui_events
