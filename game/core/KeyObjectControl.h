#pragma once
// KeyObjectControl: a key of a course piece, a trigger tagged "LevelKey"; the ball books the key.
// Waiting, the key spins; taken, it rises fast for half a second and is hidden.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
}

namespace game {

class KeyObjectControl : public engine::Behaviour {
  public:
    static void RegisterType();

    void Update() override;

    // Switches the component on and clears the take. For the scene; no flow of the game calls it.
    void Init();
    // Takes the key: its trigger goes off and its rise of 0.5 s begins.
    void OnCollision();

    engine::Ref<engine::Collider> col;
    // What is hidden at the end of the rise.
    engine::Ref<engine::GameObject> keyObj;
    // The spinning and rising part.
    engine::Ref<engine::Transform> trs;
    bool iscollect = false;
    // Game time at which the rise ends.
    float lastTime = 0.0f;
};

}  // namespace game
