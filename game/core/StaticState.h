#pragma once
// StaticState<S>: the class-level values of a game class (cached lookups, static events, run
// state), kept in one struct per class and put back to its defaults on a runtime reset, so
// tests and fresh runs start clean.
#include "engine/core/Runtime.h"

namespace game {

template <class S>
S& StaticState() {
    static S state;
    static const bool hooked = [] {
        engine::Runtime::AddResetHook([] { state = S{}; });
        return true;
    }();
    (void)hooked;
    return state;
}

}  // namespace game
