#pragma once
// GiroTurning: the per-step turn and spin every ball visual shares. The visual turns its forward
// axis towards the ball's rolling axis (the angular velocity made level, or the heading turned a
// quarter right when the ball is nearly still) and spins its pivot about that axis by the
// horizontal part of the angular velocity, so a skin is seen to roll whatever the body does.
#include "engine/core/Transform.h"
#include "engine/math/Types.h"

namespace game {

class GiroTurning {
  public:
    using Vec3 = engine::math::Vec3;

    // What a visual reads of the ball it follows in one physics step.
    struct Motion {
        Vec3 velocity{0.0f};
        float velocityMagnitude = 0.0f;
        Vec3 angularVelocity{0.0f};
        Vec3 heading{0.0f, 0.0f, 1.0f};
    };

    // One step: `lookVelocity` keeps the last rolling axis between steps; `visual` turns towards
    // it and `pivot` (when there is one) spins about its own forward axis.
    static void Step(const Motion& m, Vec3& lookVelocity, engine::Transform& visual,
                     engine::Transform* pivot);

    // The heading turned a quarter turn to its right seen from above: heading x down.
    static Vec3 RightOfHeading(const Vec3& heading);
    // The share of the way the visual turns this step: the squared speed, capped at 0.25, and a
    // quarter at any speed when the heading lies within a degree of level.
    static float TurnFactor(const Vec3& velocity, const Vec3& heading);
};

}  // namespace game
