#pragma once
// DeveloperTools: shows its `tools` object (the developer keys) only when the setting
// "developerTools" is on, so a shipped game carries no switch for the recording panel.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class DeveloperTools : public engine::Behaviour {
  public:
    static void RegisterType();

    void Awake() override;

    engine::Ref<engine::GameObject> tools;
};

}  // namespace game
