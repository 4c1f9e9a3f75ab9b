/*
 * Looks the stored method name up in the target's registered type on each call, then runs it under
 * Runtime::Guard.
 */
#include "engine/assets/MethodBinding.h"

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace engine {

bool MethodBinding::Invoke() const {
    Component* c = target.get();
    if (!c) return false;
    const TypeInfo* info = Registry::Of(*c);
    const MethodInfo* mi = info ? info->FindMethod(method) : nullptr;
    // An unregistered type, an unknown name and an entry without a callable all end here.
    if (!mi || !mi->call) {
        log::Error("MethodBinding: {} has no method {}", c->DebugName(), method);
        return false;
    }
    Runtime::Guard(*c, method.c_str(), [&] { mi->call(*c, arg); });
    return true;
}

}  // namespace engine
