#pragma once
// Vector helpers in the platform's conventions: Y up, Z forward, X right; angles in degrees.
#include "engine/math/Types.h"

namespace engine::math {

// Lengths at or below this count as zero for normalising.
inline constexpr float kNormalizeEpsilon = 1e-5f;

// The unit vector along v; the zero vector when |v| <= 1e-5.
Vec3 Normalize(const Vec3& v);
Vec2 Normalize(const Vec2& v);
float Magnitude(const Vec3& v);
float Magnitude(const Vec2& v);
float SqrMagnitude(const Vec3& v);
float SqrMagnitude(const Vec2& v);
float Distance(const Vec3& a, const Vec3& b);
float Distance(const Vec2& a, const Vec2& b);
float Dot(const Vec3& a, const Vec3& b);
float Dot(const Vec2& a, const Vec2& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
// Component-wise product.
Vec3 Scale(const Vec3& a, const Vec3& b);
Vec2 Scale(const Vec2& a, const Vec2& b);

// Unsigned angle between two directions in degrees, in [0, 180]; 0 when either is (nearly) zero.
float Angle(const Vec3& from, const Vec3& to);
float Angle(const Vec2& from, const Vec2& to);
// Angle(from, to) signed like AngleAxis about `axis`: positive when turning `from` that way
// brings it toward `to` (the sign of Dot(axis, Cross(from, to))). SignedAngle(forward, right, up)
// is +90, as a yaw of +90 turns forward to the right.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
// 2D: positive counter-clockwise (x right, y up): SignedAngle((1,0), (0,1)) == 90.
float SignedAngle(const Vec2& from, const Vec2& to);

Vec3 Project(const Vec3& v, const Vec3& onNormal);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
// Reflection of `direction` off a plane with unit normal `normal`.
Vec3 Reflect(const Vec3& direction, const Vec3& normal);
Vec2 Reflect(const Vec2& direction, const Vec2& normal);

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta);
Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistanceDelta);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);  // t clamped to [0, 1]
Vec2 Lerp(const Vec2& a, const Vec2& b, float t);
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t);
Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
Vec2 ClampMagnitude(const Vec2& v, float maxLength);
Vec3 Min(const Vec3& a, const Vec3& b);
Vec3 Max(const Vec3& a, const Vec3& b);

// The critically damped spring of the scalar SmoothDamp on a vector: the change is capped in
// length at maxSpeed * smoothTime and the result never passes the target.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime);
Vec2 SmoothDamp(const Vec2& current, const Vec2& target, Vec2& velocity, float smoothTime, float maxSpeed,
                float deltaTime);

// Approximate equality: the squared distance is below 9.9999994e-11.
bool ApproxEqual(const Vec3& a, const Vec3& b);
bool ApproxEqual(const Vec2& a, const Vec2& b);
bool ApproxEqual(const Vec4& a, const Vec4& b);

}  // namespace engine::math
