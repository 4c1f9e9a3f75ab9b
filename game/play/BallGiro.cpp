#include "game/play/BallGiro.h"

#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/time/Wait.h"
#include "engine/tween/Tweens.h"
#include "game/core/Audio.h"
#include "game/core/EventManager.h"
#include "game/core/StaticState.h"
#include "game/play/BallBehaviour.h"

namespace game {

namespace {
struct BallGiroState {
    engine::Ref<BallGiro> instance;
    engine::Ref<engine::GameObject> parentObject;
};
}  // namespace

void BallGiro::RegisterType() {
    engine::Registry::Register<BallGiro>("BallGiro")
        .Field("isActive", &BallGiro::isActive)
        .Field("rotationParent", &BallGiro::rotationParent)
        .Field("lookVelocity", &BallGiro::lookVelocity)
        .Field("ball", &BallGiro::ball)
        .Field("freezed", &BallGiro::freezed)
        .Field("parentCore", &BallGiro::parentCore)
        .Field("parentBody", &BallGiro::parentBody)
        .Field("parentTire", &BallGiro::parentTire)
        .Field("objCore", &BallGiro::objCore)
        .Field("objBody", &BallGiro::objBody)
        .Field("objTire", &BallGiro::objTire)
        .Field("trsBall", &BallGiro::trsBall)
        .Field("isShowingBall", &BallGiro::isShowingBall)
        .Method("Hide", &BallGiro::Hide)
        .Method("Show", &BallGiro::Show)
        .Method("ApperDelay", &BallGiro::ApperDelay)
        .Method("CallResetZero", &BallGiro::CallResetZero);
}

engine::Ref<BallGiro> BallGiro::GetInstance() {
    BallGiroState& s = StaticState<BallGiroState>();
    if (s.instance) return s.instance;
    s.parentObject = engine::GameObject::Find("BallGiro");
    if (!s.parentObject) {
        engine::log::DebugText("WTF : no instance found for BallGiro");
        return {};
    }
    s.instance = s.parentObject->GetComponent<BallGiro>();
    return s.instance;
}

void BallGiro::Start() {
    ball = BallBehaviour::GetInstance();
    EventManager::GameFreezeEvent().Subscribe(this, &BallGiro::OnGameFreeze);
    EventManager::GameUnfreezeEvent().Subscribe(this, &BallGiro::OnGameUnfreeze);
}

void BallGiro::Update() {
    if (freezed || !isActive || !ball) return;
    transform().setPosition(ball->transform().position());
}

void BallGiro::OnDestroy() {
    EventManager::GameFreezeEvent().Unsubscribe(this, &BallGiro::OnGameFreeze);
    EventManager::GameUnfreezeEvent().Unsubscribe(this, &BallGiro::OnGameUnfreeze);
}

void BallGiro::Hide() {
    if (trsBall) trsBall->gameObject().SetActive(false);
}

void BallGiro::Show() {
    if (trsBall) trsBall->gameObject().SetActive(true);
}

float BallGiro::Appear() {
    Show();
    if (rotationParent) rotationParent->transform().setLocalPosition(engine::math::Vec3(0.0f));
    return 0.11f;
}

void BallGiro::ApperDelay(float delay) {
    StartCoroutine(AppearAnimation(delay));
}

engine::Routine BallGiro::AppearAnimation(float duration) {
    co_await engine::NextFrame();
    if (trsBall) {
        trsBall->setLocalPosition(engine::math::Vec3(0.0f, 1.0f, 0.0f));
        engine::Ref<engine::Transform> model = trsBall;
        engine::Tweens::MoveLocal(model, engine::math::Vec3(0.0f), duration)
            .SetEase(engine::Ease::InSine)
            .OnComplete({*this, [model] {
                             if (model) model->setLocalPosition(engine::math::Vec3(0.0f));
                         }});
    }
    co_await engine::WaitForSeconds(duration);
    Audio::PlaySoundRespawn();
}

void BallGiro::CallResetZero() {
    if (rotationParent) rotationParent->transform().setLocalRotation(engine::math::IdentityQuat());
}

void BallGiro::OnGameFreeze() {
    freezed = true;
}

void BallGiro::OnGameUnfreeze() {
    freezed = false;
}

void BallGiro::ChangeBall(BallObject ballObject) {
    engine::log::DebugText("BallGiro.ChangeBall(" + std::to_string(ballObject.index) + ")");
    for (const engine::Ref<engine::GameObject>& part :
         {ballObject.objBody, ballObject.objCore, ballObject.objTire})
        if (part) part->SetActive(false);
}

}  // namespace game
