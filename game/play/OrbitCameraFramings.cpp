// OrbitCamera outside the play follow: the tweened framings of the menu, the ball shop, the world
// map and the finishes, the slow sways about them, the scripted behaviours that make the play
// follow look elsewhere, the side view and the shake of the child camera.
#include <algorithm>
#include <cmath>

#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/Globals.h"
#include "game/core/SpawnPoint.h"
#include "game/play/BallBehaviour.h"
#include "game/play/ConfigParams.h"
#include "game/play/OrbitCamera.h"

namespace game {

namespace {

using engine::math::Clamp;
using engine::math::Vec3;

constexpr float V0 = ConfigParams::camAngleVertical;
constexpr float D0 = ConfigParams::camDistance;
const Vec3 kForward(0.0f, 0.0f, 1.0f);

// A sway starts every 10 s; each swings the yaw over 10 s and dips the pitch and brings it
// back over 5 s each.
constexpr float kSwayPeriod = 10.0f;
constexpr float kSwingSeconds = 10.0f;
constexpr float kDipSeconds = 5.0f;

}  // namespace

// ---- framings -----------------------------------------------------------------------------

// The first steps of every framing: its flags (the sway disarmed), the running tweens killed
// without their completions, and the centre on the ball, taken once.
void OrbitCamera::BeginFraming(const char* name, bool showBall, bool showWorldmap, bool finished) {
    isShowBall = showBall;
    isShowWorldmap = showWorldmap;
    isFinished = finished;
    isFinish = false;
    isForce = false;
    KillTweens();
    currentTargetPosition = TargetPos();
    framing_ = name;
}

// What the end of a framing's yaw tween does: arm the sway, due at once for the finishes and
// from the next frame for the others.
engine::Action OrbitCamera::ArmSway(bool finish) {
    return {*this, [this, finish] {
                isForce = true;
                if (finish) isFinish = true;
                lastTime = engine::Time::time() - (finish ? 1.0f : 0.0f);
            }};
}

void OrbitCamera::KillTweens() {
    for (const std::string* id : {&tweenD, &tweenV, &tweenH, &tweenT})
        if (engine::Tweens::IsTweening(*id)) engine::Tweens::Kill(*id);
}

void OrbitCamera::TweenTo(const Framing& f, bool alwaysTop, engine::Action onYaw, engine::Action onDistance) {
    const engine::Ref<engine::Object> self(*this);
    if (alwaysTop || currentTop != originTop)
        engine::Tweens::Float(currentTop, f.top, f.angleSeconds, self, [this](float v) {
            currentTop = v;
        }).SetId(tweenT);
    engine::Tweens::Float(currentAngleVertical, f.pitch, f.angleSeconds, self, [this](float v) {
        currentAngleVertical = v;
    }).SetId(tweenV);
    // From a yaw above 180 the short way to a framing yaw near 0 ends a full turn up, and the
    // yaw is taken back into range when it gets there.
    const bool wrapped = currentAngleHorizontal > 180.0f;
    engine::Tweens::Float(currentAngleHorizontal, wrapped ? f.yaw + 360.0f : f.yaw, f.angleSeconds, self,
                          [this](float v) { currentAngleHorizontal = v; })
        .SetId(tweenH)
        .OnComplete({*this, [this, wrapped, yaw = f.yaw, onYaw] {
                         if (wrapped) currentAngleHorizontal = yaw;
                         onYaw();
                     }});
    engine::Tweens::Float(currentDistance, f.distance, f.distanceSeconds, self,
                          [this](float v) { currentDistance = v; })
        .SetId(tweenD)
        .OnComplete(std::move(onDistance));
}

void OrbitCamera::CallMenuStart(bool isInstant) {
    BeginFraming("menu", false, false, false);
    if (!isInstant) {
        TweenTo({originTop, originVertical, originHorizontal, originDistance, 2.0f, 2.0f}, false,
                ArmSway(false), {});
        return;
    }
    isForce = true;
    lastTime = engine::Time::time();
    currentAngleHorizontal = originHorizontal;
    currentAngleVertical = originVertical;
    currentDistance = originDistance;
    currentTop = originTop;
    PlaceRig();
}

void OrbitCamera::CallShowBall(engine::Action a) {
    BeginFraming("ball shop", true, false, false);
    TweenTo({originTopBall, originVerticalBall, originHorizontalBall, originDistanceBall, 1.0f, 0.8f}, true,
            ArmSway(false), std::move(a));
}

void OrbitCamera::CallShowWorlmap(engine::Action a) {
    BeginFraming("world map", false, true, false);
    TweenTo({originTopWorld, originVerticalWorldmap, originHorizontalWorldmap, originDistanceWorldmap, 1.0f,
             0.8f},
            true, ArmSway(false), std::move(a));
}

void OrbitCamera::CallBackFromBall(engine::Action a) {
    BeginFraming("menu", false, false, false);
    TweenTo({originTop, originVertical, originHorizontal, originDistance, 1.0f, 0.8f}, false, ArmSway(false),
            std::move(a));
}

void OrbitCamera::CallFinish() {
    BeginFraming("finish", false, false, true);
    TweenTo({originTop, originVerticalFinish, originHorizontalFinish, originDistanceFinish, 1.0f, 0.45f},
            false, ArmSway(true), {});
}

void OrbitCamera::CallFinishSuperBonus() {
    BeginFraming("super-bonus finish", false, false, true);
    TweenTo({originTop, originVerticalFinishBonus, originHorizontalFinishBonus, originDistanceFinishBonus,
             1.0f, 0.45f},
            false, ArmSway(true), {});
}

void OrbitCamera::CallFinishBanana() {
    BeginFraming("banana finish", false, false, true);
    // The play pitch and yaw stay; the view only pulls back.
    engine::Tweens::Float(currentDistance, 12.0f, 5.0f, engine::Ref<engine::Object>(*this), [this](float v) {
        currentDistance = v;
    }).SetId(tweenD);
}

// ---- the steps outside play and the sways -----------------------------------------------------

bool OrbitCamera::SwayDue() const {
    return isForce && lastTime < engine::Time::time();
}

void OrbitCamera::WorldmapStep() {
    currentTargetPosition = TargetPos();
    if (SwayDue()) Sway({originVerticalWorldmap, originHorizontalWorldmap, 3.0f, 6.0f, 2.0f, 4.0f});
}

void OrbitCamera::MenuStep() {
    currentTargetPosition = TargetPos();
    if (isFinish) {
        // After the super-bonus finish too, the sway is about the ordinary finish view.
        if (SwayDue()) Sway({originVerticalFinish, originHorizontalFinish, 1.0f, 3.0f, 1.0f, 2.0f});
    } else if (!isFinished && SwayDue()) {
        Sway({originVertical, originHorizontal, 3.0f, 6.0f, 2.0f, 4.0f});
    }
}

void OrbitCamera::Sway(const SwayKind& kind) {
    const float basePitch = kind.pitch, baseYaw = kind.yaw;
    lastTime = engine::Time::time() + kSwayPeriod;
    const float r1 = engine::math::Random::Range(kind.swingMin, kind.swingMax);
    const float r2 = engine::math::Random::Range(kind.dipMin, kind.dipMax);
    KillTweens();
    const engine::Ref<engine::Object> self(*this);
    // Even sways swing a fixed degree one way, odd ones r1 the other.
    const float yaw = index % 2 == 0 ? baseYaw + 1.0f : baseYaw - r1;
    engine::Tweens::Float(currentAngleHorizontal, yaw, kSwingSeconds, self,
                          [this](float v) { currentAngleHorizontal = v; })
        .SetId(tweenH)
        .SetEase(engine::Ease::InOutQuad);
    engine::Tweens::Float(currentAngleVertical, basePitch - r2, kDipSeconds, self,
                          [this](float v) { currentAngleVertical = v; })
        .SetId(tweenV)
        .SetEase(engine::Ease::InOutQuad)
        .OnComplete({*this, [this, basePitch] {
                         engine::Tweens::Float(currentAngleVertical, basePitch, kDipSeconds,
                                               engine::Ref<engine::Object>(*this),
                                               [this](float v) { currentAngleVertical = v; })
                             .SetId(tweenV)
                             .SetEase(engine::Ease::InOutQuad);
                     }});
    ++index;
}

// ---- shake ----------------------------------------------------------------------------------

void OrbitCamera::Shake(float shakeDuration, float shakeMagnitude) {
    if (shaking) return;
    shaking = true;
    StartCoroutine(ShakeRoutine(shakeDuration, shakeMagnitude));
}

engine::Routine OrbitCamera::ShakeRoutine(float shakeDuration, float shakeMagnitude) {
    const Vec3 rest(0.0f);
    float elapsed = 0.0f;
    auto airborne = [] {
        auto ball = BallBehaviour::GetInstance();
        return ball && ball->isAirborne;
    };
    // A freeze clears `shaking`, which ends the shake at its next step.
    while (elapsed < shakeDuration && !airborne() && shaking) {
        elapsed += engine::Time::deltaTime();
        const float p = elapsed / shakeDuration;
        // Full strength for the first three quarters, then falling linearly to nothing.
        const float damper = 1.0f - Clamp(4.0f * p - 3.0f, 0.0f, 1.0f);
        const float m = shakeMagnitude * damper;
        const float u1 = engine::math::Random::Range(0.0f, 1.0f);
        const float u2 = engine::math::Random::Range(0.0f, 1.0f);
        if (camera)
            camera->transform().setLocalPosition(Vec3((2.0f * u1 - 1.0f) * m, (2.0f * u2 - 1.0f) * m, 0.0f));
        co_await engine::NextFrame();
    }
    shaking = false;
    if (camera) camera->transform().setLocalPosition(rest);
}

// ---- scripted behaviours ----------------------------------------------------------------------

void OrbitCamera::ClearCustomState() {
    customBehaviour.clear();
    customTarget = {};
    customTargetDirection = kForward;
    customAngleHorizontal = customAngleVertical = customDistance = customHeight = 0.0f;
    customBallInitPos = Vec3(0.0f);
}

// The rig behind the spawn point, looking along it, both as targets and at once.
void OrbitCamera::BeginWatch(const char* behaviour, bool flattenYaw) {
    inAirView = false;
    customBehaviour = behaviour;
    customTarget = SpawnPoint::GetGameObject();
    const engine::Transform& spawn = customTarget->transform();
    customAngleHorizontal = YawOf(spawn.forward(), flattenYaw);
    customAngleVertical = V0;
    customDistance = D0 + 2.0f;
    targetPosition = spawn.position();
    height = 0.0f;
    angleHorizontal = customAngleHorizontal;
    angleVertical = customAngleVertical;
    distance = customDistance;
    currentTargetPosition = targetPosition;
    currentAngleHorizontal = angleHorizontal;
    currentAngleVertical = angleVertical;
    currentDistance = distance;
    currentHeight = 0.0f;
}

void OrbitCamera::CustomBehaviourWatchSpawnPoint() {
    BeginWatch("watchspawnpoint", true);
    PlaceRig();
}

void OrbitCamera::CustomBehaviourEndAll(float useAcceleration) {
    ClearCustomState();
    acceleration = useAcceleration;
}

void OrbitCamera::CustomBehaviourOnBallResetStart() {
    BeginWatch("ballreset", false);
}

void OrbitCamera::CustomBehaviourOnBallResetStartDelayed(float delay) {
    Invoke("CustomBehaviourOnBallResetStart", delay);
}

void OrbitCamera::CustomBehaviourOnBallResetEnd() {
    if (customBehaviour != "ballreset") return;
    ClearCustomState();
    // The follow comes back with its rates growing from nothing over a second.
    acceleration = 0.0f;
}

void OrbitCamera::CustomBehaviourOnBallResetEndDelayed(float delay) {
    Invoke("CustomBehaviourOnBallResetEnd", delay);
}

void OrbitCamera::CustomBehaviourGateOpenStart(engine::Ref<engine::GameObject> gate) {
    if (!gate) return;
    const engine::Transform& g = gate->transform();
    inAirView = false;
    customBehaviour = "gateopen";
    customAngleHorizontal = engine::math::EulerAngles(g.rotation()).y;
    customDistance = 6.0f;
    acceleration = 0.3f;
    height = 0.0f;
    customAngleVertical = V0;
    currentHeight = 0.0f;
    customBallInitPos = TargetPos();
    // A ball already past the gate looks back through it.
    if (engine::math::Angle(g.position() - customBallInitPos, g.forward()) > 90.0f)
        customAngleHorizontal += 180.0f;
}

void OrbitCamera::CustomBehaviourGateOpenEnd() {
    if (customBehaviour != "gateopen") return;
    ClearCustomState();
    acceleration = 0.0f;
}

void OrbitCamera::SwitchToLateralView() {
    auto body = target ? target->GetComponent<engine::Rigidbody>() : engine::Ref<engine::Rigidbody>();
    const float speed = body ? engine::math::Magnitude(body->velocity()) : 0.0f;
    const float s = std::min(speed, 18.0f) / 18.0f;
    angleVertical = V0;
    lerpFactorDistance = 18.0f;
    lerpFactorHeight = 6.0f;
    lerpFactorAngleHorizontal = -1.0f;  // the fixed-speed turn
    distance = D0 + 6.0f * s;
    height = -3.0f * s;
    acceleration = 0.0f;
    timeStart = engine::Time::realtimeSinceStartup();
    timeLimit = 3.0f * s;
    lateralView = true;
}

void OrbitCamera::EndLateralView() {
    // The side view's slow motion ends with it; a view that was not on leaves the time scale
    // alone (a pause may hold it at 0).
    if (lateralView) engine::Time::setTimeScale(1.0f);
    lateralView = false;
    height = 0.0f;
}

void OrbitCamera::SetForGameStart() {
    angleHorizontal = YawOf(targetDirection, false);
    acceleration = 0.0f;
    distance = 1.5f;
    height = 0.0f;
    angleVertical = V0;
    customBehaviour.clear();
    ApplyTargetValues();
}

void OrbitCamera::ApplyTargetValues() {
    CopyTargets();
}

void OrbitCamera::ApplyCustomValues() {
    currentTargetPosition = customTarget ? customTarget->transform().position() : targetPosition;
    currentAngleHorizontal = customAngleHorizontal;
    currentAngleVertical = customAngleVertical;
    currentDistance = customDistance;
    currentHeight = customHeight;
}

void OrbitCamera::SetDefaultLerpFactors() {
    lerpFactorTargetPosition = lerpFactorAngleHorizontal = lerpFactorAngleVertical = lerpFactorDistance =
        lerpFactorHeight = 6.0f;
}

}  // namespace game
