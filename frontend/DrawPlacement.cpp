/*
 * Computes the drawing offsets that smooth physics motion between fixed steps. Going down a tree,
 * Correction comes first on an object; its result feeds Matrix and DynamicBody for that object and
 * is the parent correction for its children. The bodies gathered that way go to CameraShift, so
 * they must be collected before the camera's shift is asked for.
 */
#include "frontend/DrawPlacement.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

namespace frontend {

float DrawPlacement::CurrentFraction() {
    const engine::Nanos step = engine::Time::fixedStepNs();
    // Guards the division below; otherwise 5 ms accumulated towards a 20 ms step gives 0.25.
    if (step <= 0) return 1.0f;
    return static_cast<float>(static_cast<double>(engine::Time::state().accumulator) /
                              static_cast<double>(step));
}

glm::mat4 DrawPlacement::Correction(const engine::GameObject& g, const glm::mat4& parent, float fraction) {
    const auto body = g.GetComponent<engine::Rigidbody>();
    if (!body) return parent;
    glm::vec3 p;
    glm::quat q;
    body->InterpolatedPose(fraction, p, q);
    const engine::Transform& t = g.transform();
    // Both poses leave out scale, which localToWorldMatrix brings in later in Matrix. With the
    // state at x = 10, the drawn pose at 9.8 and equal rotations, the result moves world points by
    // -0.2, children included.
    const glm::mat4 drawn = glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q);
    const glm::mat4 state = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // A body's correction replaces what it inherits: its own pose is its own.
    return drawn * glm::inverse(state);
}

glm::mat4 DrawPlacement::Matrix(const engine::GameObject& g, const glm::mat4& correction) {
    return correction * g.transform().localToWorldMatrix();
}

bool DrawPlacement::DynamicBody(const engine::GameObject& g, const glm::mat4& correction, Body& body) {
    const auto rb = g.GetComponent<engine::Rigidbody>();
    if (!rb || rb->isKinematic()) return false;
    body.position = g.transform().position();
    body.shift = glm::vec3(correction * glm::vec4(body.position, 1.0f)) - body.position;
    body.layer = g.layer;
    return true;
}

glm::vec3 DrawPlacement::CameraShift(const engine::Camera& camera, const std::vector<Body>& bodies) {
    const engine::Transform& t = camera.transform();
    const glm::vec3 eye = t.position(), forward = t.rotation() * glm::vec3(0, 0, 1);
    const uint32_t mask = static_cast<uint32_t>(camera.cullingMask);
    const Body* followed = nullptr;
    float best = 0.0f;
    for (const Body& b : bodies) {
        if (!(mask & (1u << (b.layer & 31)))) continue;
        const glm::vec3 to = b.position - eye;
        const float along = glm::dot(to, forward);
        if (along <= 0.0f) continue;
        // The sine of the angle off the line of sight, squared: nearest the centre of the view.
        const float off = 1.0f - along * along / std::max(glm::dot(to, to), 1e-12f);
        // Compares angle, not distance: with forward along +z, an offset of (3, 0, 4) gives 1 -
        // 16/25 = 0.36 and loses to (1, 0, 10) at about 0.01. On a tie the earlier body stays.
        if (!followed || off < best) {
            followed = &b;
            best = off;
        }
    }
    return followed ? followed->shift : glm::vec3(0.0f);
}

}  // namespace frontend
