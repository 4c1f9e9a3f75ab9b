#pragma once
// BallGiro: what the player sees of the ball, the scene object "BallGiro". The ball's own body
// is never shown: every frame the visual takes the ball's position and places the floating board
// beside it; every physics step it turns towards the ball's rolling axis and spins its pivot
// (GiroTurning), so the skin rolls smoothly. It wears the selected skin (three pooled parts on
// the pivot's mount points), drops in after a refill, turns on the spot while the ball shop is
// open and throws impact particles on hard contacts.
//
// The scene sets up the tree: the visual holds the model root `trsBall` (switched off to hide the
// ball, moved for the drop-in and the showcase), the model root holds the pivot
// `rotationParent`, the pivot holds the mount points. The board is a separate object.
#include <string>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "engine/physics/Collision.h"
#include "engine/time/Routine.h"
#include "game/core/BallObject.h"

namespace game {

class BallBehaviour;
class BoardIndexRacing;

class BallGiro : public engine::Behaviour {
  public:
    static void RegisterType();

    // The visual of "BallGiro", cached while it lives; none (logged) without one.
    static engine::Ref<BallGiro> GetInstance();

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    void Hide();
    // The model on; the board shows in a race only.
    void Show();
    // Shows the ball with its pivot at rest; returns the delay before the ball may move, 0.11 s.
    float Appear();
    // The drop-in from one unit above over `delay` seconds, then the respawn sound.
    void ApperDelay(float delay);
    engine::Routine AppearAnimation(float duration);
    void CallResetZero();
    // Switches the mounted parts off (back to their pools) and mounts the given ones; a missing
    // part is skipped. The pool hands parts out switched on, so nothing is switched on here.
    void ChangeBall(BallObject ballObject);
    // The ball shop's showcase: the model lifted and turning on the spot, then lowered again.
    void ShowBall();
    void CancelShowBall();
    void ChangeText(const std::string& v);
    // Impact particles half a unit from the centre towards the first contact point, scaled by
    // the intensity; a puff as well when the contact is right under the ball.
    void OnObjectCollision(const engine::Collision& collision, float collisionIntensity);
    void OnGameFreeze();
    void OnGameUnfreeze();
    // The per-step turn and spin.
    void UpdateGiro();

    bool isActive = true;
    engine::Ref<engine::GameObject> rotationParent;
    engine::TemplateRef particlesHit;
    engine::TemplateRef particlesPuff;
    engine::math::Vec3 lookVelocity{0.0f};
    engine::Ref<BallBehaviour> ball;
    bool freezed = false;
    engine::Ref<engine::Transform> parentCore;
    engine::Ref<engine::Transform> parentBody;
    engine::Ref<engine::Transform> parentTire;
    engine::Ref<engine::GameObject> objCore;
    engine::Ref<engine::GameObject> objBody;
    engine::Ref<engine::GameObject> objTire;
    engine::Ref<engine::Transform> trsBall;
    bool isShowingBall = false;
    engine::Ref<BoardIndexRacing> boardIndexRacing;

  private:
    // Instantiates an effect at `at` and scales every particle system in it by `k`.
    static void SpawnEffect(const engine::TemplateRef& effect, engine::math::Vec3 at, float k);
};

}  // namespace game
