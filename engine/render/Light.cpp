/*
 * Registers the light's enums and fields by name with the Registry and derives its direction from
 * the transform; a light keeps no state here beyond those plain fields.
 */
#include "engine/render/Light.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace engine {

void Light::RegisterType() {
    Registry::Enum<LightType>(
        "LightType",
        {{"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}});
    Registry::Enum<LightShadows>(
        "LightShadows",
        {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
    // Plain state: the renderer reads it each frame.
    Registry::Register<Light>("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("cullingMask", &Light::cullingMask);
}

// Worked out from the transform on each call, so there is no stored direction to refresh after a
// turn. The light's type is not consulted.
math::Vec3 Light::direction() const {
    return transform().forward();
}

}  // namespace engine
