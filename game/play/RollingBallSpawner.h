#pragma once
// RollingBallSpawner: a boulder launcher of a course piece. Silent until its piece becomes the
// current level, it then fires on the shared schedule (Launcher): each shot makes a boulder from
// its template as its own child, turned by the template's rotation in the launcher's axes, which
// slides out along that forward and is pushed at `speedMove`.
#include "engine/assets/TemplateRef.h"
#include "game/play/Launcher.h"

namespace game {

class RollingBallSpawner : public Launcher {
  public:
    static void RegisterType();

    // Enables firing; the piece calls Init, the scene Activate.
    void Init();
    void Activate();
    void Shot() override;

    // Carries RollingBall, a body, a mesh renderer and a collider.
    engine::TemplateRef rollingBall;
    // How far below its start a boulder may fall before it is removed.
    float fallDistance = 100.0f;
    float speedMove = 2.0f;
};

}  // namespace game
