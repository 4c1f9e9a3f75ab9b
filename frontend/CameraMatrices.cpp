/*
 * Turns an engine camera into what GL needs to draw with it: the view, the projection and their
 * product, and the viewport in whole pixels.
 */
#include "frontend/CameraMatrices.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"

namespace frontend {

CameraMatrices MatricesOf(const engine::Camera& c, const glm::vec3& shift, std::optional<float> aspect) {
    const float a = aspect.value_or(c.aspect());
    const engine::Transform& t = c.transform();
    // World to the camera's own axes (unscaled), then z flipped into GL's eye space.
    const glm::mat4 world =
        glm::translate(glm::mat4(1.0f), t.position() + shift) * glm::mat4_cast(t.rotation());
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    CameraMatrices m;
    // The inverse gives camera axes with the view along +z, and flip is applied after it: a point
    // 5 ahead goes from z = 5 to z = -5.
    m.view = flip * glm::inverse(world);
    const float nearPlane = std::max(c.nearClipPlane, 1e-4f);
    // Keeps far beyond near, since both projections divide by their difference: near and far both
    // at 0.3 give far 0.3003.
    const float farPlane = std::max(c.farClipPlane, nearPlane * 1.001f);
    if (c.orthographic) {
        // orthographicSize is half the height: 5 with aspect 1.5 spans 15 by 10.
        const float h = c.orthographicSize, w = c.orthographicSize * a;
        m.projection = glm::ortho(-w, w, -h, h, nearPlane, farPlane);
    } else {
        m.projection = glm::perspective(c.fieldOfView * engine::math::kDeg2Rad, a, nearPlane, farPlane);
    }
    m.viewProjection = m.projection * m.view;
    return m;
}

glm::ivec4 PixelRect(const engine::Camera& c, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Rounds the edges, not the size, so neighbouring viewports meet without gap or overlap: the
    // halves of a 101 pixel width become 0..51 and 51..101.
    const int x0 = std::clamp(static_cast<int>(std::lround(c.rect.x * w)), 0, width);
    const int y0 = std::clamp(static_cast<int>(std::lround(c.rect.y * h)), 0, height);
    const int x1 = std::clamp(static_cast<int>(std::lround((c.rect.x + c.rect.z) * w)), 0, width);
    const int y1 = std::clamp(static_cast<int>(std::lround((c.rect.y + c.rect.w) * h)), 0, height);
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

}  // namespace frontend
