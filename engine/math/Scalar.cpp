/*
 * Scalar arithmetic for interpolation, wrapping, easing and rounding. Angle functions reduce to
 * DeltaAngle, which rests on Repeat, so a change to Repeat's wrapping reaches them all. The int
 * conversions round in double and finish in one saturating cast. Nothing is stored between calls;
 * SmoothDamp's state lives in the caller's velocity.
 */
#include "engine/math/Scalar.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::math {

namespace {
// Saturating conversion of an already whole double to int.
int ToIntSaturated(double whole) {
    // Casting NaN or an out-of-range double to int is undefined, so these cases are settled before
    // the cast.
    if (std::isnan(whole)) return 0;
    if (whole >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (whole <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(whole);
}

// Nearest whole number with halves to even, computed in double so that x + 0.5 is exact
// for every float.
double RoundHalfEven(double x) {
    double f = std::floor(x);
    double frac = x - f;
    if (frac > 0.5) return f + 1.0;
    if (frac < 0.5) return f;
    // An exact half goes to the even side: 2.5 has floor 2 and stays, while -2.5 has floor -3 and
    // moves up to -2.
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}
}  // namespace

// NaN fails both comparisons and is returned unchanged.
float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    // Avoids 0 / 0. A reversed range still works: a = 10, b = 0, value = 2.5 gives 0.75.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // floor rounds toward minus infinity, so negative t wraps upward: for t = -1 and length 3 it
    // is -1, giving -1 + 3 = 2.
    float r = Clamp(t - std::floor(t / length) * length, 0.0f, length);
    // Rounding lands exactly on `length` for tiny negative t; that is the start of the cycle.
    return r == length ? 0.0f : r;
}

float PingPong(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // One full bounce is two lengths. PingPong(7, 3) repeats to 1, and 3 - |1 - 3| = 1.
    float r = Repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
}

float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    // A negative maxDelta never passes this test, so the step below leads away from target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Within reach the caller's own target is returned. Otherwise the result continues from
    // current without wrapping: 350 toward 10 by 5 gives 355.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // 3t^2 - 2t^3 has zero slope at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // Written negated so that a NaN deltaTime also returns early, leaving velocity untouched.
    if (!(deltaTime > 0.0f)) return current;
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x).
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // Moves the working target to match the capped distance; originalTarget keeps the real one for
    // the overshoot test.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never pass the target: stop on it with the velocity that lands there.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

float Round(float value) {
    if (!std::isfinite(value)) return value;
    return static_cast<float>(RoundHalfEven(static_cast<double>(value)));
}

int RoundToInt(float value) {
    return ToIntSaturated(RoundHalfEven(static_cast<double>(value)));
}

int FloorToInt(float value) {
    return ToIntSaturated(std::floor(static_cast<double>(value)));
}

int CeilToInt(float value) {
    return ToIntSaturated(std::ceil(static_cast<double>(value)));
}

bool Approximately(float a, float b) {
    // The relative part takes over once the larger magnitude passes about 0.95; below that the
    // fixed floor lets values near zero still match.
    float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8.0f);
    return std::fabs(b - a) < tolerance;
}

}  // namespace engine::math
