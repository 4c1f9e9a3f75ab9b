/*
 * Keeps the camera rig on its view: LateUpdate chooses a step by what is being shown, and PlaceRig
 * turns the current values into a position and rotation. In play, PlayStep derives target values
 * from the ball or a scripted target, lets the air view and the custom behaviours override them,
 * and then has Blend or CopyTargets bring the current values along. The event handlers subscribed
 * in Start do not move the rig; they change flags, targets and factors that later steps read.
 */
#include "game/play/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/Globals.h"
#include "game/core/SpawnPoint.h"
#include "game/core/StaticState.h"
#include "game/play/BallBehaviour.h"
#include "game/play/CameraViewTrigger.h"
#include "game/play/ConfigParams.h"

namespace game {

namespace {

using engine::math::Clamp;
using engine::math::Clamp01;
using engine::math::Vec3;

// The base pitch and distance of the play follow; slope, speed and flight are added to these.
constexpr float V0 = ConfigParams::camAngleVertical;
constexpr float D0 = ConfigParams::camDistance;
const Vec3 kUp(0.0f, 1.0f, 0.0f);
const Vec3 kForward(0.0f, 0.0f, 1.0f);

// Kept outside the component, so that a snap can be requested even before a rig has been found.
struct OrbitCameraState {
    engine::Ref<OrbitCamera> instance;
    engine::Ref<engine::GameObject> parentObject;
    bool instantToTarget = false;
};

OrbitCameraState& S() {
    return StaticState<OrbitCameraState>();
}

}  // namespace

// Angle has no sign, so the x part decides the side: (1, 0, 0) gives 90 and (-1, 0, 0) gives 270.
float OrbitCamera::YawOf(Vec3 f, bool flatten) {
    if (flatten) f.y = 0.0f;
    const float c = engine::math::Angle(f, kForward);
    return f.x < 0.0f ? 360.0f - c : c;
}

void OrbitCamera::RegisterType() {
    using C = OrbitCamera;
    engine::Registry::Register<C>("OrbitCamera")
        .Field("camera", &C::camera)
        .Field("light", &C::light)
        .Field("target", &C::target)
        .Field("targetPosition", &C::targetPosition)
        .Field("angleHorizontal", &C::angleHorizontal)
        .Field("angleVertical", &C::angleVertical)
        .Field("distance", &C::distance)
        .Field("height", &C::height)
        .Field("currentTargetPosition", &C::currentTargetPosition)
        .Field("currentAngleHorizontal", &C::currentAngleHorizontal)
        .Field("currentAngleVertical", &C::currentAngleVertical)
        .Field("currentDistance", &C::currentDistance)
        .Field("currentHeight", &C::currentHeight)
        .Field("currentTop", &C::currentTop)
        .Field("lerpUpdate", &C::lerpUpdate)
        .Field("lerpFactorTargetPosition", &C::lerpFactorTargetPosition)
        .Field("lerpFactorAngleHorizontal", &C::lerpFactorAngleHorizontal)
        .Field("lerpFactorAngleVertical", &C::lerpFactorAngleVertical)
        .Field("lerpFactorDistance", &C::lerpFactorDistance)
        .Field("lerpFactorHeight", &C::lerpFactorHeight)
        .Field("acceleration", &C::acceleration)
        .Field("lateralView", &C::lateralView)
        .Field("inAirView", &C::inAirView)
        .Field("inAirViewAscending", &C::inAirViewAscending)
        .Field("lockVertical", &C::lockVertical)
        .Field("freezed", &C::freezed)
        .Field("timeStart", &C::timeStart)
        .Field("timeLimit", &C::timeLimit)
        .Field("horizontalFollow", &C::horizontalFollow)
        .Field("targetDirection", &C::targetDirection)
        .Field("customBehaviour", &C::customBehaviour)
        .Field("customTargetDirection", &C::customTargetDirection)
        .Field("customTarget", &C::customTarget)
        .Field("customAngleHorizontal", &C::customAngleHorizontal)
        .Field("customAngleVertical", &C::customAngleVertical)
        .Field("customDistance", &C::customDistance)
        .Field("customHeight", &C::customHeight)
        .Field("customBallInitPos", &C::customBallInitPos)
        .Field("shaking", &C::shaking)
        .Field("lastTime", &C::lastTime)
        .Field("isForce", &C::isForce)
        .Field("index", &C::index)
        .Field("isFinish", &C::isFinish)
        .Field("isFinished", &C::isFinished)
        .Field("isShowBall", &C::isShowBall)
        .Field("isShowWorldmap", &C::isShowWorldmap)
        .Field("originVertical", &C::originVertical)
        .Field("originHorizontal", &C::originHorizontal)
        .Field("originDistance", &C::originDistance)
        .Field("originVerticalFinish", &C::originVerticalFinish)
        .Field("originHorizontalFinish", &C::originHorizontalFinish)
        .Field("originDistanceFinish", &C::originDistanceFinish)
        .Field("originVerticalBall", &C::originVerticalBall)
        .Field("originHorizontalBall", &C::originHorizontalBall)
        .Field("originDistanceBall", &C::originDistanceBall)
        .Field("originVerticalWorldmap", &C::originVerticalWorldmap)
        .Field("originHorizontalWorldmap", &C::originHorizontalWorldmap)
        .Field("originDistanceWorldmap", &C::originDistanceWorldmap)
        .Field("originTop", &C::originTop)
        .Field("originTopBall", &C::originTopBall)
        .Field("originTopWorld", &C::originTopWorld)
        .Field("originVerticalFinishBonus", &C::originVerticalFinishBonus)
        .Field("originHorizontalFinishBonus", &C::originHorizontalFinishBonus)
        .Field("originDistanceFinishBonus", &C::originDistanceFinishBonus)
        .Method("Enable", &C::Enable)
        .Method("CallPlay", &C::CallPlay)
        .Method("SwitchToAirView", &C::SwitchToAirView)
        .Method("EndAirView", &C::EndAirView)
        .Method("CallMenuStart", &C::CallMenuStart)
        .Method("CallFinish", &C::CallFinish)
        .Method("CallFinishSuperBonus", &C::CallFinishSuperBonus)
        .Method("CallFinishBanana", &C::CallFinishBanana)
        .Method("CustomBehaviourWatchSpawnPoint", &C::CustomBehaviourWatchSpawnPoint)
        .Method("CustomBehaviourEndAll", &C::CustomBehaviourEndAll)
        .Method("CustomBehaviourOnBallResetStart", &C::CustomBehaviourOnBallResetStart)
        .Method("CustomBehaviourOnBallResetStartDelayed", &C::CustomBehaviourOnBallResetStartDelayed)
        .Method("CustomBehaviourOnBallResetEnd", &C::CustomBehaviourOnBallResetEnd)
        .Method("CustomBehaviourOnBallResetEndDelayed", &C::CustomBehaviourOnBallResetEndDelayed)
        .Method("CustomBehaviourGateOpenStart", &C::CustomBehaviourGateOpenStart)
        .Method("CustomBehaviourGateOpenEnd", &C::CustomBehaviourGateOpenEnd)
        .Method("SwitchToLateralView", &C::SwitchToLateralView)
        .Method("EndLateralView", &C::EndLateralView)
        .Method("SetForGameStart", &C::SetForGameStart)
        .Method("ApplyTargetValues", &C::ApplyTargetValues)
        .Method("ApplyCustomValues", &C::ApplyCustomValues)
        .Method("SetDefaultLerpFactors", &C::SetDefaultLerpFactors);
}

// A failed search is not remembered, so a call made before "Z Camera" exists can still succeed
// later.
engine::Ref<OrbitCamera> OrbitCamera::GetInstance() {
    OrbitCameraState& s = S();
    if (s.instance) return s.instance;
    s.parentObject = engine::GameObject::Find("Z Camera");
    if (!s.parentObject) {
        engine::log::DebugText("WTF : no instance found for OrbitCamera");
        return {};
    }
    s.instance = s.parentObject->GetComponent<OrbitCamera>();
    return s.instance;
}

// Handed out by reference: a caller sets it to true, and PlayStep clears it once the snap is done.
bool& OrbitCamera::instantToTarget() {
    return S().instantToTarget;
}

void OrbitCamera::Start() {
    // Current values start on their targets so that the view does not swing in on the first
    // frames. The height is not copied here and eases towards its target instead.
    targetPosition = currentTargetPosition = TargetPos();
    currentAngleHorizontal = angleHorizontal;
    currentAngleVertical = angleVertical;
    currentDistance = distance;
    BallBehaviour::BallLiftOffEvent().Subscribe(this, &OrbitCamera::OnBallLiftOff);
    BallBehaviour::BallLandedEvent().Subscribe(this, &OrbitCamera::OnBallLanded);
    BallBehaviour::BallInAirPeakedEvent().Subscribe(this, &OrbitCamera::OnBallInAirPeaked);
    BallBehaviour::BallResetEvent().Subscribe(this, &OrbitCamera::OnBallReset);
    CameraViewTrigger::CameraViewTriggerEnterEvent().Subscribe(this, &OrbitCamera::OnCameraViewTriggerEnter);
    CameraViewTrigger::CameraViewTriggerExitEvent().Subscribe(this, &OrbitCamera::OnCameraViewTriggerExit);
    EventManager::GameFreezeEvent().Subscribe(this, &OrbitCamera::OnGameFreeze);
    EventManager::GameUnfreezeEvent().Subscribe(this, &OrbitCamera::OnGameUnfreeze);
}

// Mirrors the subscriptions in Start one for one. An event added there must be added here too, or
// it would go on calling a destroyed rig.
void OrbitCamera::OnDestroy() {
    BallBehaviour::BallLiftOffEvent().Unsubscribe(this, &OrbitCamera::OnBallLiftOff);
    BallBehaviour::BallLandedEvent().Unsubscribe(this, &OrbitCamera::OnBallLanded);
    BallBehaviour::BallInAirPeakedEvent().Unsubscribe(this, &OrbitCamera::OnBallInAirPeaked);
    BallBehaviour::BallResetEvent().Unsubscribe(this, &OrbitCamera::OnBallReset);
    CameraViewTrigger::CameraViewTriggerEnterEvent().Unsubscribe(this,
                                                                 &OrbitCamera::OnCameraViewTriggerEnter);
    CameraViewTrigger::CameraViewTriggerExitEvent().Unsubscribe(this, &OrbitCamera::OnCameraViewTriggerExit);
    EventManager::GameFreezeEvent().Unsubscribe(this, &OrbitCamera::OnGameFreeze);
    EventManager::GameUnfreezeEvent().Unsubscribe(this, &OrbitCamera::OnGameUnfreeze);
}

// After all other per-frame work.
void OrbitCamera::LateUpdate() {
    // The two show flags are tested before the app state, so these views hold whatever that state
    // is, and the world map wins if both are set. PlayStep is the one branch that places the rig
    // itself, because it may return early and leave the rig where it stands.
    if (isShowWorldmap) {
        WorldmapStep();
        PlaceRig();
    } else if (isShowBall) {
        PlaceRig();
    } else if (Globals::appState() != AppState::menu) {
        PlayStep();
    } else {
        MenuStep();
        PlaceRig();
    }
}

void OrbitCamera::PlayStep() {
    auto ball = BallBehaviour::GetInstance();
    // Returning here leaves both target and current values untouched, so after a freeze the follow
    // resumes from the same view.
    if (!camera || !camera->enabled() || freezed || !target || !ball) return;
    // Stays zero while a custom behaviour runs, so the ball's speed then has no effect on distance
    // or blending.
    Vec3 v(0.0f);
    if (customBehaviour.empty()) {
        v = ball->velocity;
        targetDirection = engine::math::Normalize(ball->heading);
        if (horizontalFollow == CameraHorizontalFollowMode::fix) targetDirection = customTargetDirection;
        targetPosition = ball->transform().position();
    } else if (customTarget) {
        targetDirection = customTarget->transform().forward();
        targetPosition = customTarget->transform().position();
    }
    // The slope of travel, positive uphill.
    const float h = Clamp(90.0f - engine::math::Angle(targetDirection, kUp), -60.0f, 90.0f);
    // Flattened only now, because the slope above needs the vertical part.
    targetDirection.y = 0.0f;
    const float yaw = YawOf(targetDirection);
    const float g = engine::math::Magnitude(v);

    if (lateralView) {
        angleHorizontal = yaw + 80.0f;
        float s = engine::Time::timeScale();
        // Measured in real time, since this branch slows game time itself. Until the limit the
        // scale closes a fifth of its gap to 0.1 each frame (1, 0.82, 0.676); afterwards it
        // returns to 1 by 8 percent of the gap per frame.
        if (engine::Time::realtimeSinceStartup() - timeStart < timeLimit)
            s += (0.1f - s) * 0.2f;
        else
            s += (1.0f - s) * 0.08f;
        // The ease back alone never quite reaches 1: the game would run on a little slowed.
        if (std::abs(1.0f - s) < 0.001f) s = 1.0f;
        engine::Time::setTimeScale(s);
    } else {
        angleHorizontal = yaw;
        // Climbing a 20 degree slope lowers the pitch by 20, and descending one raises it by 20,
        // so the camera tilts with the track.
        angleVertical = lockVertical ? V0 : V0 - h;
        // The added distance is a hundredth of the squared speed: 1 at speed 10 and 4 at speed 20.
        distance = (0.02f * g) * (0.02f * g) * 25.0f + D0 - 0.16f;
        const float low = horizontalFollow == CameraHorizontalFollowMode::slow ? 0.2f : 0.0f;
        // A factor of 0, for a ball with no level speed outside a slow zone, selects the
        // fixed-speed turn in Blend. The lower bound of 0.2 keeps slow zones on the eased turn.
        // The upper bound of 5 is reached at a level speed of about 7.
        lerpFactorAngleHorizontal = Clamp(0.1f * (v.x * v.x + v.z * v.z), low, 5.0f);
        lerpFactorAngleVertical = std::min(g + 0.1f, 2.0f);
        lerpFactorDistance = 4.0f;
        // A ball waiting in its initial state would otherwise get a yaw factor near 0 and a pitch
        // factor near 0.1, and the view would take long to settle behind it.
        if (g < 0.01f && ball->initState) lerpFactorAngleHorizontal = lerpFactorAngleVertical = 5.0f;
    }

    // Comes after the ground rules because it replaces their distance and pitch. The factors
    // shrink with vertical speed, so the distance and height changes slow to a halt around the
    // peak of the flight.
    if (inAirView) {
        const float l = std::abs(Clamp(v.y, -10.0f, 10.0f));
        distance = 0.08f * g + 1.5f * D0;
        if (inAirViewAscending) {
            angleVertical = V0;
            // Rising at 5 gives 3 for distance and 0.5 for height; falling at 5 gives half of
            // each, 1.5 and 0.25.
            lerpFactorDistance = l / 10.0f * 6.0f;
            lerpFactorHeight = l / 10.0f;
        } else {
            height = 0.0f;
            // Only three quarters of the slope counts while falling: at the steepest value, -60,
            // the pitch rises by 45.
            angleVertical = V0 - 0.75f * h;
            lerpFactorDistance = l / 20.0f * 6.0f;
            lerpFactorHeight = l / 20.0f;
            lerpFactorAngleVertical = std::min(0.7f * l, 2.0f);
        }
    }

    // Scripted behaviours come last so that their values win. "gateopen" replaces only the
    // distance and its factor, while "ballreset" replaces both angles as well.
    if (customBehaviour == "gateopen") {
        lerpFactorDistance = 6.0f;
        distance = customDistance;
    } else if (customBehaviour == "ballreset") {
        if (customTarget) targetPosition = customTarget->transform().position();
        angleHorizontal = customAngleHorizontal;
        angleVertical = customAngleVertical;
        distance = customDistance;
        // A factor of 100 amounts to a jump: at 0.016 s per frame and full acceleration the share
        // is 1.6, clamped to 1. The yaw is still held to 5 degrees per frame in Blend, and a low
        // acceleration softens all of it.
        lerpFactorTargetPosition = lerpFactorAngleHorizontal = lerpFactorAngleVertical = lerpFactorDistance =
            100.0f;
    }

    if (lerpUpdate)
        Blend(engine::Time::deltaTime());
    else
        CopyTargets();
    // Placed after the blend so that the snap overrides it. The request is used once, and one made
    // while PlayStep returns early stays pending.
    if (S().instantToTarget) {
        CopyTargets();
        S().instantToTarget = false;
    }
    PlaceRig();
}

// Moves each current value by a share of its gap, clamped to 1 so that a long frame cannot
// overshoot. Yaw is first shifted by a whole turn where needed: from 350 to a target of 10, the
// current value becomes -10 and turns 20 degrees forward instead of 340 back.
void OrbitCamera::Blend(float dt) {
    const float k = acceleration;
    // The short way round.
    if (std::abs(currentAngleHorizontal - angleHorizontal) > 180.0f)
        currentAngleHorizontal += angleHorizontal > currentAngleHorizontal ? 360.0f : -360.0f;
    currentTargetPosition +=
        (targetPosition - currentTargetPosition) * Clamp01(dt * lerpFactorTargetPosition * k);
    if (lerpFactorAngleHorizontal > 0.0f) {
        const float t = Clamp01(k * dt * lerpFactorAngleHorizontal);
        // The cap of 5 degrees per frame keeps a sudden change of heading from whipping the view
        // round.
        currentAngleHorizontal += Clamp(t * (angleHorizontal - currentAngleHorizontal), -5.0f, 5.0f);
    } else {
        // A fixed-speed turn: 30 degrees per second while far, then easing in.
        const float diff = angleHorizontal - currentAngleHorizontal;
        // Both rules give the same step at a gap of 30, so the speed does not jump there. In a
        // frame of 0.02 s a gap of 90 turns 0.6 degrees and a gap of 10 turns 0.2.
        const float step = std::abs(diff) < 30.0f ? dt * diff : 30.0f * dt * (diff < 0.0f ? -1.0f : 1.0f);
        // A step as long as the gap or longer, possible only in a very long frame, is dropped
        // rather than allowed to overshoot.
        if (std::abs(diff) > std::abs(step)) currentAngleHorizontal += step;
    }
    currentAngleVertical +=
        (angleVertical - currentAngleVertical) * Clamp01(dt * lerpFactorAngleVertical * k);
    currentDistance += (distance - currentDistance) * Clamp01(dt * lerpFactorDistance * k);
    currentHeight += (height - currentHeight) * Clamp01(k * dt * lerpFactorHeight);
    // Outside "fly" the centre sits exactly on its target, so the eased centre computed above
    // takes effect only in that behaviour.
    if (customBehaviour != "fly") currentTargetPosition = targetPosition;
    // Scales the eased blends of the next frame. Set to 0, it brings them back to full strength
    // over about one second.
    acceleration = std::min(k + dt, 1.0f);
}

void OrbitCamera::CopyTargets() {
    currentTargetPosition = targetPosition;
    currentAngleHorizontal = angleHorizontal;
    currentAngleVertical = angleVertical;
    currentDistance = distance;
    currentHeight = height;
}

void OrbitCamera::PlaceRig() {
    const engine::math::Quat r = engine::math::Euler(currentAngleVertical, currentAngleHorizontal, 0.0f);
    // The top offset and the distance turn with the rig, while the height always runs along world
    // up. At pitch and yaw 0, with top 1, distance 5 and height 0, the rig stands at the centre
    // plus (0, 1, -5).
    const Vec3 position =
        currentTargetPosition + r * Vec3(0.0f, currentTop, -currentDistance) + kUp * currentHeight;
    transform().SetPositionAndRotation(position, r);
    // The light takes only the yaw and keeps its own pitch of 15, so camera tilt does not change
    // how steeply it falls.
    if (light) light->transform().setRotation(engine::math::Euler(15.0f, currentAngleHorizontal, 0.0f));
}

Vec3 OrbitCamera::TargetPos() const {
    // Without a target the centre stays where it is.
    return target ? target->transform().position() : currentTargetPosition;
}

// Switching the camera off also halts the play follow, since PlayStep returns while it is
// disabled.
void OrbitCamera::Enable(bool enable) {
    if (camera) camera->setEnabled(enable);
}

void OrbitCamera::CallPlay() {
    if (camera) camera->setEnabled(true);
    // Tweens left running would write the same current values that the play follow now blends.
    KillTweens();
    framing_ = "play";
}

void OrbitCamera::SwitchToAirView() {
    // The side view has priority, and a flight already being followed keeps the height chosen at
    // its start.
    if (lateralView || inAirView) return;
    auto body = target ? target->GetComponent<engine::Rigidbody>() : engine::Ref<engine::Rigidbody>();
    const float vy = body ? body->velocity().y : 0.0f;
    // Rising at 2 gives a height of -3, and the full -5 is reached from about 3.3. A falling or
    // missing body gives 0.
    const float a = Clamp(vy, -12.0f, 12.0f) / 12.0f;
    // The camera drops by up to 5 while the ball rises.
    height = Clamp(-18.0f * a, -5.0f, 0.0f);
    inAirView = true;
    inAirViewAscending = true;
}

void OrbitCamera::EndAirView() {
    inAirView = false;
    height = 0.0f;
    // The air view may have left this factor near 0, which would keep the height from returning.
    lerpFactorHeight = 1.0f;
}

void OrbitCamera::OnBallLiftOff() {
    auto ball = BallBehaviour::GetInstance();
    // Small hops and rolling off an edge keep the ground view.
    if (!inAirView && ball && ball->velocity.y > 1.0f) SwitchToAirView();
}

void OrbitCamera::OnBallInAirPeaked() {
    if (inAirView) inAirViewAscending = false;
}

void OrbitCamera::OnBallLanded() {
    // Without this test a landing outside the air view would also overwrite the height target and
    // its factor.
    if (inAirView) EndAirView();
}

void OrbitCamera::OnBallReset() {
    // A zone's follow mode must not outlive a reset, even if no exit event arrives.
    horizontalFollow = CameraHorizontalFollowMode::normal;
}

void OrbitCamera::OnCameraViewTriggerEnter(CameraHorizontalFollowMode viewType,
                                           engine::Ref<engine::GameObject> trigger) {
    horizontalFollow = viewType;
    if (viewType != CameraHorizontalFollowMode::fix || !trigger) return;
    const Vec3 forward = trigger->transform().forward();
    auto ball = BallBehaviour::GetInstance();
    // Which side the ball enters from sets the direction: with the trigger facing +Z and the ball
    // on its +Z side, the ball is moving towards -Z, so that is the view imposed.
    const Vec3 toBall = ball ? ball->transform().position() - trigger->transform().position() : Vec3(0.0f);
    // The imposed direction is the one the ball travels through the zone.
    customTargetDirection = engine::math::Angle(forward, toBall) < 90.0f ? -forward : forward;
}

void OrbitCamera::OnCameraViewTriggerExit(CameraHorizontalFollowMode, engine::Ref<engine::GameObject>) {
    horizontalFollow = CameraHorizontalFollowMode::normal;
}

// PlayStep does nothing while this flag is set. The shake flag is dropped as well, and unfreezing
// does not bring it back.
void OrbitCamera::OnGameFreeze() {
    freezed = true;
    shaking = false;
}

void OrbitCamera::OnGameUnfreeze() {
    freezed = false;
}

}  // namespace game
