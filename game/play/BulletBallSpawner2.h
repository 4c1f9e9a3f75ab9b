#pragma once
// BulletBallSpawner2: a projectile launcher of a course piece, silent until its piece becomes the current
// level. Its firing arrives with the launchers; until then each operation its piece calls writes one debug
// line "BulletBallSpawner2.Op()".
#include "engine/core/Behaviour.h"

namespace game {

class BulletBallSpawner2 : public engine::Behaviour {
  public:
    static void RegisterType();

    void Init();
};

}  // namespace game
