/*
 * Spins the model every frame and, once OnCollision is called, runs a chain of tweens on the
 * flying part: the rise, then the sink and the shrink side by side, then removal by the shrink's
 * callback.
 */
#include "game/core/CoinObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"

namespace game {

namespace {

constexpr float kRise = 1.8f;
constexpr float kRiseTime = 0.3f;
constexpr float kSinkTime = 0.3f;
// Slightly longer than the sink, so the part has reached the centre before the shrink's callback
// destroys it: 0.3 up plus 0.31 makes 0.61 in all.
constexpr float kShrinkTime = 0.31f;
constexpr float kTakenSpeed = 8.0f;

}  // namespace

void CoinObject::RegisterType() {
    engine::Registry::Register<CoinObject>("CoinObject")
        .Field("parent", &CoinObject::parent)
        .Field("col", &CoinObject::col)
        .Field("objCoin", &CoinObject::objCoin)
        .Field("speed", &CoinObject::speed)
        .Method("Init", &CoinObject::Init);
}

void CoinObject::Update() {
    if (objCoin) objCoin->Rotate(engine::math::Vec3(0.0f, 0.0f, 1.0f), speed, engine::Space::Self);
}

void CoinObject::Init() {
    setEnabled(true);
}

void CoinObject::OnCollision(engine::Ref<engine::Transform> trs) {
    // The collider goes off and the spin quickens even without a flying part; in that case the
    // call ends there, with no burst and no flight.
    if (col) col->setEnabled(false);
    speed = kTakenSpeed;
    if (!parent) return;
    // Under the ball, the local targets (0, 1.8, 0) and (0, 0, 0) are measured from the ball, so
    // the flight follows it as it moves.
    if (trs) parent->SetParent(trs, true);
    if (auto manager = GameManager::Instance())
        if (auto fx = manager->PoolFXCoin(); fx && objCoin) fx->transform().setPosition(objCoin->position());

    // The flight belongs to the flying part, not to this component: it ends (and the part goes)
    // even when this component's piece is destroyed under it.
    const engine::Ref<engine::Transform> flying = parent;
    const engine::Ref<CoinObject> self(this);
    engine::Tweens::MoveLocal(flying, engine::math::Vec3(0.0f, kRise, 0.0f), kRiseTime)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete({flying, [flying, self] {
                         engine::Tweens::MoveLocal(flying, engine::math::Vec3(0.0f), kSinkTime)
                             .SetEase(engine::Ease::InCubic);
                         engine::Tweens::Scale(flying, 0.0f, kShrinkTime)
                             .OnComplete({flying, [flying, self] {
                                              flying->SetParent(nullptr, true);
                                              engine::Object::Destroy(flying->gameObject());
                                              // The component may have gone with its piece during
                                              // the flight, so it is tested before use.
                                              if (self) self->setEnabled(false);
                                          }});
                     }});
}

}  // namespace game
