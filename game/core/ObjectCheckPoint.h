#pragma once
// ObjectCheckPoint: a checkpoint of a course piece, a trigger tagged "Spawnpoint". Taken, it
// becomes the ball's respawn point and, in normal levels, gives one life, shown as a model of the
// player's selected ball turning above it that rises away when taken. The model is borrowed from
// the ball pool and always given back detached and inactive, never left below the checkpoint.
// A second prize kind, a lucky-wheel ticket (`value` not 0), is in place but nothing selects it.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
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

    void Update() override;

    // Armed when its piece becomes the current level: on, not taken, its waiting sparks playing,
    // its prize prepared.
    void Init();
    // Prepares or refreshes the prize: the ball prize in normal levels, none elsewhere. A taken
    // checkpoint is left alone.
    void CheckBall();
    // Mounts a fresh model of the selected ball as the prize. `lives` is the player's count,
    // which no prize kind depends on.
    void SetValue(int lives);
    // Shows the newly selected ball as the prize of an untaken checkpoint in a normal level.
    void ChangeBall();
    // Gives the borrowed prize model back to its pool, before the piece is destroyed.
    void CallDestroy();
    // Takes the checkpoint; `trs` is the player's visual ball.
    void OnCollision(engine::Ref<engine::Transform> trs);

    bool Iscollect() const { return iscollect; }
    void SetIscollect(bool v) { iscollect = v; }

    // Off once taken.
    engine::Ref<engine::Collider> col;
    // Shown while the checkpoint waits; played when it is taken.
    engine::Ref<engine::ParticleSystem> startpar;
    engine::Ref<engine::ParticleSystem> endpar;
    // Holder of the ball prize: turns while waiting, rises when taken.
    engine::Ref<engine::GameObject> ball;
    // The ticket prize's display, kept hidden while the ball prize is offered.
    engine::Ref<engine::GameObject> ticket;
    // Spin of the ticket display, degrees per frame.
    float speed = 3.0f;
    bool iscollect = false;
    // Game time at which the prize's rise ends.
    float lastTime = 0.0f;
    // Prize kind: 0 the ball prize, anything else the ticket.
    int value = 0;
    // The model borrowed from the ball pool.
    engine::Ref<engine::GameObject> objBall;
    // Mount of the model, below `ball`.
    engine::Ref<engine::Transform> trsParentBall;

  private:
    // Takes a model of the selected ball from the pool and mounts it at rest on trsParentBall.
    void MountBall();
    // The ticket flies into the taking ball and is put away; then the component stops.
    void TakeTicket(const engine::Ref<engine::Transform>& trs, bool normal);
};

}  // namespace game
