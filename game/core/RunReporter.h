#pragma once
// Reports what the player did during a run: touches, keys and app events, one line each.
#include "engine/core/Behaviour.h"

namespace game {

class RunReporter : public engine::Behaviour {
  public:
    // Registers the type with its reflected fields and methods.
    static void RegisterType();
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

  private:
    int touches_ = 0;
    int keys_ = 0;
};

}  // namespace game
