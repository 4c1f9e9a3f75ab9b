/*
 * Runs a checkpoint from waiting to taken. Init arms it and goes through CheckBall and SetValue to
 * mount a pooled ball model, which Update turns until OnCollision sets iscollect; Update then
 * lifts the holder until lastTime and switches the component off. The disabled collider is the
 * lasting mark of a taken checkpoint, and CheckBall and ChangeBall test it before touching the
 * prize. The borrowed model is held in objBall, and each remount goes through CallDestroy first so
 * that at most one is out at a time.
 */
#include "game/core/ObjectCheckPoint.h"

#include "engine/core/Registry.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/DataBallManager.h"
#include "game/core/DataGameManager.h"
#include "game/core/GameManager.h"
#include "game/play/BallBehaviour.h"
#include "game/screens/GameplayUI.h"
#include "game/screens/UIControl.h"

namespace game {

namespace {

constexpr float kPrizeSpin = 2.0f;  // degrees per frame
constexpr float kRiseSpeed = 20.0f;
// Together with kRiseSpeed this lifts the prize about 20 * 0.5 = 10 units before it is hidden.
constexpr float kRiseTime = 0.5f;
constexpr float kTakenSpeed = 8.0f;

// Without a manager this is false, so the prize code treats that case like a mode without prizes.
bool NormalMode() {
    auto manager = GameManager::Instance();
    return manager && manager->gameType == GameType::normal;
}

// Accepts an absent object and skips the call when the state already matches, so refreshing the
// prize repeatedly causes no needless activation changes.
void SetActiveIf(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}

}  // namespace

void ObjectCheckPoint::RegisterType() {
    engine::Registry::Register<ObjectCheckPoint>("ObjectCheckPoint")
        .Field("col", &ObjectCheckPoint::col)
        .Field("startpar", &ObjectCheckPoint::startpar)
        .Field("endpar", &ObjectCheckPoint::endpar)
        .Field("ball", &ObjectCheckPoint::ball)
        .Field("ticket", &ObjectCheckPoint::ticket)
        .Field("speed", &ObjectCheckPoint::speed)
        .Field("iscollect", &ObjectCheckPoint::iscollect)
        .Field("lastTime", &ObjectCheckPoint::lastTime)
        .Field("value", &ObjectCheckPoint::value)
        .Field("objBall", &ObjectCheckPoint::objBall)
        .Field("trsParentBall", &ObjectCheckPoint::trsParentBall)
        .Method("Init", &ObjectCheckPoint::Init)
        .Method("CheckBall", &ObjectCheckPoint::CheckBall)
        .Method("ChangeBall", &ObjectCheckPoint::ChangeBall)
        .Method("CallDestroy", &ObjectCheckPoint::CallDestroy);
}

void ObjectCheckPoint::Update() {
    if (!NormalMode()) return;
    if (value != 0) {
        // The ticket's flight is a tween; only its waiting spin is stepped here.
        if (!iscollect && ticket)
            ticket->transform().Rotate(engine::math::Vec3(0.0f, 1.0f, 0.0f), speed, engine::Space::World);
        // A ticket prize ends here in either state, so the ball's spin and rise below belong to
        // value 0 alone.
        return;
    }
    if (!ball) return;
    engine::Transform& t = ball->transform();
    if (!iscollect) {
        t.Rotate(engine::math::Vec3(0.0f, 1.0f, 0.0f), kPrizeSpin, engine::Space::World);
        return;
    }
    t.Translate(engine::math::Vec3(0.0f, kRiseSpeed * engine::Time::deltaTime(), 0.0f), engine::Space::World);
    if (engine::Time::time() >= lastTime) {
        // Switching the component off ends the rise, and Init switches it on again. The model
        // stays borrowed below the hidden holder until CallDestroy gives it back.
        setEnabled(false);
        ball->SetActive(false);
    }
}

void ObjectCheckPoint::Init() {
    setEnabled(true);
    iscollect = false;
    if (startpar) startpar->Play(true);
    CheckBall();
}

void ObjectCheckPoint::CheckBall() {
    // A checkpoint without a collider passes this test and still gets its prize, whereas
    // ChangeBall does nothing without one.
    if (col && !col->enabled()) return;  // taken
    if (!NormalMode()) {
        SetActiveIf(ticket, false);
        SetActiveIf(ball, false);
        return;
    }
    auto data = DataGameManager::Instance();
    SetValue(data ? data->GetBall() : 0);
}

void ObjectCheckPoint::SetValue(int /*lives*/) {
    // The old model goes back before MountBall overwrites objBall; otherwise the only reference to
    // it would be lost and it would stay below the mount.
    CallDestroy();
    value = 0;
    SetActiveIf(ball, true);
    MountBall();
    SetActiveIf(ticket, false);
}

void ObjectCheckPoint::ChangeBall() {
    // An existing objBall is required because this only swaps a prize already on show; the first
    // one is mounted by SetValue.
    if (!col || !col->enabled() || !NormalMode() || !ball || !ball->activeSelf() || !objBall) return;
    CallDestroy();
    MountBall();
}

void ObjectCheckPoint::CallDestroy() {
    if (!objBall) return;
    // The model has to leave the checkpoint's hierarchy first, since destroying the piece would
    // destroy its children too. Clearing objBall afterwards makes a second call do nothing.
    objBall->transform().SetParent(nullptr, true);
    SetActiveIf(objBall, false);
    objBall = {};
}

void ObjectCheckPoint::OnCollision(engine::Ref<engine::Transform> trs) {
    // Disabled first, so that a later CheckBall or ChangeBall finds the checkpoint taken and
    // leaves its prize alone.
    if (col) col->setEnabled(false);
    if (startpar) startpar->Stop(true);
    if (endpar) endpar->Play(true);
    // The respawn point is set in every mode, before the prize is considered, and refers to the
    // checkpoint's own transform rather than to a copied position.
    if (auto player = BallBehaviour::GetInstance())
        player->spawnTrs = engine::Ref<engine::Transform>(transform());
    iscollect = true;
    lastTime = engine::Time::time() + kRiseTime;
    const bool normal = NormalMode();
    if (value != 0) {
        TakeTicket(trs, normal);
        return;
    }
    if (!normal) return;
    // Nothing is saved here: lives stay in memory until the next save.
    auto data = DataGameManager::Instance();
    const int lives = data ? data->AddBall(1) : 0;
    if (auto ui = UIControl::Instance()) ui->SetBall(lives);
}

void ObjectCheckPoint::MountBall() {
    auto pool = DataBallManager::Instance();
    if (!pool) return;
    // The argument -1 stands in place of a ball id and gets the selected ball's model. If none
    // comes back, objBall stays empty and the holder is shown without a model.
    objBall = pool->PoolBallObject(-1);
    if (!objBall) return;
    engine::Transform& t = objBall->transform();
    t.SetParent(trsParentBall, false);
    // A pooled model can still carry the pose of an earlier use, so position, scale and rotation
    // are all reset relative to the mount.
    t.setLocalPosition(engine::math::Vec3(0.0f));
    t.setLocalScale(engine::math::Vec3(1.0f));
    t.setLocalRotation(engine::math::IdentityQuat());
}

void ObjectCheckPoint::TakeTicket(const engine::Ref<engine::Transform>& trs, bool normal) {
    speed = kTakenSpeed;
    if (normal) {
        auto data = DataGameManager::Instance();
        const int tickets = data ? data->AddTicket(1) : 0;
        if (auto ui = UIControl::Instance())
            if (ui->gameplayUI) ui->gameplayUI->SetTextTicket(static_cast<float>(tickets));
    }
    // The ticket has already been credited above, so a missing display costs only the animation.
    if (!ticket) return;
    const engine::Ref<engine::Transform> flying(ticket->transform());
    if (trs) flying->SetParent(trs, true);
    // The flight is bound to the ticket, which has left the piece: it ends even if the piece goes.
    const engine::Ref<ObjectCheckPoint> self(this);
    // Once reparented, the ticket moves in the taking ball's local space: 0.3 s to a point 1.8
    // above its origin, then 0.3 s down into the origin.
    engine::Tweens::MoveLocal(flying, engine::math::Vec3(0.0f, 1.8f, 0.0f), 0.3f)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete(
            {flying, [flying, self] {
                 engine::Tweens::MoveLocal(flying, engine::math::Vec3(0.0f), 0.3f)
                     .SetEase(engine::Ease::InCubic);
                 // Shrinking takes 0.31 s against 0.3 s for the drop, so the ticket is put away
                 // just after it has arrived, about 0.61 s after the start.
                 engine::Tweens::Scale(flying, 0.0f, 0.31f).OnComplete({flying, [flying, self] {
                                                                            // The piece may be gone by now, hence the checks of
                                                                            // self. The ticket is detached before it is hidden
                                                                            // so that it does not remain a child of the ball.
                                                                            if (self) self->CallDestroy();
                                                                            flying->SetParent(nullptr, true);
                                                                            flying->gameObject().SetActive(
                                                                                false);
                                                                            if (self) self->setEnabled(false);
                                                                        }});
             }});
}

}  // namespace game
