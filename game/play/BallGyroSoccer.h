#pragma once
// BallGyroSoccer: the visual of the soccer ball (BallSoccerBehaviour). It follows its ball every
// frame and turns and spins as a rival's visual does every physics step; it has no board. Its
// ball resets its pivot and hides it.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "game/core/BallObject.h"

namespace game {

class BallSoccerBehaviour;

class BallGyroSoccer : public engine::Behaviour {
  public:
    static void RegisterType();

    void FixedUpdate() override;
    void Update() override;

    void ChangeBall(BallObject ballObject);
    void ClearPool();
    void CallResetZero();
    // Switches the pivot off.
    void Hide();

    engine::Ref<BallSoccerBehaviour> ball;
    engine::Ref<engine::GameObject> rotationParent;
    engine::math::Vec3 lookVelocity{0.0f};
    engine::Ref<engine::Transform> parentCore;
    engine::Ref<engine::Transform> parentBody;
    engine::Ref<engine::Transform> parentTire;
    engine::Ref<engine::GameObject> objCore;
    engine::Ref<engine::GameObject> objBody;
    engine::Ref<engine::GameObject> objTire;
};

}  // namespace game
