#pragma once
// Scalar helpers in the platform's conventions: angles in degrees, single precision.
#include <cfloat>
#include <limits>

namespace engine::math {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The smallest positive float (the denormal minimum, 1.401298e-45), as game code expects of an
// "epsilon" constant: it tests "not exactly zero", not a tolerance. Use Approximately for that.
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);

// a + (b - a) * t with t clamped to [0, 1]; LerpUnclamped does not clamp.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);

// t wrapped into [0, length): Repeat(-1, 3) == 2.
float Repeat(float t, float length);
// t bounced back and forth in [0, length]: PingPong(4, 3) == 2.
float PingPong(float t, float length);
// Shortest signed difference from `current` to `target` in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Lerp along the shortest way round; t clamped.
float LerpAngle(float a, float b, float t);
// Moves current toward target by at most maxDelta (a negative maxDelta moves away).
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Hermite ease between from and to for t in [0, 1] (clamped).
float SmoothStep(float from, float to, float t);
// Critically damped spring toward target (the usual closed form with a cubic exp
// approximation). `velocity` is carried between calls; the change per call is capped at
// maxSpeed * smoothTime; the result never overshoots target. A deltaTime <= 0 changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);

// 1 for value >= 0 (also for -0), otherwise -1.
float Sign(float value);
// Rounding to the nearest whole number, halves to the even neighbour (0.5 -> 0, 1.5 -> 2,
// -2.5 -> -2). The int forms saturate at the int range; NaN gives 0.
float Round(float value);
int RoundToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);

// Float comparison with a relative tolerance: |a - b| < max(1e-6 * max(|a|, |b|), FLT_EPSILON * 8).
bool Approximately(float a, float b);

}  // namespace engine::math
