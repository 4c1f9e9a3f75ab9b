#pragma once
// OrbitCamera: the single camera rig, on the scene object "Z Camera". The rig orbits a centre
// at a yaw, a pitch, a distance behind the centre and an offset along world up; each exists as a
// target and a current value. Once per frame, after all other per-frame work, the current values
// move towards the targets and the rig is placed from them. During a run the targets follow the
// player's ball: behind its heading, pitched with its slope, pulled back with speed and while it
// flies, with a fixed or damped yaw inside camera zones, and still while the game is frozen. The
// ball's steering reads the current yaw and pitch, so the camera is part of the control loop.
//
// Outside play the rig holds framings: fixed views of the ball (menu, ball shop, world map,
// finish) reached by tweening the current values, with a slow sway about the menu, world-map and
// finish views. Scripted behaviours make the play follow look at something else for a while (the
// spawn point after a respawn); the shake jolts the child camera on hard contacts. The framings,
// sways, behaviours and shake are in OrbitCameraFramings.cpp.
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "game/play/CameraHorizontalFollowMode.h"

namespace engine {
class Camera;
class Light;
}  // namespace engine

namespace game {

class OrbitCamera : public engine::Behaviour {
  public:
    using Vec3 = engine::math::Vec3;

    static void RegisterType();

    // The rig of "Z Camera", cached while it lives; none (logged) without one.
    static engine::Ref<OrbitCamera> GetInstance();
    // A request: the next play step snaps the current values to the targets.
    static bool& instantToTarget();

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Enable(bool enable);
    // The play follow takes over from where the framing tweens left the current values.
    void CallPlay();
    void SwitchToAirView();
    void EndAirView();

    // Framings. Each replaces the tweens of any earlier framing or sway without their completions,
    // so an earlier framing's action then never runs. The actions run once, when the distance
    // tween ends (the camera has arrived).
    // The menu framing: set at once with `isInstant`, else tweened over 2 s.
    void CallMenuStart(bool isInstant);
    void CallShowBall(engine::Action a);
    void CallShowWorlmap(engine::Action a);
    // Back to the menu framing from the ball shop or the world map.
    void CallBackFromBall(engine::Action a);
    void CallFinish();
    void CallFinishSuperBonus();
    void CallFinishBanana();

    // Jolts the child camera for `shakeDuration` seconds; ignored while a shake runs.
    void Shake(float shakeDuration, float shakeMagnitude);
    bool isShaking() const { return shaking; }

    // Scripted behaviours: while one runs the play follow looks at its target, not the ball.
    void CustomBehaviourWatchSpawnPoint();
    void CustomBehaviourEndAll(float useAcceleration);
    void CustomBehaviourOnBallResetStart();
    void CustomBehaviourOnBallResetStartDelayed(float delay);
    void CustomBehaviourOnBallResetEnd();
    void CustomBehaviourOnBallResetEndDelayed(float delay);
    void CustomBehaviourGateOpenStart(engine::Ref<engine::GameObject> gate);
    void CustomBehaviourGateOpenEnd();
    // The side view: from 80 degrees beside the heading, in slow motion for a moment.
    void SwitchToLateralView();
    void EndLateralView();
    void SetForGameStart();
    void ApplyTargetValues();
    void ApplyCustomValues();
    void SetDefaultLerpFactors();

    // What the rig shows, for the run's report: "menu", "ball shop", "world map", "finish",
    // "super-bonus finish", "banana finish" or "play"; empty before the first framing.
    const std::string& framing() const { return framing_; }
    // A sway is armed: the framing's yaw tween has ended.
    bool swayArmed() const { return isForce; }
    float top() const { return currentTop; }

    // Handlers of the ball's, the camera zones' and the bus's events.
    void OnBallLiftOff();
    void OnBallInAirPeaked();
    void OnBallLanded();
    void OnBallReset();
    void OnCameraViewTriggerEnter(CameraHorizontalFollowMode viewType,
                                  engine::Ref<engine::GameObject> trigger);
    void OnCameraViewTriggerExit(CameraHorizontalFollowMode viewType,
                                 engine::Ref<engine::GameObject> trigger);
    void OnGameFreeze();
    void OnGameUnfreeze();

    engine::Ref<engine::Camera> camera;
    // A light turned with the camera's yaw.
    engine::Ref<engine::Light> light;
    engine::Ref<engine::GameObject> target;
    Vec3 targetPosition{0.0f};
    float angleHorizontal = -20.0f;
    float angleVertical = 33.0f;
    float distance = 7.5f;
    float height = 1.0f;
    Vec3 currentTargetPosition{0.0f};
    float currentAngleHorizontal = 0.0f;
    float currentAngleVertical = 0.0f;
    float currentDistance = 0.0f;
    float currentHeight = 0.0f;
    bool lerpUpdate = true;
    float lerpFactorTargetPosition = 6.0f;
    float lerpFactorAngleHorizontal = 6.0f;
    float lerpFactorAngleVertical = 6.0f;
    float lerpFactorDistance = 6.0f;
    float lerpFactorHeight = 1.0f;
    float acceleration = 1.0f;
    bool lateralView = false;
    bool inAirView = false;
    bool inAirViewAscending = false;
    bool lockVertical = false;
    Vec3 targetDirection{0.0f, 0.0f, 1.0f};

  private:
    void PlayStep();
    void Blend(float dt);
    void CopyTargets();
    void PlaceRig();
    void ClearCustomState();
    // The steps outside play: the centre on the ball and the sways when due.
    void WorldmapStep();
    void MenuStep();
    bool SwayDue() const;
    // The yaw of a direction: its angle to +Z, measured on the level plane unless `flatten` is
    // off, and 360 minus that angle when it points to the left.
    static float YawOf(Vec3 f, bool flatten = true);

    // The values a framing tweens to, and how long its angles and its distance take.
    struct Framing {
        float top, pitch, yaw, distance;
        float angleSeconds, distanceSeconds;
    };
    struct SwayKind {
        float pitch, yaw;
        float swingMin, swingMax;
        float dipMin, dipMax;
    };
    void BeginFraming(const char* name, bool showBall, bool showWorldmap, bool finished);
    engine::Action ArmSway(bool finish);
    void KillTweens();
    // The tweens of a framing, from the current values; `onYaw` and `onDistance` run when the
    // yaw and distance tweens end.
    void TweenTo(const Framing& f, bool alwaysTop, engine::Action onYaw, engine::Action onDistance);
    void Sway(const SwayKind& kind);
    engine::Routine ShakeRoutine(float shakeDuration, float shakeMagnitude);
    void BeginWatch(const char* behaviour, bool flattenYaw);
    Vec3 TargetPos() const;

    float currentTop = 1.0f;
    bool freezed = false;
    float timeStart = 0.0f;
    float timeLimit = 0.0f;
    CameraHorizontalFollowMode horizontalFollow = CameraHorizontalFollowMode::normal;
    std::string customBehaviour;
    Vec3 customTargetDirection{0.0f, 0.0f, 1.0f};
    engine::Ref<engine::GameObject> customTarget;
    float customAngleHorizontal = 0.0f;
    float customAngleVertical = 0.0f;
    float customDistance = 0.0f;
    float customHeight = 0.0f;
    Vec3 customBallInitPos{0.0f};
    bool shaking = false;
    float lastTime = 0.0f;
    float originVertical = 30.0f, originHorizontal = -20.0f, originDistance = 5.0f;
    float originVerticalFinish = 15.0f, originHorizontalFinish = -1.0f, originDistanceFinish = 15.0f;
    float originVerticalBall = 20.0f, originHorizontalBall = 0.0f, originDistanceBall = 3.5f;
    float originVerticalWorldmap = 33.0f, originHorizontalWorldmap = -5.0f, originDistanceWorldmap = 12.0f;
    float originTop = 1.0f, originTopBall = -1.0f, originTopWorld = 2.0f;
    bool isForce = false;
    int index = 0;
    bool isFinish = false;
    bool isFinished = false;
    bool isShowBall = false;
    bool isShowWorldmap = false;
    std::string tweenV = "tweenV", tweenH = "tweenH", tweenD = "tweenD", tweenT = "tweenT";
    float originVerticalFinishBonus = 35.0f, originHorizontalFinishBonus = 0.0f,
          originDistanceFinishBonus = 20.0f;
    std::string framing_;
};

}  // namespace game
