/*
 * Vector arithmetic for two, three and four components, mostly thin overloads over glm. Where the
 * same steps serve several sizes, a template in the unnamed namespace holds them and the public
 * overloads only pick the type. No state is kept here: the one value that lives across calls is
 * the velocity passed to SmoothDamp, which the caller owns and hands back each step. Degenerate
 * input such as a zero length is caught before the divisions that it would spoil.
 */
#include "engine/math/Vector.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Scalar.h"

namespace engine::math {

namespace {
// Compared with a squared distance, so it stands for a distance of about 1e-5.
constexpr float kApproxSqr = 9.9999994e-11f;
constexpr float kAngleEpsilon = 1e-15f;

template <class V>
V NormalizeT(const V& v) {
    float len = glm::length(v);
    if (len > kNormalizeEpsilon) return v / len;
    return V(0.0f);
}

template <class V>
float AngleT(const V& from, const V& to) {
    // One square root gives the product of both lengths, so neither input needs to be normalised
    // first.
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < kAngleEpsilon) return 0.0f;
    // Rounding can push the ratio of parallel vectors just past 1, where acos would return NaN.
    float d = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * kRad2Deg;
}

template <class V>
V MoveTowardsT(const V& current, const V& target, float maxDistanceDelta) {
    V delta = target - current;
    float sqr = glm::dot(delta, delta);
    // The zero test comes first because a negative step skips the second test and would then
    // divide by zero. With a gap of 3 and a step of 5, 9 <= 25 returns the target exactly; a
    // negative step moves away from it.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqr) * maxDistanceDelta;
}

template <class V>
V ClampMagnitudeT(const V& v, float maxLength) {
    float sqr = glm::dot(v, v);
    // Comparing squares saves the square root for vectors already short enough, which come back
    // unchanged.
    if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
    return v;
}

template <class V>
V SmoothDampT(const V& current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // Written as a negation so that NaN is refused along with zero and negative steps; velocity
    // stays untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Capping the gap caps the speed: with maxSpeed 10 and smoothTime 0.5, a gap of 100 is treated
    // as 5.
    V change = ClampMagnitudeT(V(current - target), maxSpeed * smoothTime);
    V originalTarget = target;
    // After a cap, the spring pulls toward a nearer point on the same line, so the true target is
    // saved first for the overshoot test.
    target = current - change;
    V temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;
    // Never pass the target: stop on it with the velocity that lands there.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        // Output was just set to the target, so this leaves a velocity of zero.
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

template <class V>
bool ApproxEqualT(const V& a, const V& b) {
    V d = a - b;
    return glm::dot(d, d) < kApproxSqr;
}
}  // namespace

Vec3 Normalize(const Vec3& v) {
    return NormalizeT(v);
}
Vec2 Normalize(const Vec2& v) {
    return NormalizeT(v);
}
float Magnitude(const Vec3& v) {
    return std::sqrt(glm::dot(v, v));
}
float Magnitude(const Vec2& v) {
    return std::sqrt(glm::dot(v, v));
}
float SqrMagnitude(const Vec3& v) {
    return glm::dot(v, v);
}
float SqrMagnitude(const Vec2& v) {
    return glm::dot(v, v);
}
float Distance(const Vec3& a, const Vec3& b) {
    return Magnitude(a - b);
}
float Distance(const Vec2& a, const Vec2& b) {
    return Magnitude(a - b);
}
float Dot(const Vec3& a, const Vec3& b) {
    return glm::dot(a, b);
}
float Dot(const Vec2& a, const Vec2& b) {
    return glm::dot(a, b);
}
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return glm::cross(a, b);
}
Vec3 Scale(const Vec3& a, const Vec3& b) {
    return a * b;
}
Vec2 Scale(const Vec2& a, const Vec2& b) {
    return a * b;
}

float Angle(const Vec3& from, const Vec3& to) {
    return AngleT(from, to);
}
float Angle(const Vec2& from, const Vec2& to) {
    return AngleT(from, to);
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

float SignedAngle(const Vec2& from, const Vec2& to) {
    return Angle(from, to) * Sign(from.x * to.y - from.y * to.x);
}

// Dividing by the squared length lets onNormal have any length: (3,4,0) on (2,0,0) gives 6 / 4 *
// (2,0,0) = (3,0,0). A near-zero onNormal gives the zero vector, which makes ProjectOnPlane return
// its input unchanged.
Vec3 Project(const Vec3& v, const Vec3& onNormal) {
    float sqr = glm::dot(onNormal, onNormal);
    if (sqr < FLT_EPSILON) return Vec3(0.0f);
    return onNormal * (glm::dot(v, onNormal) / sqr);
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    return v - Project(v, planeNormal);
}

// Takes away twice the part along the normal: (1,-1,0) off (0,1,0) has dot -1 and becomes (1,1,0).
// A normal that isn't unit length scales that part wrongly.
Vec3 Reflect(const Vec3& direction, const Vec3& normal) {
    return direction - 2.0f * glm::dot(normal, direction) * normal;
}

Vec2 Reflect(const Vec2& direction, const Vec2& normal) {
    return direction - 2.0f * glm::dot(normal, direction) * normal;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float d) {
    return MoveTowardsT(current, target, d);
}
Vec2 MoveTowards(const Vec2& current, const Vec2& target, float d) {
    return MoveTowardsT(current, target, d);
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec2 Lerp(const Vec2& a, const Vec2& b, float t) {
    return a + (b - a) * Clamp01(t);
}
// A t outside [0, 1] extrapolates: 1.5 between 0 and 10 gives 15.
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}
Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t) {
    return a + (b - a) * t;
}
Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    return ClampMagnitudeT(v, maxLength);
}
Vec2 ClampMagnitude(const Vec2& v, float maxLength) {
    return ClampMagnitudeT(v, maxLength);
}
// Works per component, so the result may equal neither input: (1,5,0) and (2,3,0) give (1,3,0).
Vec3 Min(const Vec3& a, const Vec3& b) {
    return glm::min(a, b);
}
Vec3 Max(const Vec3& a, const Vec3& b) {
    return glm::max(a, b);
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
    return SmoothDampT(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vec2 SmoothDamp(const Vec2& current, const Vec2& target, Vec2& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
    return SmoothDampT(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

bool ApproxEqual(const Vec3& a, const Vec3& b) {
    return ApproxEqualT(a, b);
}
bool ApproxEqual(const Vec2& a, const Vec2& b) {
    return ApproxEqualT(a, b);
}
bool ApproxEqual(const Vec4& a, const Vec4& b) {
    return ApproxEqualT(a, b);
}

}  // namespace engine::math
