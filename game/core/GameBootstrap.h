#pragma once
// GameBootstrap: brings up the saved records in the game scene until the start-up scene hands
// them over. When the scene starts it creates and initialises the random-level bags and then the
// progress record, on a fresh or an existing store; then it initialises the meta records and the
// catalogues that the scene carries (creating any it lacks), in the data root's order: user, free
// coins, offers, spin, reward track, currency, balls, worlds. Its object also carries the ad and
// analytics controllers. The catalogues come before it in the scene and it before everything
// else, so the records exist before anyone starts.
#include "engine/core/Behaviour.h"

namespace game {

class GameBootstrap : public engine::Behaviour {
  public:
    static void RegisterType();

    void Awake() override;
};

}  // namespace game
