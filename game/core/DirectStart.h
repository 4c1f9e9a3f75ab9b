#pragma once
// DirectStart: lets the game scene be opened on its own (a developer run or a test starting at
// scene 1), where no start-up scene has brought up the data root. When the scene wakes without
// one, it instantiates the data root's prefab and initialises the saved data and the advertising
// service at once, as the start-up would have; the remote configuration is not fetched, so its
// values are those set with the prefab. After a normal start-up it does nothing.
#include "engine/assets/TemplateRef.h"
#include "engine/core/Behaviour.h"

namespace game {

class DirectStart : public engine::Behaviour {
  public:
    static void RegisterType();

    void Awake() override;

    // Set with the scene: the data root's prefab.
    engine::TemplateRef dataRoot;
};

}  // namespace game
