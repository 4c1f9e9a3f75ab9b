#pragma once
// HammerControl: a swinging hammer of a course piece, idle until its piece becomes the current level.
// Its timed swing arrives with the moving obstacles; until then each operation its piece calls writes one
// debug line "HammerControl.Op()".
#include "engine/core/Behaviour.h"

namespace game {

class HammerControl : public engine::Behaviour {
  public:
    static void RegisterType();

    void CallStart();
    void CallDestroy();
};

}  // namespace game
