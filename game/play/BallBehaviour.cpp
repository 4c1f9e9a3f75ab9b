/*
 * Runs the player's ball: its physics step, air and fall tracking, rolling sound, respawning,
 * finish and contacts. FixedUpdate refreshes ground, air and velocity state, which Update then
 * uses to blend the sound and to detect a deadly fall. StopMovement and ResumeMovement are the
 * pair that takes the ball out of play and returns it; resets, respawns and glides are built from
 * them. Collisions maintain the contact lists read by the sound, slippery and camera code, while
 * triggers book pickups and end the level. The instance and its events are shared statics, so
 * other code can subscribe without holding the ball.
 */
#include "game/play/BallBehaviour.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/Audio.h"
#include "game/core/AudioControl.h"
#include "game/core/CoinObject.h"
#include "game/core/DataGameManager.h"
#include "game/core/EventManager.h"
#include "game/core/FinishGate.h"
#include "game/core/Game.h"
#include "game/core/GameManager.h"
#include "game/core/Globals.h"
#include "game/core/KeyObjectControl.h"
#include "game/core/ObjectCheckPoint.h"
#include "game/core/SpawnPoint.h"
#include "game/core/StaticState.h"
#include "game/play/BallGiro.h"
#include "game/play/BallSoccerBehaviour.h"
#include "game/play/ConfigParams.h"
#include "game/play/OrbitCamera.h"
#include "game/play/TutorialRecordControl.h"
#include "game/play/ValueEndGameSuperBonus.h"
#include "game/screens/UIControl.h"
#include "game/services/AdsControl.h"
#include "game/services/FirebaseAnalyticsControl.h"

namespace game {

namespace {

using engine::math::Vec3;
using Utils = Vesmaro::Utils;

struct BallStatics {
    engine::Ref<BallBehaviour> instance;
    engine::Ref<engine::GameObject> parentObject;
    BallBehaviour::BallEvents events;
};

// The static accessors and the ball itself all come through here, so they see the same instance
// and the same event handlers.
BallStatics& S() {
    return StaticState<BallStatics>();
}

// Without a manager the ball behaves as in a normal level, which means that dying costs a life.
GameType Mode() {
    auto manager = GameManager::Instance();
    return manager ? manager->gameType : GameType::normal;
}

void FloatingText(const std::string& text) {
    if (auto ui = UIControl::Instance()) ui->CreateText(text);
}

void OfferInterstitial(AdsControl::AddButton placement) {
    if (auto ads = AdsControl::instance()) ads->ShowForceAds(placement);
}

// Moves the other entries forward and cuts off the tail, so the remaining contacts keep their
// order. An item that is not in the list changes nothing.
template <class T>
void RemoveAll(std::vector<engine::Ref<T>>& list, const engine::Ref<T>& item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Keeps an item at most once, in order of first contact; SetRollSound takes the first floor it
// meets in that order.
template <class T>
void AddOnce(std::vector<engine::Ref<T>>& list, const engine::Ref<T>& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

float HorizontalLength(const Vec3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

}  // namespace

void BallBehaviour::RegisterType() {
    auto b = engine::Registry::Register<BallBehaviour>("BallBehaviour");
    RegisterShared<BallBehaviour>(b, nullptr);
}

// One registration body serves the plain ball and the soccer ball. The callback lets a type insert
// its own fields straight after ballGiro and may be null. The method names are also used as
// strings: "ResumeMovement" here must stay spelled as in the Invoke calls of Reset, CallWhenDie
// and Refill.
template <class T>
void BallBehaviour::RegisterShared(engine::TypeBuilder<T>& b,
                                   void (*afterBallGiro)(engine::TypeBuilder<T>&)) {
    using B = BallBehaviour;
    b.Field("ballGiro", &B::ballGiro);
    if (afterBallGiro) afterBallGiro(b);
    b.Field("obstaclesLayers", &B::obstaclesLayers)
        .Field("terrainLayers", &B::terrainLayers)
        .Field("noVerticalCameraLayers", &B::noVerticalCameraLayers)
        .Field("noVerticalContacts", &B::noVerticalContacts)
        .Field("currentContacts", &B::currentContacts)
        .Field("rigidbody", &B::rigidbody)
        .Field("theCollider", &B::theCollider)
        .Field("soundRollFloorLayers", &B::soundRollFloorLayers)
        .Field("soundRollPipeLayers", &B::soundRollPipeLayers)
        .Field("soundRollVolume", &B::soundRollVolume)
        .Field("soundRollPitch", &B::soundRollPitch)
        .Field("initState", &B::initState)
        .Field("isActive", &B::isActive)
        .Field("heading", &B::heading)
        .Field("velocityMagnitude", &B::velocityMagnitude)
        .Field("velocity", &B::velocity)
        .Field("angularVelocityMagnitude", &B::angularVelocityMagnitude)
        .Field("angularVelocity", &B::angularVelocity)
        .Field("freeFallStartY", &B::freeFallStartY)
        .Field("freeFallStarted", &B::freeFallStarted)
        .Field("dying", &B::dying)
        .Field("fps", &B::fps)
        .Field("fpsUpdateInterval", &B::fpsUpdateInterval)
        .Field("fpsAccum", &B::fpsAccum)
        .Field("fpsFrames", &B::fpsFrames)
        .Field("fpsTimeleft", &B::fpsTimeleft)
        .Field("inAir", &B::inAir)
        .Field("isGrounded", &B::isGrounded)
        .Field("isOnSlippery", &B::isOnSlippery)
        .Field("isAirborne", &B::isAirborne)
        .Field("airborneDirection", &B::airborneDirection)
        .Field("airborneFrameLimit", &B::airborneFrameLimit)
        .Field("previousPosition", &B::previousPosition)
        .Field("auxGO", &B::auxGO)
        .Field("screenTouchMultiplier", &B::screenTouchMultiplier)
        .Field("screenTouchLimit", &B::screenTouchLimit)
        .Field("autoBraking", &B::autoBraking)
        .Field("autoBrakeLerp", &B::autoBrakeLerp)
        .Field("autoBrakeSpeedTarget", &B::autoBrakeSpeedTarget)
        .Field("processTouch", &B::processTouch)
        .Field("haveCurrentValues", &B::haveCurrentValues)
        .Field("isPlaying", &B::isPlaying)
        .Field("currentTouchStartPosition", &B::currentTouchStartPosition)
        .Field("currentTouchPosition", &B::currentTouchPosition)
        .Field("havePrevValues", &B::havePrevValues)
        .Field("prevTouchPosition", &B::prevTouchPosition)
        .Field("touchBegan", &B::touchBegan)
        .Field("recordTouch", &B::recordTouch)
        .Field("recordTouchPosition", &B::recordTouchPosition)
        .Field("recordTouchState", &B::recordTouchState)
        .Field("spawnTrs", &B::spawnTrs)
        .Field("bonusKey", &B::bonusKey)
        .Field("bonusCoin", &B::bonusCoin)
        .Field("checkPoint", &B::checkPoint)
        .Field("respawm", &B::respawm)
        .Field("refill", &B::refill)
        .Field("tutorialRecordControl", &B::tutorialRecordControl)
        .Method("SetStart", &B::SetStart)
        .Method("StopMovement", &B::StopMovement)
        .Method("ResumeMovement", &B::ResumeMovement)
        .Method("Reset", &B::Reset)
        .Method("SetToSpawnPoint", &B::SetToSpawnPoint)
        .Method("SetToNeutralPosition", &B::SetToNeutralPosition)
        .Method("CallWhenDie", &B::CallWhenDie)
        .Method("CallEndGameBanana", &B::CallEndGameBanana)
        .Method("AutoBrake", &B::AutoBrake)
        .Method("Freeze", &B::Freeze);
    // Refill is bound for the plain ball alone; for another T the statement is discarded at
    // compile time.
    if constexpr (std::is_same_v<T, BallBehaviour>) b.Method("Refill", &B::Refill);
}

// The template body lives in this source file, so each type that registers through it needs an
// explicit instantiation here, or its callers would not link.
template void BallBehaviour::RegisterShared<BallBehaviour>(engine::TypeBuilder<BallBehaviour>&,
                                                           void (*)(engine::TypeBuilder<BallBehaviour>&));
template void BallBehaviour::RegisterShared<BallSoccerBehaviour>(
    engine::TypeBuilder<BallSoccerBehaviour>&, void (*)(engine::TypeBuilder<BallSoccerBehaviour>&));

// Looks the ball up by object name once and then keeps it. When the object or its component is
// absent the result is empty, and the next call searches again.
engine::Ref<BallBehaviour> BallBehaviour::GetInstance() {
    BallStatics& s = S();
    if (s.instance) return s.instance;
    s.parentObject = engine::GameObject::Find("TheBall");
    if (s.parentObject) s.instance = s.parentObject->GetComponent<BallBehaviour>();
    return s.instance;
}

BallBehaviour::BallEventHandler& BallBehaviour::BallResetEvent() {
    return S().events.reset;
}
BallBehaviour::BallEventHandler& BallBehaviour::BallResumedEvent() {
    return S().events.resumed;
}
BallBehaviour::BallEventHandler& BallBehaviour::BallFirstMoveEvent() {
    return S().events.firstMove;
}
BallBehaviour::BallEventHandler& BallBehaviour::BallWillDieEvent() {
    return S().events.willDie;
}
BallBehaviour::BallEventHandler& BallBehaviour::BallLiftOffEvent() {
    return S().events.liftOff;
}
BallBehaviour::BallEventHandler& BallBehaviour::BallInAirPeakedEvent() {
    return S().events.inAirPeaked;
}
BallBehaviour::BallEventHandler& BallBehaviour::BallLandedEvent() {
    return S().events.landed;
}
BallBehaviour::BallEvents& BallBehaviour::Events() {
    return S().events;
}

// The visual is a separate object with its own instance; without it the call does nothing.
void BallBehaviour::ResetVisualZero() {
    if (auto giro = BallGiro::GetInstance()) giro->CallResetZero();
}

void BallBehaviour::HideVisual() {
    if (auto giro = BallGiro::GetInstance()) giro->Hide();
}

// These static calls fire the same handlers as the ball's own code does, so a subscriber cannot
// tell the two apart. They raise the event only and change no ball state.
void BallBehaviour::FireBallReset() {
    S().events.reset.Fire();
}
void BallBehaviour::FireBallResumed() {
    S().events.resumed.Fire();
}
void BallBehaviour::FireBallFirstMove() {
    S().events.firstMove.Fire();
}
void BallBehaviour::FireBallWillDie() {
    S().events.willDie.Fire();
}
void BallBehaviour::FireBallLiftOff() {
    S().events.liftOff.Fire();
}
void BallBehaviour::FireBallInAirPeaked() {
    S().events.inAirPeaked.Fire();
}
void BallBehaviour::FireBallLanded() {
    S().events.landed.Fire();
}

// ---- lifecycle --------------------------------------------------------------------------

void BallBehaviour::Awake() {
    rigidbody = GetComponent<engine::Rigidbody>();
    // The ball starts out held: kinematic and deaf to touch until ResumeMovement releases it.
    if (rigidbody) rigidbody->setIsKinematic(true);
    processTouch = false;
}

void BallBehaviour::Start() {
    Audio::followTarget() = engine::Ref<engine::GameObject>(gameObject());
    if (!auxGO) auxGO = engine::GameObject::Create("auxGO");
    currentContacts.clear();
    noVerticalContacts.clear();
    // Marks the phase before real play: the heading then follows horizontal motion only, and
    // collisions make no sound or shake.
    initState = true;
    theCollider = GetComponent<engine::SphereCollider>();
    if (rigidbody) rigidbody->setMaxAngularVelocity(53.0f);
    screenTouchMultiplier = Utils::GetScreenTouchMultiplier();
    // Each of these five subscriptions has its counterpart in OnDestroy; add or remove them in
    // pairs.
    EventManager::OneTouchBeginEvent().Subscribe(this, &BallBehaviour::OneTouchBegin);
    EventManager::OneTouchMoveEvent().Subscribe(this, &BallBehaviour::OneTouchMove);
    EventManager::OneTouchEndEvent().Subscribe(this, &BallBehaviour::OneTouchEnd);
    EventManager::GameFreezeEvent().Subscribe(this, &BallBehaviour::OnGameFreeze);
    EventManager::GameUnfreezeEvent().Subscribe(this, &BallBehaviour::OnGameUnfreeze);
    if (rigidbody) {
        rigidbody->setMass(ConfigParams::ballMass);
        rigidbody->setDrag(ConfigParams::ballDrag);
        // Spin is damped three times as strongly as travel: a ball drag of 0.2 gives an angular
        // drag of 0.6.
        rigidbody->setAngularDrag(3.0f * ConfigParams::ballDrag);
    }
}

// The handlers are bound to this object, so they must be gone before it is; otherwise a later
// touch or freeze event would call into a destroyed ball.
void BallBehaviour::OnDestroy() {
    EventManager::OneTouchBeginEvent().Unsubscribe(this, &BallBehaviour::OneTouchBegin);
    EventManager::OneTouchMoveEvent().Unsubscribe(this, &BallBehaviour::OneTouchMove);
    EventManager::OneTouchEndEvent().Unsubscribe(this, &BallBehaviour::OneTouchEnd);
    EventManager::GameFreezeEvent().Unsubscribe(this, &BallBehaviour::OnGameFreeze);
    EventManager::GameUnfreezeEvent().Unsubscribe(this, &BallBehaviour::OnGameUnfreeze);
}

// ---- the physics step --------------------------------------------------------------------

void BallBehaviour::FixedUpdate() {
    if (!isActive || !rigidbody) return;
    isGrounded = IsGrounded();
    isOnSlippery = IsOnSlippery();
    // The sound works from the velocity stored in the previous step, since the fields are
    // refreshed further down.
    SetRollSound(isGrounded);
    AirState();
    // This must follow AirState, which compares the current height with the one stored a step
    // earlier. Stored sooner, both would be equal and the ball would never count as falling.
    previousPosition = transform().position();
    // The heading follows the velocity of the previous step.
    if (initState) {
        // Early on, vertical motion is ignored, so a ball settling onto its start point keeps the
        // heading it was given.
        if (HorizontalLength(velocity) > 0.01f) heading = velocity;
    } else if (velocityMagnitude > 0.001f) {
        heading = velocity;
    }
    // A kinematic body is moved from outside. Leaving here keeps the velocities that SetManualData
    // stored, while ground, air, sound and heading above were still updated from them.
    if (rigidbody->isKinematic()) return;
    velocity = rigidbody->velocity();
    velocityMagnitude = engine::math::Magnitude(velocity);
    angularVelocity = rigidbody->angularVelocity();
    angularVelocityMagnitude = engine::math::Magnitude(angularVelocity);
    if (autoBraking) {
        const float t = engine::math::Clamp01(autoBrakeLerp);
        const Vec3 v = rigidbody->velocity();
        // Vertical speed is left alone so that braking does not hold up a fall. At a lerp of 0.5
        // horizontal speed halves each step: 8 becomes 4, 2, 1, 0.5, 0.25, 0.125 and then 0.0625,
        // which is below a target of 0.1.
        rigidbody->setVelocity(Vec3(v.x * (1.0f - t), v.y, v.z * (1.0f - t)));
        rigidbody->setAngularVelocity(rigidbody->angularVelocity() * (1.0f - t));
        // The stored values are read again so that the stop test and the touch handling see the
        // braked speed.
        velocity = rigidbody->velocity();
        velocityMagnitude = engine::math::Magnitude(velocity);
        angularVelocity = rigidbody->angularVelocity();
        angularVelocityMagnitude = engine::math::Magnitude(angularVelocity);
        if (velocityMagnitude < autoBrakeSpeedTarget) autoBraking = false;
    }
    HandleTouch();
    if (isGrounded) {
        const float speed = engine::math::Magnitude(rigidbody->velocity());
        // Presses a rolling ball down harder the faster it goes, whatever its mass: speed 4 adds
        // 8, and from speed 10 on it stays at 20. The speed is read anew because touch handling
        // comes before it.
        rigidbody->AddForce(Vec3(0.0f, -1.0f, 0.0f) * std::min(speed, 10.0f) * 2.0f,
                            engine::ForceMode::Acceleration);
    }
}

// Turns the per-step ground test into lift-off, peak and landing events. Short gaps are filtered:
// with a limit of 3, the fourth step in a row without ground is the first to count as airborne.
void BallBehaviour::AirState() {
    if (isGrounded) {
        // Landing is reported only after a lift-off was, so a hop within the limit fires neither
        // event.
        if (isAirborne) Events().landed.Fire();
        inAir = 0;
        isAirborne = false;
    } else {
        ++inAir;
    }
    if (inAir > airborneFrameLimit) {
        if (!isAirborne) {
            Events().liftOff.Fire();
            // Starting as rising lets the peak test below work at once: a ball that drops off an
            // edge fires lift-off and peak in the same step.
            airborneDirection = 1;
        }
        isAirborne = true;
    }
    if (isAirborne) {
        const int sign = transform().position().y >= previousPosition.y ? 1 : -1;
        // Fires on the change from rising to falling. Level flight counts as rising, and a ball
        // that is thrown up again in the air can peak a second time.
        if (airborneDirection >= 0 && sign == -1) Events().inAirPeaked.Fire();
        airborneDirection = sign;
    }
}

bool BallBehaviour::IsGrounded() const {
    // The test sphere is 5 percent larger than the ball, so it reaches surfaces the ball merely
    // rests on: radius 0.5 is checked at 0.525. Without a collider, 0.5 is assumed.
    const float radius = theCollider ? theCollider->radius() : 0.5f;
    return engine::Physics::CheckSphere(transform().position(), 1.05f * radius,
                                        static_cast<uint32_t>(obstaclesLayers | terrainLayers));
}

bool BallBehaviour::IsOnSlippery() const {
    // Entries are tested for null first, as a collider can vanish while it is still in the list.
    for (const auto& c : currentContacts)
        if (c && c->gameObject().CompareTag("Slippery")) return true;
    return false;
}

// Sets target volume and pitch; Update moves the audible values towards them. Off the ground only
// the volume target drops to zero, so the pitch and the rolling mode stay as they were.
void BallBehaviour::SetRollSound(bool grounded) {
    if (!grounded) {
        soundRollVolume = 0.0f;
        return;
    }
    engine::Ref<engine::Rigidbody> reference;
    // A grounded ball with no recorded contact keeps the current rolling mode, because the ground
    // test reaches a little beyond real contact.
    if (!currentContacts.empty()) {
        bool floor = false;
        for (const auto& c : currentContacts) {
            if (!c || !Utils::IsInLayerMask(c->gameObject(), soundRollFloorLayers)) continue;
            floor = true;
            // A floor without a body of its own leaves this empty, and the volume then follows the
            // ball's own speed.
            reference = c->attachedRigidbody();
            break;
        }
        Audio::SetRollingSoundMode(floor ? Audio::RollingMode::floor : Audio::RollingMode::pipe);
    }
    const float speed2 = engine::math::SqrMagnitude(velocity);
    if (reference) {
        // Rolling along with a moving floor is quiet.
        soundRollVolume =
            std::min(engine::math::SqrMagnitude(velocity - reference->velocity()) / 400.0f, 1.0f);
    } else {
        // Volume grows with the square of speed: 10 gives 0.25 and 20 reaches full volume.
        soundRollVolume = engine::math::Clamp01(speed2 / 400.0f);
    }
    // Pitch runs from 0.8 at rest to 1.0 at speed 10; speed 5 gives 0.9.
    soundRollPitch = 0.8f + 0.2f * std::min(engine::math::Magnitude(velocity) / 10.0f, 1.0f);
}

// ---- the frame -------------------------------------------------------------------------------

void BallBehaviour::Update() {
    const float dt = engine::Time::deltaTime();
    const float v = Audio::rollingSoundVolume();
    const float p = Audio::rollingSoundPitch();
    // Moves a share of the remaining distance each frame, ten times as fast for volume as for
    // pitch: at 0.02 seconds, 20 percent against 2. The cap at 1 prevents overshoot after a long
    // frame. This comes before the pause test, so fading continues while paused.
    Audio::SetRollingSoundValues(v + (soundRollVolume - v) * std::min(std::max(10.0f * dt, 0.0f), 1.0f),
                                 p + (soundRollPitch - p) * std::min(std::max(dt, 0.0f), 1.0f));
    if (Game::gameState() == GameState::Paused) return;
    FallTest();
    UpdateFPS();
}

// Decides from the height lost in the air whether the ball is falling to its death. The first
// deadly drop sets dying and fires the event once; ClearState ends that state.
void BallBehaviour::FallTest() {
    const float y = transform().position().y;
    if (!isAirborne) {
        freeFallStarted = false;
    } else if (!freeFallStarted) {
        // The drop is measured from where the ball was first seen airborne in a frame.
        freeFallStarted = true;
        freeFallStartY = y;
    } else if (dying) {
        // StopMovement clears isActive, so this stop happens once per fall.
        if (freeFallStartY - y > 100.0f && isActive) StopMovement();
    } else {
        // A fast ball may drop further before it counts as lost, as a long jump also loses height:
        // the limit is 25 at no horizontal speed, 29 at 9, and 33 from 18 up.
        const float limit = 25.0f + 8.0f * std::min(HorizontalLength(velocity) / 18.0f, 1.0f);
        if (freeFallStartY - y > limit && rigidbody && !rigidbody->isKinematic()) {
            // Set before the event fires, so that a handler which respawns the ball can clear it
            // again through ClearState. Set afterwards, it would mark the respawned ball as dying.
            dying = true;
            Events().willDie.Fire();
            OfferInterstitial(AdsControl::AddButton::gameplay_die);
        }
    }
}

// ---- stopping, placing, releasing --------------------------------------------------------

void BallBehaviour::SetStart() {
    isPlaying = true;
}

// Holds the ball in place until ResumeMovement. The motion fields are zeroed by hand because
// FixedUpdate returns early for an inactive ball and would leave the old values for the sound and
// the recorder to read.
void BallBehaviour::StopMovement() {
    isActive = false;
    if (rigidbody) rigidbody->setIsKinematic(true);
    processTouch = false;
    velocity = Vec3(0.0f);
    velocityMagnitude = 0.0f;
    // The visual's left side serves as the ball's forward direction; CallWhenDie turns the visual
    // to match this.
    if (ballGiro) heading = -ballGiro->right();
    angularVelocity = Vec3(0.0f);
    angularVelocityMagnitude = 0.0f;
    SetRollSound(false);
}

// Releases the ball from rest. The body becomes dynamic before its velocities are cleared and it
// is woken, and the event comes last so that subscribers find a ball already in play.
void BallBehaviour::ResumeMovement() {
    isActive = true;
    if (rigidbody) rigidbody->setIsKinematic(false);
    processTouch = true;
    // Forgetting the touch history keeps a finger held during the stop from being read as a drag
    // from its old position.
    touchBegan = false;
    havePrevValues = false;
    haveCurrentValues = false;
    if (rigidbody) {
        rigidbody->setVelocity(Vec3(0.0f));
        rigidbody->setAngularVelocity(Vec3(0.0f));
        rigidbody->WakeUp();
    }
    Events().resumed.Fire();
}

// Brings the ball back to its pre-play state without moving or releasing it. The reset event fires
// first, so its subscribers still see the old velocity and contacts.
void BallBehaviour::ClearState() {
    Events().reset.Fire();
    StopMovement();
    // Makes the next airborne frame take a new start height. Otherwise the drop would still be
    // measured from where the last fall began.
    freeFallStarted = false;
    dying = false;
    initState = true;
    velocity = angularVelocity = Vec3(0.0f);
    velocityMagnitude = angularVelocityMagnitude = 0.0f;
    // The contacts belong to the place the ball is leaving, so the sound and slippery checks must
    // not go on using them.
    currentContacts.clear();
    noVerticalContacts.clear();
    soundRollVolume = 0.0f;
}

void BallBehaviour::Reset(float resumeDelay) {
    ClearState();
    // Placement follows ClearState because stopping writes a heading from the visual, which the
    // spawn point's direction has to replace.
    SetToSpawnPoint();
    Invoke("ResumeMovement", resumeDelay);
}

void BallBehaviour::SetToSpawnPoint() {
    auto spawn = SpawnPoint::GetGameObject();
    if (!spawn) {
        engine::log::DebugText("nu ar trebui sa ajunga aici ... lasat cazul pentru debug ... whatever");
        // Fallback without a spawn point: one unit above the origin, facing along z.
        transform().setPosition(Vec3(0.0f, 1.0f, 0.0f));
        heading = Vec3(0.0f, 0.0f, 1.0f);
    } else {
        transform().setPosition(spawn->transform().position());
        heading = spawn->transform().forward();
    }
    ResetVisualZero();
}

// Places the ball half a unit above the target and remembers the target as the respawn point. The
// ball is left stopped, so the caller has to release it. With no target the state is cleared but
// the position and the respawn point stay.
void BallBehaviour::SetToStartPoint(engine::Ref<engine::Transform> trs) {
    ClearState();
    if (!trs) return;
    transform().setPosition(trs->position() + Vec3(0.0f, 0.5f, 0.0f));
    transform().setForward(trs->forward());
    heading = trs->forward();
    spawnTrs = trs;
}

// Parks the ball far away from the level. This does not stop it; StopMovement is a separate call.
void BallBehaviour::SetToNeutralPosition() {
    transform().setPosition(Vec3(10000.0f));
    heading = Vec3(0.0f, 0.0f, 1.0f);
}

void BallBehaviour::SetSkipPos(engine::Ref<engine::Transform> trs) {
    Glide(trs);
}

void BallBehaviour::SetPosMiniMap(engine::Ref<engine::Transform> trs) {
    Glide(trs);
}

// Shared by the skip and mini-map moves: the ball slides to the target in half a second and then
// plays on from there, with the target as its new respawn point.
void BallBehaviour::Glide(engine::Ref<engine::Transform> trs) {
    StopMovement();
    // With the collider off, the ball can pass through whatever lies between it and the target.
    if (theCollider) theCollider->setEnabled(false);
    if (rigidbody) rigidbody->setIsKinematic(true);
    spawnTrs = trs;
    if (!trs) return;
    engine::Tweens::Move(engine::Ref<engine::Transform>(transform()),
                         trs->position() + Vec3(0.0f, 0.5f, 0.0f), 0.5f)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete({*this, [this] {
                         // The collider has to be back before the body is released, or the ball
                         // would start to fall through the floor.
                         if (theCollider) theCollider->setEnabled(true);
                         if (rigidbody) rigidbody->setIsKinematic(false);
                         ResumeMovement();
                     }});
}

// Checks the whole hierarchy, so a panel under a switched-off parent does not count as shown.
bool BallBehaviour::RecordingPanelShown() const {
    return tutorialRecordControl && tutorialRecordControl->gameObject().activeInHierarchy();
}

void BallBehaviour::CallWhenDie() {
    // Without a respawn point the ball falls on until a drop of 100 stops it.
    if (!spawnTrs) return;
    // The position is set before ClearState, so the next fall is measured from the respawn point.
    transform().setPosition(spawnTrs->position() + Vec3(0.0f, 0.5f, 0.0f));
    transform().setRotation(spawnTrs->rotation());
    // Turning the visual's right side to the ball's back makes the heading, taken as its negated
    // right, equal the respawn direction: forward (0, 0, 1) gives right (0, 0, -1) and heading (0,
    // 0, 1).
    if (ballGiro) ballGiro->setRight(-transform().forward());
    ClearState();
    if (ballGiro) heading = -ballGiro->right();
    ResetVisualZero();
    if (auto camera = OrbitCamera::GetInstance()) camera->EndAirView();

    auto data = DataGameManager::Instance();
    auto analytics = FirebaseAnalyticsControl::Instance();
    // Read before a life is taken, so the analytics events report the count the ball died with.
    const int lives = data ? data->GetBall() : 0;
    const GameType mode = Mode();
    // These four modes cost no life: the death is logged with level 0 and the ball resumes by
    // itself after a second.
    if (mode == GameType::racing || mode == GameType::rnd_level || mode == GameType::super_bonus ||
        mode == GameType::banana) {
        const LevelType type = mode == GameType::racing      ? LevelType::race
                               : mode == GameType::rnd_level ? LevelType::rnd_level
                               : mode == GameType::banana    ? LevelType::banana
                                                             : LevelType::super_bonus;
        if (analytics) analytics->LogEventLevelStatus(0, LevelEndStatus::die, type, lives);
        FloatingText(respawm);
        Invoke("ResumeMovement", 1.0f);
        return;
    }
    if (analytics)
        analytics->LogEventLevelStatus(data ? data->CurrentLevel() : 0, LevelEndStatus::die,
                                       LevelType::normal, lives);
    auto ui = UIControl::Instance();
    // While the recording panel is shown the ball goes on even with no lives left.
    if (lives > 0 || RecordingPanelShown()) {
        const int left = data ? data->AddBall(-1) : 0;
        if (ui) ui->SetBall(left);
        FloatingText(respawm);
        if (auto manager = GameManager::Instance()) manager->CallCheckBall();
        ResumeMovement();
        if (ui) ui->ActiveBtnSkip();
    } else {
        // Out of lives: the ball waits, stopped at the respawn point, for a refill or a restart.
        if (ui) ui->CallRefill();
        // The visual stays hidden until Refill shows it again.
        HideVisual();
    }
}

// Continues after the out-of-lives stop. CallWhenDie has already put the ball at the respawn
// point, so nothing is moved here, and no life is added either. The half-second wait matches the
// delay given to the visual.
void BallBehaviour::Refill() {
    FloatingText(refill);
    if (auto giro = BallGiro::GetInstance()) {
        giro->Show();
        giro->ApperDelay(0.5f);
    }
    Invoke("ResumeMovement", 0.5f);
}

// Ends the run: the ball is stopped, slides to the given place and stays held, as this tween has
// no completion step that releases it. The camera's finish shot depends on the mode. Callers clear
// isPlaying themselves.
void BallBehaviour::CallFinish(Vec3 pos) {
    StopMovement();
    Globals::appState() = AppState::menu;
    engine::Tweens::Move(engine::Ref<engine::Transform>(transform()), pos, 0.5f)
        .SetEase(engine::Ease::OutQuad);
    if (auto camera = OrbitCamera::GetInstance()) {
        const GameType mode = Mode();
        if (mode == GameType::super_bonus)
            camera->CallFinishSuperBonus();
        else if (mode == GameType::banana)
            camera->CallFinishBanana();
        else
            camera->CallFinish();
    }
    ResetVisualZero();
}

void BallBehaviour::CallEndGameBanana() {
    StopMovement();
    // Passing the ball's own position makes the finish slide stand still.
    CallFinish(transform().position());
    isPlaying = false;
    if (auto cues = AudioControl::Instance()) cues->PlayWin();
}

// ---- contacts -----------------------------------------------------------------------------

void BallBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    // A held ball ignores new contacts, so being carried or parked makes no sound and ends no
    // level.
    if (!rigidbody || rigidbody->isKinematic()) return;
    const engine::Ref<engine::GameObject>& other = collision.gameObject;
    if (!other) return;
    auto manager = GameManager::Instance();
    if (other->CompareTag("Roullete")) {
        StopMovement();
        auto segment = other->GetComponent<ValueEndGameSuperBonus>();
        // A segment without its component counts as 1 and leaves the coins as they are.
        const float m = segment ? segment->GetValue() : 1.0f;
        CallFinish(transform().position());
        isPlaying = false;
        if (manager) {
            manager->CallEndGame();
            // The fraction is cut off: 25 coins at 1.5 give 37.5, stored as 37. The coin text is
            // refreshed after this so that it shows the multiplied sum.
            manager->coin = static_cast<int>(m * static_cast<float>(manager->coin));
        }
        if (auto ui = UIControl::Instance()) ui->ChangeTextCoinIngame();
        if (auto cues = AudioControl::Instance()) cues->PlayWin();
        // Leaving here keeps the wheel out of the contact lists and skips the impact effects.
        return;
    }
    AddOnce(currentContacts, collision.collider);
    if (!initState) {
        float impact =
            engine::math::SqrMagnitude(collision.relativeVelocity + rigidbody->velocity()) * 0.005f;
        if (other->CompareTag("LowCollision")) impact *= 0.25f;
        const float volume = std::min(impact, 1.0f);
        if (Utils::IsInLayerMask(*other, soundRollPipeLayers))
            Audio::PlaySoundCollisionPipe(volume);
        else
            Audio::PlaySoundCollisionFloor(volume);
        if (impact > 0.01f) {
            // Touches up to 0.01 cause no shake. An impact of 0.51 gives k = 0.25 and shake values
            // of 0.05 and 0.0375; from 2.01 on the shake is at its strongest. The visual receives
            // the excess uncapped.
            const float k = engine::math::Clamp01((impact - 0.01f) * 0.5f);
            if (auto camera = OrbitCamera::GetInstance()) camera->Shake(0.2f * k, 0.15f * k);
            if (auto giro = BallGiro::GetInstance()) giro->OnObjectCollision(collision, impact - 0.01f);
        }
    }
    // This list holds objects, while currentContacts holds colliders; the exit handler has to
    // remove the same kind from each.
    if (Utils::IsInLayerMask(*other, noVerticalCameraLayers)) AddOnce(noVerticalContacts, other);
    UpdateLockVertical();
    if (auto camera = OrbitCamera::GetInstance())
        if (camera->lateralView) camera->EndLateralView();
}

// Unlike the enter handler this has no kinematic test, so contacts that end while the ball is held
// are still dropped.
void BallBehaviour::OnCollisionExit(const engine::Collision& collision) {
    RemoveAll(currentContacts, collision.collider);
    if (collision.gameObject && Utils::IsInLayerMask(*collision.gameObject, noVerticalCameraLayers))
        RemoveAll(noVerticalContacts, collision.gameObject);
    UpdateLockVertical();
}

// The lock is worked out from the whole list each time, so leaving one such object keeps it while
// another is still touched.
void BallBehaviour::UpdateLockVertical() {
    if (auto camera = OrbitCamera::GetInstance()) camera->lockVertical = !noVerticalContacts.empty();
}

void BallBehaviour::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& obj = other.gameObject();
    // Handed to coins, bananas and checkpoints; it is empty when no visual is assigned.
    const engine::Ref<engine::Transform> visual = ballGiro;
    auto manager = GameManager::Instance();
    auto ui = UIControl::Instance();
    auto cues = AudioControl::Instance();
    // A pickup without its component is not taken, so it cannot be booked twice.
    if (obj.CompareTag("LevelKey")) {
        auto key = obj.GetComponent<KeyObjectControl>();
        if (!key) return;
        // The pickup reacts first and is booked afterwards; coins and bananas follow the same
        // order.
        key->OnCollision();
        if (auto data = DataGameManager::Instance()) data->AddKey(1);
        FloatingText(bonusKey);
        if (cues) cues->PlayKey();
    } else if (obj.CompareTag("Collectable")) {
        auto coin = obj.GetComponent<CoinObject>();
        if (!coin) return;
        coin->OnCollision(visual);
        FloatingText(bonusCoin);
        // One coin object is worth 10 coins. The total is changed before the text is refreshed.
        if (manager) manager->coin += 10;
        if (ui) ui->ChangeTextCoinIngame();
        if (cues) cues->PlayCoin();
    } else if (obj.CompareTag("banana")) {
        auto banana = obj.GetComponent<CoinObject>();
        if (!banana) return;
        banana->OnCollision(visual);
        if (manager) manager->AddBanana();
        if (cues) cues->PlayCoin();
    } else if (obj.CompareTag("Finish")) {
        if (RecordingPanelShown()) tutorialRecordControl->OnRec();
        if (auto gate = obj.GetComponent<FinishGate>()) gate->CallFinish();
        const engine::Transform& t = obj.transform();
        // The ball comes to rest beyond the gate: for a gate at (0, 0, 20) facing along z, the
        // target is (0, 0.5, 25).
        CallFinish(t.position() + 5.0f * t.forward() + 0.5f * t.up());
        isPlaying = false;
        if (manager) manager->CallEndGame();
        if (cues) cues->PlayWin();
    } else if (obj.CompareTag("Spawnpoint")) {
        auto checkpoint = obj.GetComponent<ObjectCheckPoint>();
        if (!checkpoint) return;
        // This branch does not write spawnTrs; the respawn point changes through calls such as
        // SetSpawnPoint.
        checkpoint->OnCollision(visual);
        FloatingText(checkPoint);
        if (manager) manager->CallCheckBall();
        OfferInterstitial(AdsControl::AddButton::gameplay_checkpoint);
        if (cues) cues->PlayCheckPoint();
    }
}

// ---- the recorder, the replayer and the scene's tools ------------------------------------------

void BallBehaviour::GetRecordData(Vec3& recPosition, engine::math::Quat& recRotation, Vec3& recVelocity,
                                  Vec3& recAngularVelocity, bool& recTouch, Vec3& recTouchPosition,
                                  TouchState& recTouchState, Vec3& recHeading) {
    recPosition = transform().position();
    recRotation = transform().rotation();
    // Velocities come from the stored fields, not the body, so a recorder gets the values of the
    // last physics step.
    recVelocity = velocity;
    recAngularVelocity = angularVelocity;
    recTouch = recordTouch;
    recTouchPosition = recordTouchPosition;
    recTouchState = recordTouchState;
    recHeading = heading;
    // Each touch begin or end is handed out once.
    recordTouch = false;
}

// Drives the ball from given data. The body is kinematic so that physics does not pull it off the
// path, yet isActive is set so that FixedUpdate still derives ground, air state, sound and heading
// from these velocities.
void BallBehaviour::SetManualData(Vec3 position_, engine::math::Quat rotation_, Vec3 velocity_,
                                  Vec3 angularVelocity_) {
    isActive = true;
    if (rigidbody) {
        rigidbody->setIsKinematic(true);
        rigidbody->MovePosition(position_);
        rigidbody->MoveRotation(rotation_);
    }
    velocity = velocity_;
    angularVelocity = angularVelocity_;
    velocityMagnitude = engine::math::Magnitude(velocity);
    angularVelocityMagnitude = engine::math::Magnitude(angularVelocity);
}

// Starts braking that FixedUpdate carries out and ends once the speed is below 0.1. Touch state is
// dropped so that a drag in progress does not work against it.
void BallBehaviour::AutoBrake() {
    autoBraking = true;
    autoBrakeLerp = 0.5f;
    autoBrakeSpeedTarget = 0.1f;
    haveCurrentValues = false;
    touchBegan = false;
}

// Takes all motion out of the ball but leaves it in play. The body ends up dynamic even if it was
// kinematic before the call.
void BallBehaviour::Freeze() {
    if (!rigidbody) return;
    rigidbody->setVelocity(Vec3(0.0f));
    rigidbody->setAngularVelocity(Vec3(0.0f));
    rigidbody->setIsKinematic(true);
    rigidbody->setIsKinematic(false);
}

// An empty transform turns respawning off, since CallWhenDie then returns at once.
void BallBehaviour::SetSpawnPoint(engine::Ref<engine::Transform> trs) {
    spawnTrs = trs;
}

bool BallBehaviour::IsOnMoveingPlatform() const {
    // Moving platforms are on layer 12.
    for (const auto& c : currentContacts)
        if (c && c->gameObject().layer == 12) return true;
    return false;
}

// Cuts touch input and the rolling sound only; the body's motion is not changed here.
void BallBehaviour::OnGameFreeze() {
    processTouch = false;
    Audio::StopRollingSound();
}

// Enables touch whatever its state was before the freeze, including for a ball that StopMovement
// had put on hold.
void BallBehaviour::OnGameUnfreeze() {
    processTouch = true;
}

}  // namespace game
