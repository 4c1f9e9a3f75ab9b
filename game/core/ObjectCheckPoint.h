#pragma once
// ObjectCheckPoint: a checkpoint of a course piece, a trigger tagged "Spawnpoint". Taken, it
// becomes the ball's respawn point and, in normal levels, gives one life.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace game {

class ObjectCheckPoint : public engine::Behaviour {
  public:
    static void RegisterType();

    // Takes the checkpoint; `trs` is the player's visual ball.
    void OnCollision(engine::Ref<engine::Transform> trs);

    bool Iscollect() const { return iscollect; }
    void SetIscollect(bool v) { iscollect = v; }

    engine::Ref<engine::Collider> col;
    // Shown while the checkpoint waits; played when it is taken.
    engine::Ref<engine::ParticleSystem> startpar;
    engine::Ref<engine::ParticleSystem> endpar;
    bool iscollect = false;
    // Game time at which the prize's rise ends.
    float lastTime = 0.0f;
};

}  // namespace game
