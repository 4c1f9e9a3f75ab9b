// BallBehaviour's steering: the three touch handlers, the steering step, the direction of a
// screen movement as seen through the orbit camera, and the frame-rate meter that refreshes the
// swipe limit. The rest of the ball is in BallBehaviour.cpp.
#include <algorithm>
#include <cmath>

#include "engine/device/NumberFormat.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/play/BallBehaviour.h"
#include "game/play/ConfigParams.h"
#include "game/play/OrbitCamera.h"

namespace game {

namespace {

using engine::math::Vec3;

const Vec3 kUp(0.0f, 1.0f, 0.0f);

// Above this speed a swipe can no longer push the ball forward: tan(23.187023 / 15) = 40.
constexpr float kTopSpeed = 23.187023f;

std::string OffsetText(const Vec3& v) {
    using engine::device::FormatFixed;
    return "(" + FormatFixed(v.x, 2) + ", " + FormatFixed(v.y, 2) + ", " + FormatFixed(v.z, 2) + ")";
}

}  // namespace

// ---- touch handlers: they only record positions --------------------------------------------

void BallBehaviour::OneTouchBegin(Vec3 p) {
    if (!processTouch || autoBraking) return;
    touchBegan = true;
    if (initState) Events().firstMove.Fire();
    initState = false;
    currentTouchPosition = currentTouchStartPosition = p;
    haveCurrentValues = true;
    havePrevValues = false;
    recordTouch = true;
    recordTouchPosition = p;
    recordTouchState = TouchState::touchBegin;
}

void BallBehaviour::OneTouchMove(Vec3 p) {
    if (!touchBegan) return;
    if (!processTouch) {
        // A touch that outlives the ball's release is ended by its next move.
        OneTouchEnd(p);
        return;
    }
    if (!havePrevValues) {
        havePrevValues = true;
        prevTouchPosition = currentTouchStartPosition;
    }
    currentTouchPosition = p;
    haveCurrentValues = true;
}

void BallBehaviour::OneTouchEnd(Vec3 p) {
    if (!touchBegan) return;
    touchBegan = false;
    currentTouchPosition = p;
    haveCurrentValues = true;
    recordTouch = true;
    recordTouchPosition = p;
    recordTouchState = TouchState::touchEnd;
}

// ---- the steering step ----------------------------------------------------------------------

void BallBehaviour::HandleTouch() {
    Vec3 offset(0.0f);
    bool fresh = false;
    if (haveCurrentValues) {
        if (havePrevValues) offset = (currentTouchPosition - prevTouchPosition) * screenTouchMultiplier;
        prevTouchPosition = currentTouchPosition;
        haveCurrentValues = false;
        fresh = havePrevValues;
        havePrevValues = true;
    }
    // The first sample of a touch only sets the reference.
    if (!fresh) return;
    const float len = engine::math::Magnitude(offset);
    const float limited = std::min(len, screenTouchLimit);
    Vec3 d = getDirectionForTouchOffset(offset);
    d.y = 0.0f;
    const Vec3 push = engine::math::Normalize(d) * limited;

    Vec3 force(0.0f), torque(0.0f);
    if (isGrounded && isOnSlippery) {
        force = push * ConfigParams::ForcePowerSlippery();
        torque = engine::math::Cross(kUp, push * ConfigParams::TorquePowerSlippery());
    } else if (isGrounded) {
        force = ForwardDamped(push * ConfigParams::ForcePower());
        // A finger that moved less than 4 pixels at near rest barely pushes.
        if (velocityMagnitude < 0.2f && len < 4.0f * screenTouchMultiplier)
            force *= velocityMagnitude + 0.02f;
    } else if (isAirborne) {
        force = push * ConfigParams::ForcePowerAir();
        torque = engine::math::Cross(kUp, push * ConfigParams::TorquePowerAir());
    } else {
        // The first steps off the ground: the movement is spent without effect.
        return;
    }
    rigidbody->AddForce(force);
    if (torque != Vec3(0.0f)) rigidbody->AddTorque(torque);
}

Vec3 BallBehaviour::ForwardDamped(const Vec3& force) {
    const float m = std::tan(engine::math::Clamp(velocityMagnitude, 0.0f, kTopSpeed) / 15.0f);
    const Vec3 origin = rigidbody->position();
    engine::Transform& frame = auxGO->transform();
    frame.setPosition(origin);
    frame.LookAt(origin + velocity, kUp);
    Vec3 local = frame.InverseTransformPoint(origin + force);
    if (local.z > 0.0f) local.z *= 1.0f - m / 40.0f;
    return frame.TransformPoint(local) - origin;
}

Vec3 BallBehaviour::getDirectionForTouchOffset(Vec3 offset) {
    auto rig = OrbitCamera::GetInstance();
    if (!rig || !rig->camera) return Vec3(0.0f);
    const engine::Camera& cam = *rig->camera;
    const float halfW = static_cast<float>(engine::Screen::width() / 2);
    const float halfH = static_cast<float>(engine::Screen::height() / 2);

    const engine::Ray r0 = cam.ScreenPointToRay(Vec3(halfW, halfH, 0.0f));
    const Vec3 far = r0.origin + r0.direction * cam.farClipPlane;
    // Level at the base pitch; tilted with the camera's pitch beyond it.
    const Vec3 n = engine::math::Normalize(
        engine::math::Euler(rig->currentAngleVertical - ConfigParams::camAngleVertical,
                            rig->currentAngleHorizontal, 0.0f) *
        kUp);
    auto distanceOnRay = [&](const engine::Ray& r) {
        const float along = engine::math::Dot(n, r.direction);
        return along == 0.0f ? 0.0f : (engine::math::Dot(n, far) - engine::math::Dot(n, r.origin)) / along;
    };
    const Vec3 p0 = r0.GetPoint(distanceOnRay(r0));
    const engine::Ray r1 = cam.ScreenPointToRay(Vec3(offset.x + halfW, offset.y + halfH, 0.0f));
    const float t1 = distanceOnRay(r1);
    Vec3 dir = r1.GetPoint(t1) - p0;
    if (t1 < 0.0f) {
        engine::log::DebugText("getDirectionForTouchOffset distanceOnRay < 0" + OffsetText(offset));
        dir = -dir;
    }
    const float speed = rigidbody ? engine::math::Magnitude(rigidbody->velocity()) : 0.0f;
    if (speed < 0.2f) {
        // Near rest the push leans toward the camera's view direction.
        const float k = std::min(speed + 0.6f, 1.0f);
        const Vec3 f = rig->transform().forward();
        dir = Vec3(f.x + k * (dir.x - f.x), k * dir.y, f.z + k * (dir.z - f.z));
    }
    return dir;
}

// ---- the frame-rate meter --------------------------------------------------------------------

void BallBehaviour::UpdateFPS() {
    fpsTimeleft -= engine::Time::deltaTime();
    // A frame of no duration (the very first one) has no rate to add.
    const float unscaled = engine::Time::unscaledDeltaTime();
    if (unscaled > 0.0f) {
        fpsAccum += 1.0f / unscaled;
        ++fpsFrames;
    }
    if (fpsTimeleft <= 0.0f) {
        if (fpsFrames > 0) fps = fpsAccum / static_cast<float>(fpsFrames);
        fpsTimeleft = fpsUpdateInterval;
        fpsAccum = 0.0f;
        fpsFrames = 0;
        screenTouchLimit = Vesmaro::Utils::GetScreenTouchLimit(true, fps);
    }
}

}  // namespace game
