/*
 * Moves a platform about one axis, either by a scripted rocking or as a body on a limited hinge
 * that a motor brings back to level. Init has to come first: until it has run, and again after a
 * world reset, `init` keeps FixedUpdate to advancing the clock. After that autoMovement sends each
 * physics step to AutoStep or TiltStep, and in tilt mode the collision callbacks feed TiltStep
 * through `contacts` and `activated`. Freeze and unfreeze switch the body between kinematic and
 * dynamic, and it is freed only while it has a hinge and is set up.
 */
#include "game/play/PlatformBalance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collision.h"
#include "engine/time/Time.h"
#include "game/core/EventManager.h"

namespace game {

namespace {
// Compared by exact equality with myTime, so it must stay the same as that field's initial value
// in the header.
constexpr float kNotStarted = -9999.0f;
constexpr int kWaitCap = 50000;
constexpr int kFreeSteps = 10;  // steps free of bodies before the motor levels it
constexpr float kLevel = 0.5f;  // degrees: level enough, the motor lets go
}  // namespace

void PlatformBalance::RegisterType() {
    using P = PlatformBalance;
    engine::Registry::Register<P>("PlatformBalance")
        .Field("angleLimit", &P::angleLimit)
        .Field("autoMovement", &P::autoMovement)
        .Field("autoMovementSpeed", &P::autoMovementSpeed)
        .Field("autoMovementStartDelay", &P::autoMovementStartDelay)
        .Field("contacts", &P::contacts)
        .Field("activated", &P::activated)
        .Field("currentAngle", &P::currentAngle)
        .Field("inititalRotation", &P::inititalRotation)
        .Field("rotateDirection", &P::rotateDirection)
        .Field("rigidbody", &P::rigidbody)
        .Field("hingeJoint", &P::hingeJoint)
        .Field("isActive", &P::isActive)
        .Field("wait", &P::wait)
        .Field("init", &P::init)
        .Field("direction", &P::direction)
        .Field("startTime", &P::startTime)
        .Field("autoRunning", &P::autoRunning)
        .Field("myTime", &P::myTime)
        .Method("Init", &P::Init)
        .Method("Initialize", &P::Initialize);
}

void PlatformBalance::Awake() {
    rigidbody = GetComponent<engine::Rigidbody>();
    EventManager::WorldResetEvent().Subscribe(this, &PlatformBalance::OnWorldReset);
    EventManager::GameFreezeEvent().Subscribe(this, &PlatformBalance::OnGameFreeze);
    EventManager::GameUnfreezeEvent().Subscribe(this, &PlatformBalance::OnGameUnfreeze);
}

void PlatformBalance::FixedUpdate() {
    const float step = engine::Time::deltaTime();
    if (step < 0.001f) return;
    // The first counted step makes the clock read exactly 0: with a step of 0.02, -0.02 + 0.02. It
    // runs before activation too, so Initialize can take a start time from it.
    if (myTime == kNotStarted) myTime = -step;
    myTime += step;
    if (!isActive || init) return;
    if (autoMovement)
        AutoStep(step);
    else
        TiltStep();
}

void PlatformBalance::AutoStep(float step) {
    if (!autoRunning) {
        if (myTime - startTime < autoMovementStartDelay) return;
        autoRunning = true;
    }
    // At 10 degrees per second and a step of 0.02 s this adds 0.2 degrees, so with a limit of 15
    // the turn comes near 15.2.
    currentAngle += step * autoMovementSpeed * direction;
    // The turn comes a step after the limit is passed, so the angle overshoots by at most a step.
    if (direction > 0.0f && currentAngle > angleLimit) direction = -direction;
    // Both tests look at the direction as well, so an angle still beyond the limit after a turn
    // does not flip it back.
    if (currentAngle < -angleLimit && direction < 0.0f) direction = -direction;
    // The turn is applied on top of the set-up rotation, never on the current one, so no error
    // builds up from step to step.
    const engine::math::Quat q = engine::math::AngleAxis(currentAngle, rotateDirection) * inititalRotation;
    if (rigidbody)
        rigidbody->MoveRotation(q);
    else
        transform().setRotation(q);
}

void PlatformBalance::TiltStep() {
    // Runs once per release: clearing `activated` lets `wait` grow again. The releasing step
    // itself already counts as 1, so the motor can start on the tenth free step.
    if (contacts == 0 && activated) {
        wait = 0;
        activated = false;
    }
    // The cap keeps the counter from overflowing on a platform left alone; anything from
    // kFreeSteps up acts the same.
    if (wait < kWaitCap) ++wait;
    if (contacts != 0 || wait < kFreeSteps || !hingeJoint) return;
    const float a = hingeJoint->angle();
    engine::JointMotor motor = hingeJoint->motor();
    const bool was = hingeJoint->useMotor();
    if (std::abs(a) > kLevel) {
        if (!was && engine::log::DebugEnabled())
            engine::log::Debug("platform: PlatformBalance '{}' levelling from {:.1f} degrees at {:.3f} s",
                               name(), a, engine::Time::time());
        // Towards level, with the square of the lean.
        motor.targetVelocity = -a * std::abs(a);
        // A lean of 2 degrees gives a speed of -4 and a force of 8; one of 10 gives -100 and 20,
        // the force being capped from 5 degrees up.
        motor.force = std::min(4.0f * std::abs(a), 20.0f);
        hingeJoint->setMotor(motor);
        hingeJoint->setUseMotor(true);
    } else {
        if (was && engine::log::DebugEnabled())
            engine::log::Debug("platform: PlatformBalance '{}' level at {:.3f} s", name(),
                               engine::Time::time());
        motor.targetVelocity = 0.0f;
        motor.force = 0.0f;
        hingeJoint->setMotor(motor);
        hingeJoint->setUseMotor(false);
    }
}

void PlatformBalance::OnCollisionEnter(const engine::Collision& collision) {
    if (autoMovement || !hingeJoint) return;
    // The motor lets go at the first touch, without waiting for the next TiltStep, which returns
    // early while there are contacts and would leave it running.
    hingeJoint->setUseMotor(false);
    activated = true;
    ++contacts;
    counted_.push_back(collision.collider);
}

void PlatformBalance::OnCollisionExit(const engine::Collision& collision) {
    if (autoMovement) return;
    // Only a contact counted at its begin is counted off.
    auto it = std::find(counted_.begin(), counted_.end(), collision.collider);
    if (it == counted_.end()) return;
    counted_.erase(it);
    contacts = std::max(contacts - 1, 0);
}

void PlatformBalance::OnDestroy() {
    EventManager::WorldResetEvent().Unsubscribe(this, &PlatformBalance::OnWorldReset);
    EventManager::GameFreezeEvent().Unsubscribe(this, &PlatformBalance::OnGameFreeze);
    EventManager::GameUnfreezeEvent().Unsubscribe(this, &PlatformBalance::OnGameUnfreeze);
}

// Calling it again on a platform already set up only refreshes the axis; the hinge and the rocking
// carry on.
void PlatformBalance::Init() {
    isActive = true;
    rotateDirection = transform().right();
    if (init) {
        Initialize();
        init = false;
    }
}

// Relies on Init to run it once per set-up, since each run in tilt mode adds another hinge.
void PlatformBalance::Initialize() {
    inititalRotation = transform().rotation();
    if (autoMovement) {
        currentAngle = 0.0f;
        // Set up before the clock's first step: its delay counts from that step, which reads 0.
        startTime = myTime == kNotStarted ? 0.0f : myTime;
        if (rigidbody) rigidbody->setIsKinematic(true);
        return;
    }
    // Set up while the game is frozen, it stays held until the unfreeze frees it.
    if (frozen_)
        kinematicBeforeFreeze_ = false;
    else if (rigidbody)
        rigidbody->setIsKinematic(false);
    hingeJoint = gameObject().AddComponent<engine::HingeJoint>();
    hingeJoint->setAnchor(engine::math::Vec3(0.0f));
    hingeJoint->setAxis(engine::math::Vec3(1.0f, 0.0f, 0.0f));
    engine::JointLimits limits = hingeJoint->limits();
    // Symmetric about 0, the angle TiltStep levels towards: a limit of 15 allows -15 to 15.
    limits.min = -angleLimit;
    limits.max = angleLimit;
    hingeJoint->setLimits(limits);
    hingeJoint->setUseLimits(true);
}

void PlatformBalance::OnWorldReset() {
    if (init) return;
    // The speeds are cleared while the body is still dynamic, before it is held.
    if (rigidbody && !rigidbody->isKinematic()) {
        rigidbody->setVelocity(engine::math::Vec3(0.0f));
        rigidbody->setAngularVelocity(engine::math::Vec3(0.0f));
        rigidbody->setIsKinematic(true);
    }
    if (hingeJoint) engine::Object::Destroy(hingeJoint);
    // Dropped at once, so contacts are no longer counted and an unfreeze keeps the body kinematic.
    hingeJoint = {};
    if (rigidbody) {
        rigidbody->setRotation(inititalRotation);
        // A rocking move asked earlier in this step must not carry it off again.
        rigidbody->MoveRotation(inititalRotation);
    } else {
        transform().setRotation(inititalRotation);
    }
    autoRunning = false;
    contacts = 0;
    counted_.clear();
    wait = 0;
    activated = false;
    direction = 1.0f;
    // isActive stays true, so this flag alone stops the steps and makes the next Init set up
    // afresh.
    init = true;
}

void PlatformBalance::OnGameFreeze() {
    // A second freeze must not record the held body as kinematic, or the unfreeze would never free
    // it.
    if (autoMovement || !rigidbody || frozen_) return;
    frozen_ = true;
    kinematicBeforeFreeze_ = rigidbody->isKinematic();
    rigidbody->setIsKinematic(true);
}

void PlatformBalance::OnGameUnfreeze() {
    if (autoMovement || !rigidbody) return;
    // An unfreeze with no freeze before it keeps the body's present state.
    const bool wasKinematic = frozen_ ? kinematicBeforeFreeze_ : rigidbody->isKinematic();
    frozen_ = false;
    // Dynamic only on its hinge: without one (not set up yet, or idle after a world reset) it
    // would drop off the course.
    rigidbody->setIsKinematic(wasKinematic || !hingeJoint || init);
}

}  // namespace game
