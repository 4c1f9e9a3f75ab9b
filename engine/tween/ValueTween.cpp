#include "engine/tween/ValueTween.h"

#include <cmath>

#include "engine/math/Rotation.h"

namespace engine {

namespace {
// from * (1 - p) + to * p: exact at both ends, unlike from + (to - from) * p.
template <class T>
T Mix(const T& from, const T& to, double p) {
    if (p == 0.0) return from;
    if (p == 1.0) return to;
    float pf = static_cast<float>(p);
    return from * (1.0f - pf) + to * pf;
}
}  // namespace

float Interpolate(float from, float to, double p) {
    if (p == 0.0) return from;
    if (p == 1.0) return to;
    return static_cast<float>(static_cast<double>(from) * (1.0 - p) + static_cast<double>(to) * p);
}
glm::vec2 Interpolate(const glm::vec2& from, const glm::vec2& to, double p) {
    return Mix(from, to, p);
}
glm::vec3 Interpolate(const glm::vec3& from, const glm::vec3& to, double p) {
    return Mix(from, to, p);
}
glm::vec4 Interpolate(const glm::vec4& from, const glm::vec4& to, double p) {
    return Mix(from, to, p);
}

glm::quat Interpolate(const glm::quat& from, const glm::quat& to, double p) {
    if (p == 0.0) return from;
    if (p == 1.0) return to;
    // The turn from `from` to `to`, scaled: works past 1 too (incremental loops, overshoot).
    glm::quat delta = math::Inverse(from) * to;
    if (delta.w < 0.0f) delta = -delta;
    float degrees = 0.0f;
    math::Vec3 axis(1, 0, 0);
    math::ToAngleAxis(delta, degrees, axis);
    if (degrees > 180.0f) degrees -= 360.0f;
    return math::Normalize(from * math::AngleAxis(static_cast<float>(degrees * p), axis));
}

}  // namespace engine
