/*
 * Builds, converts, compares and blends unit quaternions. FromToRotation is the base for aiming:
 * LookRotation falls back to it and the axis setters apply its result on top of an existing
 * rotation. The blending functions meet in SlerpUnclamped and LerpUnclamped, and the clamped forms
 * only limit t first. Because q and -q are the same rotation, comparisons take the absolute dot
 * product and blends flip one operand. Degenerate input such as a zero-length axis or quaternion
 * mostly yields the identity instead of a division by zero.
 */
#include "engine/math/Rotation.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Scalar.h"

namespace engine::math {

namespace {
// fmod keeps the sign of its input, so -90 stays -90 and is then lifted to 270.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder plus 360 rounds to exactly 360, which must become 0.
    if (r >= 360.0f) r -= 360.0f;
    return r + 0.0f;  // no negative zero
}
}  // namespace

Quat AngleAxis(float degrees, const Vec3& axis) {
    float len = glm::length(axis);
    if (len <= 1e-5f) return IdentityQuat();
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

void ToAngleAxis(const Quat& qIn, float& degrees, Vec3& axis) {
    Quat q = Normalize(qIn);
    // Choosing the form with w >= 0 keeps the angle at 180 degrees or less.
    if (q.w < 0) q = -q;
    float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
    // s is the sine of the half angle; near zero the axis is undefined and dividing by s would
    // blow up.
    if (s < 1e-6f) {
        degrees = 0.0f;
        axis = Vec3(1, 0, 0);
        return;
    }
    degrees = Wrap360(2.0f * std::acos(Clamp(q.w, -1.0f, 1.0f)) * kRad2Deg);
    axis = Vec3(q.x, q.y, q.z) / s;
}

Quat Euler(const Vec3& d) {
    Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 EulerAngles(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    auto at = [&](int row, int col) { return m[col][row]; };
    // In the yaw * pitch * roll matrix this element is -sin(pitch). Rounding can push it just past
    // 1, where asin gives NaN, hence the clamp that follows.
    float sx = -at(1, 2);
    sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999995f) {
        // Both arguments carry the same factor cos(pitch), which cancels in atan2 but vanishes at
        // +-90 degrees.
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: the roll folds into the yaw.
        z = 0;
        // With roll taken as 0, these elements are -sin(yaw) and cos(yaw).
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return Vec3(Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len <= 1e-5f) return IdentityQuat();
    Vec3 f = forward / len;
    // The order matters: Y cross Z gives +X, so r points right.
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) <= 1e-5f) {
        // Up parallel to forward: any perpendicular right will do.
        return FromToRotation(Vec3(0, 0, 1), f);
    }
    r = glm::normalize(r);
    // Up is rebuilt perpendicular to f and r, so forward is met exactly and the given up only as
    // nearly as possible.
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns
    return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf <= 1e-5f || lt <= 1e-5f) return IdentityQuat();
    Vec3 a = from / lf, b = to / lt;
    float d = glm::dot(a, b);
    if (d >= 1.0f - 1e-7f) return IdentityQuat();
    // For opposite directions the cross product below vanishes and gives no axis. Crossing with X
    // supplies one, or with Y when a itself lies along X.
    if (d <= -1.0f + 1e-6f) {
        Vec3 axis = glm::cross(Vec3(1, 0, 0), a);
        if (glm::length(axis) < 1e-5f) axis = glm::cross(Vec3(0, 1, 0), a);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    Vec3 c = glm::cross(a, b);
    // (1 + cos, sin * axis) is proportional to the half-angle quaternion, so no trigonometry is
    // needed. For a 90 degree turn, w and the axis part are both 1 and normalise to 0.707, the
    // cosine and sine of 45 degrees.
    Quat q(1.0f + d, c.x, c.y, c.z);
    return glm::normalize(q);
}

float Dot(const Quat& a, const Quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

Quat Normalize(const Quat& q) {
    float len = std::sqrt(Dot(q, q));
    if (len < FLT_EPSILON) return IdentityQuat();
    return Quat(q.w / len, q.x / len, q.y / len, q.z / len);
}

// Dividing the conjugate by the squared length gives the true inverse even when q is not of unit
// length.
Quat Inverse(const Quat& q) {
    float sqr = Dot(q, q);
    if (sqr < FLT_EPSILON) return IdentityQuat();
    return Quat(q.w / sqr, -q.x / sqr, -q.y / sqr, -q.z / sqr);
}

float Angle(const Quat& a, const Quat& b) {
    float d = std::min(std::fabs(Dot(Normalize(a), Normalize(b))), 1.0f);
    // acos is very steep near 1 and would magnify rounding noise. Rotations closer than about 0.16
    // degrees therefore report exactly 0, which RotateTowards tests for.
    if (d > 1.0f - 1e-6f) return 0.0f;
    return 2.0f * std::acos(d) * kRad2Deg;
}

bool ApproxEqual(const Quat& a, const Quat& b) {
    return std::fabs(Dot(Normalize(a), Normalize(b))) > 1.0f - 1e-6f;
}

Quat SlerpUnclamped(const Quat& aIn, const Quat& bIn, float t) {
    Quat a = Normalize(aIn), b = Normalize(bIn);
    float d = Dot(a, b);
    // A negative dot means the long way round; negating b keeps its rotation and selects the
    // shorter arc.
    if (d < 0) {
        b = -b;
        d = -d;
    }
    // Leaving here also keeps theta above about 1.8 degrees, so the division by s stays well
    // conditioned.
    if (d > 0.9995f) return LerpUnclamped(a, b, t);  // nearly equal: the chord is the arc
    float theta = std::acos(Clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Normalize(
        Quat(wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

Quat LerpUnclamped(const Quat& a, const Quat& bIn, float t) {
    Quat b = Dot(a, bIn) < 0 ? -bIn : bIn;
    return Normalize(
        Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

Quat Lerp(const Quat& a, const Quat& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Also avoids dividing by a zero angle below. Otherwise the step becomes a fraction: 30 of 90
    // degrees gives t = 1/3.
    if (angle == 0.0f) return Normalize(to);
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 Right(const Quat& q) {
    return q * Vec3(1, 0, 0);
}
Vec3 Up(const Quat& q) {
    return q * Vec3(0, 1, 0);
}
Vec3 Forward(const Quat& q) {
    return q * Vec3(0, 0, 1);
}

// Multiplying on the left applies the correction after q, in the outer space where v is given. A
// zero v yields an identity correction, leaving the rotation as it was.
Quat WithRight(const Quat& q, const Vec3& v) {
    return Normalize(FromToRotation(Right(q), v) * q);
}
Quat WithUp(const Quat& q, const Vec3& v) {
    return Normalize(FromToRotation(Up(q), v) * q);
}
Quat WithForward(const Quat& q, const Vec3& v) {
    return Normalize(FromToRotation(Forward(q), v) * q);
}

}  // namespace engine::math
