/*
 * Draws a ball by copying its position each frame and passing its motion to GiroTurning::Step each
 * physics step. `ball` is set from outside, and without it both callbacks do nothing. Resetting
 * and hiding act on the pivot alone, so the visual's own transform goes on following the ball.
 */
#include "game/play/BallGyroSoccer.h"

#include "engine/core/Registry.h"
#include "engine/math/Rotation.h"
#include "game/play/BallSoccerBehaviour.h"
#include "game/play/GiroTurning.h"
#include "game/play/SkinMount.h"

namespace game {

void BallGyroSoccer::RegisterType() {
    engine::Registry::Register<BallGyroSoccer>("BallGyroSoccer")
        .Field("ball", &BallGyroSoccer::ball)
        .Field("rotationParent", &BallGyroSoccer::rotationParent)
        .Field("lookVelocity", &BallGyroSoccer::lookVelocity)
        .Field("parentCore", &BallGyroSoccer::parentCore)
        .Field("parentBody", &BallGyroSoccer::parentBody)
        .Field("parentTire", &BallGyroSoccer::parentTire)
        .Field("objCore", &BallGyroSoccer::objCore)
        .Field("objBody", &BallGyroSoccer::objBody)
        .Field("objTire", &BallGyroSoccer::objTire)
        .Method("ClearPool", &BallGyroSoccer::ClearPool)
        .Method("CallResetZero", &BallGyroSoccer::CallResetZero)
        .Method("Hide", &BallGyroSoccer::Hide);
}

void BallGyroSoccer::Update() {
    if (ball) transform().setPosition(ball->transform().position());
}

// The motion is read afresh each step; only `lookVelocity` is carried over, which keeps the turn
// continuous.
void BallGyroSoccer::FixedUpdate() {
    if (!ball) return;
    const GiroTurning::Motion motion{ball->velocity, ball->velocityMagnitude, ball->angularVelocity,
                                     ball->heading};
    engine::Transform* pivot = rotationParent ? &rotationParent->transform() : nullptr;
    GiroTurning::Step(motion, lookVelocity, transform(), pivot);
}

// Parts and mount points are listed in the same order, core, body, tire, and have to stay so.
void BallGyroSoccer::ChangeBall(BallObject ballObject) {
    SkinMount::Change(ballObject, {objCore, objBody, objTire}, {parentCore, parentBody, parentTire});
}

// Passes the same three slots as ChangeBall, so a part added to one list belongs in the other too.
void BallGyroSoccer::ClearPool() {
    SkinMount::Release({objCore, objBody, objTire});
}

// Undoes the spin gathered on the pivot; the facing held in `lookVelocity` remains.
void BallGyroSoccer::CallResetZero() {
    if (rotationParent) rotationParent->transform().setLocalRotation(engine::math::IdentityQuat());
}

// Whatever hangs under the pivot disappears with it. Nothing in this class switches it on again.
void BallGyroSoccer::Hide() {
    if (rotationParent) rotationParent->SetActive(false);
}

}  // namespace game
