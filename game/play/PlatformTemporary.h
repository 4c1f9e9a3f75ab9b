#pragma once
// PlatformTemporary: a vanishing platform of a course piece, live from the moment the piece exists.
// Its fading arrives with the vanishing platforms; its piece only lists it.
#include "engine/core/Behaviour.h"

namespace game {

class PlatformTemporary : public engine::Behaviour {
  public:
    static void RegisterType();
};

}  // namespace game
