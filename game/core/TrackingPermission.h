#pragma once
// TrackingPermission: when the start-up scene begins, fixes the frame rate at 80 frames per
// second and keeps the screen from sleeping.
#include "engine/core/Behaviour.h"

namespace game {

class TrackingPermission : public engine::Behaviour {
  public:
    static void RegisterType();

    void Start() override;
    // Nothing to ask for on this platform.
    void RegisterNotification() {}
};

}  // namespace game
