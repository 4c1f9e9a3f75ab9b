#pragma once
// BallGiro: what the player sees of the ball, the scene object "BallGiro". The ball's own body
// is never shown: the visual takes the ball's position every frame and holds the skin under a
// model root (switched off to hide the ball, moved for the drop-in) and a spin pivot.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "engine/time/Routine.h"
#include "game/core/BallObject.h"

namespace game {

class BallBehaviour;

class BallGiro : public engine::Behaviour {
  public:
    static void RegisterType();

    // The visual of "BallGiro", cached while it lives; none (logged) without one.
    static engine::Ref<BallGiro> GetInstance();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Hide();
    void Show();
    // Shows the ball with its pivot at rest; returns the delay before the ball may move, 0.11 s.
    float Appear();
    // The drop-in from one unit above over `delay` seconds, then the respawn sound.
    void ApperDelay(float delay);
    engine::Routine AppearAnimation(float duration);
    void CallResetZero();
    // The skins arrive later: for now one debug line, and the parts go back to their pools.
    void ChangeBall(BallObject ballObject);
    // Impact effects on hard contacts; none yet.
    void OnObjectCollision(float /*collisionIntensity*/) {}
    void OnGameFreeze();
    void OnGameUnfreeze();

    bool isActive = true;
    engine::Ref<engine::GameObject> rotationParent;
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
};

}  // namespace game
