#pragma once
// PlatformBalance: a see-saw of a course piece, still until its piece becomes the current level.
// Its hinge and rocking arrive with the see-saws; until then each operation its piece calls writes one debug
// line "PlatformBalance.Op()".
#include "engine/core/Behaviour.h"

namespace game {

class PlatformBalance : public engine::Behaviour {
  public:
    static void RegisterType();

    void Init();
};

}  // namespace game
