#pragma once
// PlatformHinge: a freely hinged platform of a course piece, fixed until its piece becomes the current level.
// Its body and hinge arrive with the hinged platforms; until then each operation its piece calls writes one
// debug line "PlatformHinge.Op()".
#include "engine/core/Behaviour.h"

namespace game {

class PlatformHinge : public engine::Behaviour {
  public:
    static void RegisterType();

    void OnLevelReady();
};

}  // namespace game
