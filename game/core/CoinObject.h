#pragma once
// CoinObject: a coin or a banana of a course piece, a trigger tagged "Collectable" or "banana";
// the taker books it. Taken, its trigger goes off and the part that would fly into the ball goes.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
}

namespace game {

class CoinObject : public engine::Behaviour {
  public:
    static void RegisterType();

    // `trs` is the taker's visual ball.
    void OnCollision(engine::Ref<engine::Transform> trs);

    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::Collider> col;
    engine::Ref<engine::Transform> objCoin;
    // Degrees per frame.
    float speed = 3.0f;
};

}  // namespace game
