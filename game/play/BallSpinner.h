#pragma once
// BallSpinner: spins the object it is on about its local X axis at 1000 degrees per second, from
// the frame time it has summed since it started (a spinning prize or menu ball).
#include "engine/core/Behaviour.h"

namespace game {

class BallSpinner : public engine::Behaviour {
  public:
    static void RegisterType();

    void Update() override;

    // Seconds summed since the component started.
    float speed = 0.0f;
};

}  // namespace game
