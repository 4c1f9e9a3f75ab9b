/*
 * Keeps a component's enabled switch, offers it to the registry as a property and passes its
 * changes on to the runtime.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::RegisterType() {
    Registry::Register<Behaviour>("Behaviour")
        .Property("enabled", &Behaviour::enabled, &Behaviour::setEnabled);
}

void Behaviour::setEnabled(bool on) {
    if (on == enabled_) return;
    // Stored before the runtime is told, so code run by those calls already reads the new value.
    enabled_ = on;
    if (IsAlive() && awoken_ && gameObject().activeInHierarchy()) {
        if (on)
            Runtime::Get().EnableBehaviour(*this);
        else
            Runtime::Get().DisableBehaviour(*this);
    }
    RefreshLive();
}

bool Behaviour::isActiveAndEnabled() const {
    return IsAlive() && enabled_ && gameObject().activeInHierarchy();
}

}  // namespace engine
