#pragma once
// GameBootstrap: brings up the saved records in the game scene until the start-up scene hands
// them over: when the scene starts it creates and initialises the random-level bags and then the
// progress record, on a fresh or an existing store. Its object also carries the ad and analytics
// controllers. It comes first in the scene, so the records exist before anyone starts.
#include "engine/core/Behaviour.h"

namespace game {

class GameBootstrap : public engine::Behaviour {
  public:
    static void RegisterType();

    void Awake() override;
};

}  // namespace game
