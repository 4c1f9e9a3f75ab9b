#pragma once
// A half-line: an origin and a unit direction.
#include "engine/math/Types.h"
#include "engine/math/Vector.h"

namespace engine {

struct Ray {
    math::Vec3 origin{0.0f};
    math::Vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    // The direction is normalised (a zero direction stays zero).
    Ray(const math::Vec3& o, const math::Vec3& d) : origin(o), direction(math::Normalize(d)) {}

    math::Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
