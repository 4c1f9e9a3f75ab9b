#pragma once
// Trampoline: a trampoline of a course piece, live from the moment the piece exists.
// Its bounce arrives with the trampolines; its piece only lists it.
#include "engine/core/Behaviour.h"

namespace game {

class Trampoline : public engine::Behaviour {
  public:
    static void RegisterType();
};

}  // namespace game
