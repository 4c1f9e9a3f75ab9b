#pragma once
// BallGyroCustom: what the player sees of a rival ball. Every frame it takes the rival's place and
// puts the floating board beside it facing the camera; every physics step it turns and spins as
// the player's visual does (GiroTurning). It wears a skin of three pooled parts and hands them
// back to their pools, detached, before the rival is destroyed.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "game/core/BallObject.h"

namespace game {

class BallBehaviourCustom;
class BoardIndexRacing;

class BallGyroCustom : public engine::Behaviour {
  public:
    static void RegisterType();

    void FixedUpdate() override;
    void Update() override;

    // As the player's visual, and keeps the skin's catalogue number in `ballIndex`.
    void ChangeBall(BallObject ballObject);
    void ClearPool();

    engine::Ref<BallBehaviourCustom> ball;
    engine::Ref<engine::GameObject> rotationParent;
    engine::math::Vec3 lookVelocity{0.0f};
    engine::Ref<BoardIndexRacing> boardIndexRacing;
    engine::Ref<engine::Transform> parentCore;
    engine::Ref<engine::Transform> parentBody;
    engine::Ref<engine::Transform> parentTire;
    engine::Ref<engine::GameObject> objCore;
    engine::Ref<engine::GameObject> objBody;
    engine::Ref<engine::GameObject> objTire;
    int ballIndex = 0;
};

}  // namespace game
