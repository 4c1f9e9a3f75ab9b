#pragma once
// FinishGate: the gate between two course pieces. Locked, it shows three rings and a solid
// blocker; open, it hides them. Its finish trigger (tagged "Finish", on the gate's own object)
// is armed only on the gate that ends the level being played.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace game {

class FinishGate : public engine::Behaviour {
  public:
    static void RegisterType();

    // Sets the closed or open look and stands the gate 2.5 back from the end anchor `trs` (at
    // the origin without one); the trigger is left disarmed.
    void Init(bool isLock, engine::Transform* trs);
    void SetCurrent();
    void SetPrevious();
    void CallFinish();

    // Stands `t` 2.5 back from the end anchor `trs`, turned like it, inside the piece that ends
    // there; at the origin unturned without one. Gates and the end portal are placed alike.
    static void PlaceAtEnd(engine::Transform& t, const engine::Transform* trs);

    engine::Ref<engine::GameObject> ring1;
    engine::Ref<engine::GameObject> ring2;
    engine::Ref<engine::GameObject> ring3;
    engine::Ref<engine::GameObject> objBoxCollider;
    // Played once when the ball passes the finish.
    engine::Ref<engine::ParticleSystem> parSystem;
    engine::Ref<engine::Collider> col;

  private:
    void ShowLock(bool locked);
};

}  // namespace game
