#pragma once
// The engine's value types are glm's. Code here keeps to the x, y, z, w members only, so it
// builds with GLM_FORCE_XYZW_ONLY.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // constructed as Quat(w, x, y, z); stored x, y, z, w

inline Quat IdentityQuat() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace engine::math
