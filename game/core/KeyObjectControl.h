#pragma once
// KeyObjectControl: a key of a course piece, a trigger tagged "LevelKey"; the ball books the key.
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

    // Takes the key: its trigger goes off and its rise of 0.5 s begins.
    void OnCollision();

    engine::Ref<engine::Collider> col;
    engine::Ref<engine::GameObject> keyObj;
    engine::Ref<engine::Transform> trs;
    bool iscollect = false;
    float lastTime = 0.0f;
};

}  // namespace game
