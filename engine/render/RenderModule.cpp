#include "engine/render/RenderModule.h"

#include "engine/core/Registry.h"
#include "engine/render/Camera.h"

namespace engine::render {

void RegisterComponents() {
    Registry::Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("rect", &Camera::rect)
        .Asset("targetTexture", &Camera::targetTexture, "RenderTexture")
        .Asset("sky", &Camera::sky, "Material");
}

}  // namespace engine::render
