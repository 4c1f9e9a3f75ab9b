#include "game/play/GiroTurning.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

namespace game {

namespace {

const GiroTurning::Vec3 kUp(0.0f, 1.0f, 0.0f);
const GiroTurning::Vec3 kDown(0.0f, -1.0f, 0.0f);
const GiroTurning::Vec3 kZero(0.0f);

// Degrees between world up and `h`; 0 for a heading too short to have a direction.
float AngleFromUp(const GiroTurning::Vec3& h) {
    const float lengths = std::sqrt(engine::math::SqrMagnitude(kUp) * engine::math::SqrMagnitude(h));
    if (lengths < 1e-15f) return 0.0f;
    return std::acos(std::clamp(engine::math::Dot(kUp, h) / lengths, -1.0f, 1.0f)) * 57.29578f;
}

}  // namespace

GiroTurning::Vec3 GiroTurning::RightOfHeading(const Vec3& heading) {
    return engine::math::Cross(heading, kDown);
}

float GiroTurning::TurnFactor(const Vec3& velocity, const Vec3& heading) {
    const float lo = std::abs(90.0f - AngleFromUp(heading)) <= 1.0f ? 0.25f : 0.0f;
    const float t = engine::math::SqrMagnitude(velocity);
    // Clamped against the lower bound first, so on level ground the quarter holds at any speed.
    return t < lo ? lo : std::min(t, 0.25f);
}

void GiroTurning::Step(const Motion& m, Vec3& lookVelocity, engine::Transform& visual,
                       engine::Transform* pivot) {
    if (!engine::math::ApproxEqual(m.angularVelocity, kZero)) lookVelocity = m.angularVelocity;
    // Nearly still, the axis is the heading turned right; either way it is made level.
    if (m.velocityMagnitude < 0.001f) lookVelocity = RightOfHeading(m.heading);
    lookVelocity.y = 0.0f;
    if (!engine::math::ApproxEqual(lookVelocity, kZero)) {
        const engine::math::Quat target =
            engine::math::LookRotation(engine::math::Normalize(lookVelocity), kUp);
        visual.setRotation(engine::math::Lerp(visual.rotation(), target, TurnFactor(m.velocity, m.heading)));
    }
    if (pivot) {
        // The horizontal part of the spin, taken as degrees per step.
        const float r =
            std::sqrt(m.angularVelocity.x * m.angularVelocity.x + m.angularVelocity.z * m.angularVelocity.z);
        pivot->setRotation(pivot->rotation() * engine::math::AngleAxis(r, Vec3(0.0f, 0.0f, 1.0f)));
    }
}

}  // namespace game
