#pragma once
// BallObject: one ball's pooled parts as the ball catalogue hands them to the ball visuals: body,
// core and tire (the whole ball and the menu ball stay empty here), with the ball's id.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class BallObject {
  public:
    BallObject() = default;
    BallObject(engine::Ref<engine::GameObject> body, engine::Ref<engine::GameObject> core,
               engine::Ref<engine::GameObject> tire, int index)
        : objBody(std::move(body)), objCore(std::move(core)), objTire(std::move(tire)), index(index) {}

    engine::Ref<engine::GameObject> objBody;
    engine::Ref<engine::GameObject> objCore;
    engine::Ref<engine::GameObject> objTire;
    engine::Ref<engine::GameObject> objBall;
    engine::Ref<engine::GameObject> objBallUI;
    // The ball's id; the rival balls read it.
    int index = 0;
};

}  // namespace game
