/*
 * Turns four keys into forces and velocity turns on one rigid body, once per physics step. Two
 * push strengths, one for each direction, persist between steps and are scaled by a common speed
 * factor before they act. Without a body the strengths still change, but nothing is pushed or
 * turned.
 */
#include "game/play/MovePlayerTest.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Registry.h"
#include "engine/device/NumberFormat.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"

namespace game {

namespace {

using engine::math::Vec3;

// The same fading push as the player's ball: none at 23.187023, where tan(speed / 15) = 40.
constexpr float kTopSpeed = 23.187023f;

// The next power: toward `target` by `share` of the way.
float Approach(float p, float target, float share) {
    // With a maximum of 80 and a share of 0.1 the push grows 0, 8, 15.2, 21.68; released at 80
    // with a share of 0.5 it falls to 40, then 20.
    return p + (target - p) * share;
}

}  // namespace

void MovePlayerTest::RegisterType() {
    using M = MovePlayerTest;
    engine::Registry::Register<M>("MovePlayerTest")
        .Field("keyboardForwardForcePower", &M::keyboardForwardForcePower)
        .Field("keyboardForwardForcePowerMax", &M::keyboardForwardForcePowerMax)
        .Field("velocityMagnitude", &M::velocityMagnitude)
        .Field("heading", &M::heading)
        .Field("rigidbody", &M::rigidbody)
        .Field("keyboardBackwardForcePower", &M::keyboardBackwardForcePower)
        .Field("keyboardBackwardForcePowerMax", &M::keyboardBackwardForcePowerMax);
}

void MovePlayerTest::FixedUpdate() {
    HandleKeyboard();
}

void MovePlayerTest::HandleKeyboard() {
    // The factor is 1 at rest, about 0.96 at speed 15 and 0 at the top speed. The upper bound also
    // keeps the angle below a quarter turn, past which the tangent turns negative and the factor
    // would exceed 1.
    const float k = 1.0f - std::tan(std::min(std::max(velocityMagnitude, 0.0f), kTopSpeed) / 15.0f) / 40.0f;
    const Vec3 dir = engine::math::Normalize(heading);
    if (engine::Input::GetKey("up")) {
        keyboardForwardForcePower = Approach(keyboardForwardForcePower, keyboardForwardForcePowerMax, 0.1f);
        if (rigidbody) rigidbody->AddForce(dir * keyboardForwardForcePower * k);
    } else {
        keyboardForwardForcePower = Approach(keyboardForwardForcePower, 0.0f, 0.5f);
    }
    // Tested apart from "up", so with both keys held the two pushes act against each other.
    if (engine::Input::GetKey("down")) {
        keyboardBackwardForcePower =
            Approach(keyboardBackwardForcePower, keyboardBackwardForcePowerMax, 0.1f);
        if (rigidbody) rigidbody->AddForce(-dir * keyboardBackwardForcePower * k);
    } else {
        keyboardBackwardForcePower = Approach(keyboardBackwardForcePower, 0.0f, 0.5f);
    }
    // Degrees per step: 6 at rest, 2 at speed 20 and none from 30 upwards.
    const float t = engine::math::Clamp((30.0f - velocityMagnitude) / 5.0f, 0.0f, 10.0f);
    auto turn = [&](float degrees) {
        engine::log::DebugText(engine::device::FormatGeneral(t));
        // Rotating the velocity about the vertical changes its direction but keeps its speed and
        // its vertical part.
        if (rigidbody)
            rigidbody->setVelocity(engine::math::AngleAxis(degrees, Vec3(0.0f, 1.0f, 0.0f)) *
                                   rigidbody->velocity());
    };
    if (engine::Input::GetKey("left")) turn(-t);
    if (engine::Input::GetKey("right")) turn(t);
}

}  // namespace game
