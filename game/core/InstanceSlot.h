#pragma once
// The static Instance of a singleton base: one slot per manager class, forgotten on a runtime
// reset so tests and fresh runs start clean.
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace game::MyManager::Abstract {

template <class T>
engine::Ref<T>& InstanceSlot() {
    static engine::Ref<T> slot;
    static const bool hooked = [] {
        engine::Runtime::AddResetHook([] { slot = {}; });
        return true;
    }();
    (void)hooked;
    return slot;
}

}  // namespace game::MyManager::Abstract
