/*
 * Moves and rolls a visual from the motion values its `ball` exposes, position per frame and
 * rotation per physics step. Nothing here looks the ball up: `ball` has to be set from outside,
 * and until then both callbacks do nothing. The skin enters through ChangeBall and leaves through
 * ClearPool, which work on the same three part slots.
 */
#include "game/play/BallGyroCustom.h"

#include "engine/core/Registry.h"
#include "game/play/BallBehaviourCustom.h"
#include "game/play/BoardIndexRacing.h"
#include "game/play/GiroTurning.h"
#include "game/play/SkinMount.h"

namespace game {

namespace {
// Where the board floats beside the rival: the same fixed world offset as the player's board.
const engine::math::Vec3 kBoardOffset(0.39f, 0.3f, 0.0f);
}  // namespace

void BallGyroCustom::RegisterType() {
    engine::Registry::Register<BallGyroCustom>("BallGyroCustom")
        .Field("ball", &BallGyroCustom::ball)
        .Field("rotationParent", &BallGyroCustom::rotationParent)
        .Field("lookVelocity", &BallGyroCustom::lookVelocity)
        .Field("boardIndexRacing", &BallGyroCustom::boardIndexRacing)
        .Field("parentCore", &BallGyroCustom::parentCore)
        .Field("parentBody", &BallGyroCustom::parentBody)
        .Field("parentTire", &BallGyroCustom::parentTire)
        .Field("objCore", &BallGyroCustom::objCore)
        .Field("objBody", &BallGyroCustom::objBody)
        .Field("objTire", &BallGyroCustom::objTire)
        .Field("ballIndex", &BallGyroCustom::ballIndex)
        .Method("ClearPool", &BallGyroCustom::ClearPool);
}

// There is no freeze or active check here, so the visual follows for as long as the ball exists.
void BallGyroCustom::Update() {
    if (!ball) return;
    const engine::math::Vec3 at = ball->transform().position();
    transform().setPosition(at);
    if (boardIndexRacing) boardIndexRacing->ChangePos(at + kBoardOffset);
}

// `lookVelocity` persists between steps, so each turn continues from the facing the last one left.
void BallGyroCustom::FixedUpdate() {
    if (!ball) return;
    const GiroTurning::Motion motion{ball->velocity, ball->velocityMagnitude, ball->angularVelocity,
                                     ball->heading};
    engine::Transform* pivot = rotationParent ? &rotationParent->transform() : nullptr;
    GiroTurning::Step(motion, lookVelocity, transform(), pivot);
}

// The number is stored after the mount and stays after ClearPool, so it tells the last skin asked
// for, not whether one is mounted.
void BallGyroCustom::ChangeBall(BallObject ballObject) {
    SkinMount::Change(ballObject, {objCore, objBody, objTire}, {parentCore, parentBody, parentTire});
    ballIndex = ballObject.index;
}

// Call it while the parts are still held here; the slots are the ones ChangeBall filled.
void BallGyroCustom::ClearPool() {
    SkinMount::Release({objCore, objBody, objTire});
}

}  // namespace game
