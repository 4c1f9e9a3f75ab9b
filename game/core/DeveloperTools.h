#pragma once
// DeveloperTools: shows its `tools` object (the developer keys) only when the setting
// "developerTools" is on, so a shipped game carries no switch for the recording panel. With the
// setting on it also loads the panel's packaged recording when the scene starts, so PLAY can
// replay it as soon as the panel is shown.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class TutorialRecordControl;

class DeveloperTools : public engine::Behaviour {
  public:
    static void RegisterType();

    void Awake() override;
    void Start() override;

    engine::Ref<engine::GameObject> tools;
    engine::Ref<TutorialRecordControl> recordControl;
};

}  // namespace game
