#pragma once
// The GL view and projection of an engine camera. The engine's camera looks along its +Z with
// y up; GL's eye space looks along -Z, so the view flips z. Together they put a world point on
// the pixel that Camera::WorldToScreenPoint names.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>

namespace engine {
class Camera;
}

namespace frontend {

struct CameraMatrices {
    glm::mat4 view;
    glm::mat4 projection;
    glm::mat4 viewProjection;
};

// `shift` moves the camera's drawing (see DrawPlacement::CameraShift); `aspect`, when given,
// replaces the camera's (a camera drawing into a texture of its own size).
CameraMatrices MatricesOf(const engine::Camera& camera, const glm::vec3& shift = glm::vec3(0.0f),
                          std::optional<float> aspect = std::nullopt);

// The camera's viewport in whole pixels of a width x height screen: x, y (from the bottom-left), w, h.
glm::ivec4 PixelRect(const engine::Camera& camera, int width, int height);

}  // namespace frontend
