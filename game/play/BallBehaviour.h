#pragma once
// BallBehaviour: the player's ball, one on the scene object "TheBall", a rigid body with a
// sphere collider that lives as long as the scene (between levels it is stopped and moved).
//
// Steering (BallSteering.cpp): the ball keeps the latest finger position from the one-finger
// events and, every physics step, turns the movement since the previous step into a push: scaled
// to the screen, capped, turned through the orbit camera into a level world direction, applied
// as a force (and on slippery ground or in the air as a torque); a forward push fades out near
// the top speed and a tiny push at rest is nearly cancelled; on the ground a fake gravity grows
// with speed.
//
// States (BallBehaviour.cpp): ground and air detection with lift-off, peak and landing events,
// the rolling sound, the fatal fall, death and respawn at the last checkpoint, the operations
// that stop, place and release the ball, the contacts and triggers that collect pickups, pass
// checkpoints and finish, the recorder's sample and the replayer's manual drive.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "game/core/Utils.h"

namespace engine {
class Collider;
class Rigidbody;
class SphereCollider;
}  // namespace engine

namespace game {

class TutorialRecordControl;

class BallBehaviour : public engine::Behaviour {
  public:
    using Vec3 = engine::math::Vec3;
    using BallEventHandler = engine::Event<>;
    using TouchState = Vesmaro::Utils::TouchState;
    // The seven events of one ball controller.
    struct BallEvents {
        BallEventHandler reset, resumed, firstMove, willDie, liftOff, inAirPeaked, landed;
    };

    static void RegisterType();

    // The ball of "TheBall", cached while it lives; none (silently) without one.
    static engine::Ref<BallBehaviour> GetInstance();

    static BallEventHandler& BallResetEvent();
    static BallEventHandler& BallResumedEvent();
    static BallEventHandler& BallFirstMoveEvent();
    static BallEventHandler& BallWillDieEvent();
    static BallEventHandler& BallLiftOffEvent();
    static BallEventHandler& BallInAirPeakedEvent();
    static BallEventHandler& BallLandedEvent();
    static void FireBallReset();
    static void FireBallResumed();
    static void FireBallFirstMove();
    static void FireBallWillDie();
    static void FireBallLiftOff();
    static void FireBallInAirPeaked();
    static void FireBallLanded();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

    // ---- operations other parts of the game call --------------------------------------------
    void SetStart();
    void StopMovement();
    void ResumeMovement();
    // Placed at the spawn point and released `resumeDelay` seconds later.
    void Reset(float resumeDelay);
    // Placed 0.5 above `trs`, facing along it, stopped; `trs` becomes the respawn point.
    void SetToStartPoint(engine::Ref<engine::Transform> trs);
    void SetToNeutralPosition();
    // Glides 0.5 above `trs` in 0.5 s and is released there.
    void SetSkipPos(engine::Ref<engine::Transform> trs);
    void SetPosMiniMap(engine::Ref<engine::Transform> trs);
    // After a fatal fall: back at the respawn point at once; what it costs depends on the mode.
    void CallWhenDie();
    void Refill();
    void CallEndGameBanana();
    void GetRecordData(Vec3& recPosition, engine::math::Quat& recRotation, Vec3& recVelocity,
                       Vec3& recAngularVelocity, bool& recTouch, Vec3& recTouchPosition,
                       TouchState& recTouchState, Vec3& recHeading);
    void SetManualData(Vec3 position_, engine::math::Quat rotation_, Vec3 velocity_, Vec3 angularVelocity_);

    // ---- offered to the scene ---------------------------------------------------------------
    void AutoBrake();
    void Freeze();
    void SetSpawnPoint(engine::Ref<engine::Transform> trs);
    bool IsOnMoveingPlatform() const;
    bool IsPlaying() const { return isPlaying; }
    void SetIsPlaying(bool v) { isPlaying = v; }

    // ---- steering -------------------------------------------------------------------------------
    void OneTouchBegin(Vec3 touchPosition);
    void OneTouchMove(Vec3 touchPosition);
    void OneTouchEnd(Vec3 touchPosition);
    void HandleTouch();
    Vec3 getDirectionForTouchOffset(Vec3 touchOffset);
    // A plain-ground force with its part along the motion faded as the speed nears 23.187023.
    Vec3 ForwardDamped(const Vec3& force);
    void UpdateFPS();

    // ---- internal ------------------------------------------------------------------------------
    void CallFinish(Vec3 pos);
    void SetToSpawnPoint();
    bool IsGrounded() const;
    bool IsOnSlippery() const;
    void SetRollSound(bool grounded);
    void OnGameFreeze();
    void OnGameUnfreeze();

    // Fields, in declaration order.
    engine::Ref<engine::Transform> ballGiro;
    int obstaclesLayers = 0;
    int terrainLayers = 0;
    int noVerticalCameraLayers = 0;
    std::vector<engine::Ref<engine::GameObject>> noVerticalContacts;
    std::vector<engine::Ref<engine::Collider>> currentContacts;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::SphereCollider> theCollider;
    int soundRollFloorLayers = 0;
    int soundRollPipeLayers = 0;
    float soundRollVolume = 0.0f;
    float soundRollPitch = 1.0f;
    bool initState = true;
    bool isActive = true;
    Vec3 heading{0.0f, 0.0f, 1.0f};
    float velocityMagnitude = 0.0f;
    Vec3 velocity{0.0f};
    float angularVelocityMagnitude = 0.0f;
    Vec3 angularVelocity{0.0f};
    float freeFallStartY = -9999.0f;
    bool freeFallStarted = false;
    bool dying = false;
    float fps = 60.0f;
    float fpsUpdateInterval = 0.5f;
    float fpsAccum = 0.0f;
    int fpsFrames = 0;
    float fpsTimeleft = 0.5f;
    int inAir = 0;
    bool isGrounded = false;
    bool isOnSlippery = false;
    bool isAirborne = false;
    int airborneDirection = 0;
    int airborneFrameLimit = 5;
    Vec3 previousPosition{0.0f};
    engine::Ref<engine::GameObject> auxGO;
    float screenTouchMultiplier = 1.0f;
    float screenTouchLimit = 1000.0f;
    bool autoBraking = false;
    float autoBrakeLerp = 0.0f;
    float autoBrakeSpeedTarget = 0.0f;
    bool processTouch = false;
    bool haveCurrentValues = false;
    bool isPlaying = false;
    Vec3 currentTouchStartPosition{0.0f};
    Vec3 currentTouchPosition{0.0f};
    bool havePrevValues = false;
    Vec3 prevTouchPosition{0.0f};
    bool touchBegan = false;
    bool recordTouch = false;
    Vec3 recordTouchPosition{0.0f};
    TouchState recordTouchState = TouchState::touchNone;
    engine::Ref<engine::Transform> spawnTrs;
    std::string bonusKey = "Key found";
    std::string bonusCoin = "+10";
    std::string checkPoint = "Check point";
    std::string respawm = "Respawn";
    std::string refill = "Refill";
    engine::Ref<TutorialRecordControl> tutorialRecordControl;

  protected:
    // What another controller on this one implementation (the soccer ball) sets apart: the events
    // it raises and the visual it resets and hides. The player's ball raises its own static
    // events and uses BallGiro.
    virtual BallEvents& Events();
    virtual void ResetVisualZero();
    virtual void HideVisual();
    // The fields and methods every controller of this implementation registers, in declaration
    // order; `afterBallGiro` adds a controller's own fields right after `ballGiro`.
    template <class T>
    static void RegisterShared(engine::TypeBuilder<T>& b, void (*afterBallGiro)(engine::TypeBuilder<T>&));

  private:
    // The placing operations' common clearing.
    void ClearState();
    void AirState();
    void FallTest();
    void UpdateLockVertical();
    bool RecordingPanelShown() const;
    void Glide(engine::Ref<engine::Transform> trs);
};

}  // namespace game
