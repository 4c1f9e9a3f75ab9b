#pragma once
// MoveingPlatform: a moving platform of a course piece, idle until its piece becomes the current level.
// Its timed move arrives with the moving obstacles; until then each operation its piece calls writes one
// debug line "MoveingPlatform.Op()".
#include "engine/core/Behaviour.h"

namespace game {

class MoveingPlatform : public engine::Behaviour {
  public:
    static void RegisterType();

    void CallStart();
    void CallDestroy();
};

}  // namespace game
