#pragma once
// FinishPortal: the end of a mini map, placed like a gate at the mini map's end anchor. It does no
// work of its own: what the ball's arrival does belongs to the trigger its template carries.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace game {

class FinishPortal : public engine::Behaviour {
  public:
    static void RegisterType();

    // Stands the portal 2.5 back from the end anchor `trs` (at the origin without one).
    void Init(engine::Transform* trs);
};

}  // namespace game
