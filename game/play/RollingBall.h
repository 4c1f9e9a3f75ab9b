#pragma once
// RollingBall: a boulder of a boulder launcher. Launched, it slides 1.1 out of the launcher along
// its own forward in 0.3 s with its body kinematic, then casts shadows and rolls under physics
// after a push. Far below its start it loses its collider and shrinks, and below its limit it is
// removed; a world reset removes it at once. However it goes, its slide stops with it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"

namespace game {

class RollingBall : public engine::Behaviour {
  public:
    using Vec3 = engine::math::Vec3;

    static void RegisterType();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Launches the boulder from `startPos` with the push `s`.
    void Shot(Vec3 startPos, float s);
    // One frame, then the end of that frame; then the slide to `endPosition` and the release.
    engine::Routine ShotNextFrame(Vec3 endPosition);

    // Drop below the start height at which it is removed (negative); the launcher sets it.
    float destroyYLimit = -100.0f;
    Vec3 startPosition{0.0f};
    Vec3 startScale{0.0f};
    engine::Tween moveTween;
    engine::Ref<engine::MeshRenderer> renderer;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Collider> collider;
    Vec3 currentPosition{0.0f};
    float speedMove = 2.0f;

  private:
    void OnWorldReset();
    void Release();
    bool Sliding() const { return moveTween.IsActive(); }
    bool subscribed_ = false;
};

}  // namespace game
