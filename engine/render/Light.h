#pragma once
// Light: a light source. A directional light shines along its transform's forward axis (+Z), so
// turning the transform turns the light; point and spot lights sit at the transform's position.
#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"

namespace engine {

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light final : public Behaviour {
  public:
    Light() = default;
    // Registers the type with its reflected fields.
    static void RegisterType();

    LightType type = LightType::Directional;
    math::Vec4 color{1.0f, 0.957f, 0.839f, 1.0f};
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot lights
    float spotAngle = 30.0f;  // degrees, spot lights
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    int cullingMask = -1;  // layers it lights, a bit each; -1 is all

    // The direction the light shines in, in world space.
    math::Vec3 direction() const;
};

}  // namespace engine
