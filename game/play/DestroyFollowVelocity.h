#pragma once
// DestroyFollowVelocity: a loose debris body of a course piece, which destroys itself when it falls.
// Its body settings arrive with the launchers; until then each operation its piece calls writes one debug
// line "DestroyFollowVelocity.Op()".
#include "engine/core/Behaviour.h"

namespace game {

class DestroyFollowVelocity : public engine::Behaviour {
  public:
    static void RegisterType();

    void Init();
};

}  // namespace game
