/*
 * Forwards a component's name, tag and transform to its object and reports changes of liveness;
 * both need owner_, which is null until GameObject attaches the component, so neither may be used
 * in a constructor.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name;
}
const std::string& Component::tag() const {
    return owner_->tag;
}
bool Component::CompareTag(const std::string& t) const {
    return owner_->tag == t;
}

std::string Component::TypeName() const {
    if (const TypeInfo* info = Registry::Of(*this)) return info->name;
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : typeid(*this).name();
    std::free(d);
    auto pos = out.rfind("::");
    return pos == std::string::npos ? out : out.substr(pos + 2);
}

std::string Component::DebugName() const {
    return owner_->name + " (" + TypeName() + ")";
}

void Component::RefreshLive() {
    bool live = IsAlive() && SelfEnabled() && owner_->activeInHierarchy();
    if (live != live_) {
        // Stored before the hook runs, so a nested RefreshLive that finds the same state stops
        // instead of notifying again.
        live_ = live;
        OnLiveChanged(live);
    }
}

}  // namespace engine
