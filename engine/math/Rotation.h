#pragma once
// Rotation helpers in the platform's conventions: Y up, Z forward, X right; angles in degrees;
// Euler angles are applied z first, then x, then y (q = yaw * pitch * roll). A positive yaw
// turns forward toward right and a positive pitch looks down.
#include "engine/math/Types.h"

namespace engine::math {

// Rotation from Euler degrees (x pitch, y yaw, z roll), applied z, then x, then y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3(x, y, z));
}

// Euler degrees of a rotation, each in [0, 360). At a pitch of +-90 the roll is folded into the yaw.
Vec3 EulerAngles(const Quat& q);

// Rotation of `degrees` about `axis` (normalised here); identity for a zero axis.
Quat AngleAxis(float degrees, const Vec3& axis);
// The angle in degrees [0, 360) and unit axis of a rotation; the axis is +X for the identity.
void ToAngleAxis(const Quat& q, float& degrees, Vec3& axis);

// Rotation mapping +Z onto `forward` and +Y toward `up`; identity for a zero direction. When
// `up` is parallel to `forward`, the shortest rotation from +Z onto `forward` is used.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

// Shortest rotation taking direction `from` onto direction `to`; identity if either is zero.
// Opposite directions turn 180 degrees about an axis perpendicular to `from`.
Quat FromToRotation(const Vec3& from, const Vec3& to);

// Angle in degrees between two rotations, in [0, 180]; 0 when they are (nearly) equal.
float Angle(const Quat& a, const Quat& b);
float Dot(const Quat& a, const Quat& b);
Quat Normalize(const Quat& q);
Quat Inverse(const Quat& q);

// Spherical interpolation along the shorter arc; t clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
// Normalised linear interpolation along the shorter arc; t clamped to [0, 1].
Quat Lerp(const Quat& a, const Quat& b, float t);
Quat LerpUnclamped(const Quat& a, const Quat& b, float t);
// Turns `from` toward `to` by at most maxDegrees (never past `to`).
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

// Rotations compare equal when |dot| exceeds 1 - 1e-6 (q and -q are the same rotation).
bool ApproxEqual(const Quat& a, const Quat& b);

// The rotated axes of a transform.
Vec3 Right(const Quat& q);
Vec3 Up(const Quat& q);
Vec3 Forward(const Quat& q);
// Axis setters: the rotation whose axis points along v, reached by FromToRotation(current axis, v)
// applied on top of q (so `transform.right = v` keeps as much of the old rotation as it can).
Quat WithRight(const Quat& q, const Vec3& v);
Quat WithUp(const Quat& q, const Vec3& v);
Quat WithForward(const Quat& q, const Vec3& v);

}  // namespace engine::math
