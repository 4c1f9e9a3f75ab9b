#pragma once
// BulletBallSpawner2: a projectile launcher of a course piece. Silent until its piece becomes the
// current level, which fixes its flight line in world space from where the launcher then stands;
// it then fires on the shared schedule (Launcher): each shot makes a projectile from its template
// as its own child, which flies along the line at `bulletSpeed` without shrinking. The line's
// points are expected on the launcher's local forward axis, which its projectiles keep to.
#include "engine/assets/TemplateRef.h"
#include "game/play/Launcher.h"

namespace game {

class BulletBallSpawner2 : public Launcher {
  public:
    static void RegisterType();

    BulletBallSpawner2() { interval = 2.0f; }

    // Activate, for the piece.
    void Init();
    // Fixes the flight line in world space and enables firing.
    void Activate();
    void Shot() override;

    // Carries BulletBall, a body and a mesh renderer.
    engine::TemplateRef bulletBall;
    float bulletSpeed = 15.0f;
    // The flight line in the launcher's own space.
    Vec3 bulletStartLocal{0.0f};
    Vec3 bulletEndLocal{0.0f};
    // The same in world space, fixed at activation.
    Vec3 bulletStart{0.0f};
    Vec3 bulletEnd{0.0f};
};

}  // namespace game
