/*
 * Moves a rival ball along a recorded run, one stored frame per physics step, without steering or
 * forces. Init stops any replay, picks a skin, parses the text asset into parallel lists and
 * places the ball; Play then lets FixedUpdate step through those lists. Each frame goes to the
 * kinematic rigidbody and into the motion and heading fields. When the frames run out, the replay
 * switches itself off and, if resumeAfterPlay is set, CallFinish ends the run according to the
 * game type.
 */
#include "game/play/BallBehaviourCustom.h"

#include <stdexcept>

#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/StorageError.h"
#include "engine/tween/Tweens.h"
#include "game/core/CoinObject.h"
#include "game/core/DataBallManager.h"
#include "game/core/GameManager.h"
#include "game/play/BallGyroCustom.h"
#include "game/play/BoardIndexRacing.h"
#include "game/play/RunRecording.h"

namespace game {

namespace {
using engine::math::Vec3;
// Logged for a missing asset, a storage error and a frame that lacks a value alike, so the message
// alone does not tell which of them happened.
const char* const kNoRecord = "GameRecorderPlayer -> RefreshRecord - no record found (Exception UNKNOWN)";
}  // namespace

void BallBehaviourCustom::RegisterType() {
    using B = BallBehaviourCustom;
    engine::Registry::Register<B>("BallBehaviourCustom")
        .Property("isPlaying", &B::IsPlaying, &B::SetIsPlaying)
        .Field("rigidbody", &B::rigidbody)
        .Field("resumeAfterPlay", &B::resumeAfterPlay)
        .Field("recordPosition", &B::recordPosition)
        .Field("recordRotation", &B::recordRotation)
        .Field("recordVelocity", &B::recordVelocity)
        .Field("recordAngularVelocity", &B::recordAngularVelocity)
        .Field("recordHeading", &B::recordHeading)
        .Field("recordTouchFrames", &B::recordTouchFrames)
        .Field("recordTouchStarts", &B::recordTouchStarts)
        .Field("recordTouchEnds", &B::recordTouchEnds)
        .Field("recordTouchDurations", &B::recordTouchDurations)
        .Field("recordFrame", &B::recordFrame)
        .Field("heading", &B::heading)
        .Field("velocityMagnitude", &B::velocityMagnitude)
        .Field("velocity", &B::velocity)
        .Field("angularVelocityMagnitude", &B::angularVelocityMagnitude)
        .Field("angularVelocity", &B::angularVelocity)
        .Field("ballGyroCustom", &B::ballGyroCustom)
        .ReadOnly("txtData", &B::TxtDataName)
        .Method("RefreshRecord", &B::RefreshRecord)
        .Method("Play", &B::Play)
        .Method("CallFinish", &B::CallFinish)
        .Method("StopMovement", &B::StopMovement)
        .Method("ChangeText", &B::ChangeText)
        .Method("ChangeTextName", &B::ChangeTextName)
        .Method("ClearPool", &B::ClearPool);
}

// The data must be stored before RefreshRecord, which reads txtData. A failed load does not stop
// the placing: the ball still goes to `trs`, only with empty lists.
void BallBehaviourCustom::Init(engine::Ref<engine::Transform> trs,
                               std::shared_ptr<const engine::TextAsset> data_) {
    isPlaying = false;
    // Rivals may share a skin with each other or with the player.
    if (auto balls = DataBallManager::Instance())
        if (ballGyroCustom) ballGyroCustom->ChangeBall(balls->PoolBallRandom());
    txtData = std::move(data_);
    RefreshRecord();
    SetToStartPoint(trs);
}

void BallBehaviourCustom::ClearLists() {
    recordPosition.clear();
    recordRotation.clear();
    recordVelocity.clear();
    recordAngularVelocity.clear();
    recordHeading.clear();
    recordTouchFrames.clear();
    recordTouchStarts.clear();
    recordTouchEnds.clear();
    recordTouchDurations.clear();
}

// The old lists are emptied first and refilled only after the whole text has parsed into a local
// record. A failure therefore leaves no frames, never a mix of two runs.
void BallBehaviourCustom::RefreshRecord() {
    ClearLists();
    if (!txtData) {
        engine::log::Error("{}", kNoRecord);
        return;
    }
    RunRecording record;
    try {
        RunRecording::Read(txtData->text(), record, true);
    } catch (const engine::StorageError&) {
        engine::log::Error("{}", kNoRecord);
        return;
    } catch (const std::invalid_argument&) {
        // A frame that lacks a value abandons the whole recording, so the lists stay of one length.
        engine::log::Error("{}", kNoRecord);
        return;
    }
    recordPosition = std::move(record.positions);
    recordRotation = std::move(record.rotations);
    recordVelocity = std::move(record.velocities);
    recordAngularVelocity = std::move(record.angularVelocities);
    recordHeading = std::move(record.headings);
    recordTouchFrames = std::move(record.touchFrames);
    recordTouchStarts = std::move(record.touchStarts);
    recordTouchEnds = std::move(record.touchEnds);
    recordTouchDurations = std::move(record.touchDurations);
    engine::log::DebugText("GameRecorderPlayer -> RefreshRecord - record found : frames = " +
                           std::to_string(recordPosition.size()) +
                           ", touches = " + std::to_string(recordTouchFrames.size()));
}

void BallBehaviourCustom::ClearMotion() {
    velocity = angularVelocity = Vec3(0.0f);
    velocityMagnitude = angularVelocityMagnitude = 0.0f;
}

// The facing is taken from the visual's negative right axis, not from this object's forward.
// Without a visual the last heading stays.
void BallBehaviourCustom::HeadingFromVisual() {
    if (ballGyroCustom) heading = -ballGyroCustom->transform().right();
}

// Motion is cleared even when `trs` is null; position and heading then stay as they are. A start
// at (2, 1, 7) puts the ball at (2, 1.5, 7).
void BallBehaviourCustom::SetToStartPoint(engine::Ref<engine::Transform> trs) {
    ClearMotion();
    if (!trs) return;
    transform().setPosition(trs->position() + Vec3(0.0f, 0.5f, 0.0f));
    transform().setForward(trs->forward());
    heading = trs->forward();
}

void BallBehaviourCustom::Play() {
    isPlaying = true;
}

// With three frames, steps one to three apply indices 0, 1 and 2. The third step raises
// recordFrame to 3 and ends the replay at once, without waiting for a fourth.
void BallBehaviourCustom::FixedUpdate() {
    if (!isPlaying) return;
    const int frames = static_cast<int>(recordPosition.size());
    // A rival without frames has nothing to replay and finishes in its first step.
    if (recordFrame < frames) {
        // One index serves all five lists, so they must be equally long.
        const size_t i = static_cast<size_t>(recordFrame);
        SetManualData(recordPosition[i], recordRotation[i], recordVelocity[i], recordAngularVelocity[i],
                      recordHeading[i]);
        ++recordFrame;
    }
    if (recordFrame >= frames) {
        isPlaying = false;
        // Without resumeAfterPlay the ball rests on its last frame and the velocity fields keep
        // that frame's values, as only CallFinish clears them here.
        if (resumeAfterPlay) CallFinish();
    }
}

void BallBehaviourCustom::SetManualData(Vec3 position_, Quat rotation_, Vec3 velocity_, Vec3 angularVelocity_,
                                        Vec3 heading_) {
    if (rigidbody) {
        // Kinematic, so that gravity and collisions don't pull the body off the recorded path
        // between steps.
        rigidbody->setIsKinematic(true);
        rigidbody->MovePosition(position_);
        rigidbody->MoveRotation(rotation_);
    }
    // The recorded velocities are only kept in fields and are not given to the rigidbody. The
    // magnitudes are derived from them: (3, 0, 4) gives 5.
    velocity = velocity_;
    angularVelocity = angularVelocity_;
    heading = heading_;
    velocityMagnitude = engine::math::Magnitude(velocity);
    angularVelocityMagnitude = engine::math::Magnitude(angularVelocity);
}

void BallBehaviourCustom::CallFinish() {
    // Still, the visual keeps its facing and stops spinning.
    ClearMotion();
    HeadingFromVisual();
    auto manager = GameManager::Instance();
    if (!manager) return;
    if (manager->gameType == GameType::racing) {
        // The recording may end short of the finish spot, so a racing rival glides there in half a
        // second, slowing towards the end.
        engine::Tweens::Move(engine::Ref<engine::Transform>(transform()), manager->GetFinishPos(), 0.5f)
            .SetEase(engine::Ease::OutQuad);
    } else if (manager->gameType == GameType::banana) {
        StopMovement();
    }
}

// recordFrame is left alone, so a later Play carries on with the next frame rather than from the
// start.
void BallBehaviourCustom::StopMovement() {
    if (rigidbody) rigidbody->setIsKinematic(true);
    isPlaying = false;
    ClearMotion();
    HeadingFromVisual();
}

// Text sent after the replay has ended is dropped, so the board keeps its last value;
// ChangeTextName writes at any time.
void BallBehaviourCustom::ChangeText(const std::string& v) {
    if (isPlaying) ChangeTextName(v);
}

void BallBehaviourCustom::ChangeTextName(const std::string& v) {
    if (ballGyroCustom && ballGyroCustom->boardIndexRacing)
        ballGyroCustom->boardIndexRacing->ChangeValueText(v);
}

void BallBehaviourCustom::ClearPool() {
    if (ballGyroCustom) ballGyroCustom->ClearPool();
}

void BallBehaviourCustom::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& obj = other.gameObject();
    if (!obj.CompareTag("banana")) return;
    // The banana flies into this rival; it is not booked for the player.
    auto banana = obj.GetComponent<CoinObject>();
    if (banana && ballGyroCustom)
        banana->OnCollision(engine::Ref<engine::Transform>(ballGyroCustom->transform()));
}

}  // namespace game
