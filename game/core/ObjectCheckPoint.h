#pragma once
// ObjectCheckPoint: a checkpoint of a course piece, a trigger tagged "Spawnpoint". Taken, it
// becomes the ball's respawn point and, in normal levels, gives one life. It waits for its piece to
// become the current level (Init). The ball prize it shows arrives with the pickups; until then the
// prize operations write one debug line "ObjectCheckPoint.Op()".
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

    // Armed when its piece becomes the current level: on, not taken, its waiting sparks playing,
    // its prize prepared.
    void Init();
    // Prepares or refreshes the prize.
    void CheckBall();
    // Shows the newly selected ball as the prize.
    void ChangeBall();
    // Gives the borrowed prize model back to its pool, before the piece is destroyed.
    void CallDestroy();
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
