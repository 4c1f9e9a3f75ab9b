#pragma once
// CoinObject: a coin or a banana of a course piece, a trigger tagged "Collectable" or "banana"; the
// taker books the reward, this is what the player sees of it. Waiting, the model spins; taken, the
// flying part is handed to the taker's visual ball, rises above it, shrinks into its centre and
// is destroyed, with a burst from the coin-effect pool where the model was.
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

    void Update() override;

    // Switches the component on. For the scene; no flow of the game calls it.
    void Init();
    // Takes the coin or banana; `trs` is the taker's visual ball (the player's or a rival's).
    void OnCollision(engine::Ref<engine::Transform> trs);

    // Flies into the ball and is destroyed at the end. Our templates make it the coin's own
    // root, so a coin in flight has left its piece and finishes even if the piece goes.
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::Collider> col;
    // The spinning model.
    engine::Ref<engine::Transform> objCoin;
    // Degrees per frame, not per second; 8 once taken.
    float speed = 3.0f;
};

}  // namespace game
