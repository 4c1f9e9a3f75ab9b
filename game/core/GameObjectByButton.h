#pragma once
// GameObjectByButton: a developer switch that shows or hides `target` each time `key` goes down.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class GameObjectByButton : public engine::Behaviour {
  public:
    static void RegisterType();

    void Update() override;

    // A key name of the platform ("space", "f1", "a"...); an empty or unknown name does nothing.
    std::string key;
    engine::Ref<engine::GameObject> target;
};

}  // namespace game
