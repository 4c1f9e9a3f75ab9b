#pragma once
// NormalLevelControl: drives the in-play progress bar of normal and random levels. At Play it takes
// the ball's distance to the finish as the whole way; every frame the bar shows the part of that way
// covered, unclamped (a ball farther back than at the start gives a value below 0).
#include "engine/core/Behaviour.h"

namespace game {

class NormalLevelControl : public engine::Behaviour {
  public:
    static void RegisterType();

    void Update() override;

    // Starts the bar at 0. Called at Play, once the level and its gate are armed.
    void Init();
    // Stops driving the bar; it keeps its last value until the next Init.
    void CallEndGame();

    // The bar is being driven.
    bool isInit = false;
    // The ball's distance to the finish at Init, in world units.
    float maxDistance = 0.0f;

  private:
    // The ball's distance to the finish now; 0 without a ball or a manager.
    static float Distance();
    static void Show(float value);
};

}  // namespace game
