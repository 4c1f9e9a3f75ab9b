#pragma once
// Rotation helpers in the platform's conventions: Y up, Z forward, X right; angles in degrees;
// Euler angles are applied z first, then x, then y (q = yaw * pitch * roll).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

using Vec3 = glm::vec3;
using Quat = glm::quat;

// Rotation from Euler degrees (x pitch, y yaw, z roll), applied z, then x, then y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }

// Euler degrees of a rotation, each in [0, 360).
Vec3 EulerAngles(const Quat& q);

// Rotation of `degrees` about `axis` (normalised here).
Quat AngleAxis(float degrees, const Vec3& axis);

// Rotation mapping +Z onto `forward` and +Y toward `up`; identity for a zero direction.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

// Shortest rotation taking direction `from` onto direction `to`.
Quat FromToRotation(const Vec3& from, const Vec3& to);

}  // namespace engine::math
