#pragma once
// PortalEnviroment: a see-through portal into another world, set up when its piece is placed.
// Its cameras, sky switch and removal arrive with the portals; until then each operation its piece calls
// writes one debug line "PortalEnviroment.Op()".
#include "engine/core/Behaviour.h"

namespace game {

class PortalEnviroment : public engine::Behaviour {
  public:
    static void RegisterType();

    void Init();
    void DestroyPortal();
};

}  // namespace game
