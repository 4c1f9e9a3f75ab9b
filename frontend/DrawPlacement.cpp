#include "frontend/DrawPlacement.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace frontend {

float DrawPlacement::CurrentFraction() {
    const engine::Nanos step = engine::Time::fixedStepNs();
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
    const glm::mat4 drawn = glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q);
    const glm::mat4 state = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // A body's correction replaces what it inherits: its own pose is its own.
    return drawn * glm::inverse(state);
}

glm::mat4 DrawPlacement::Matrix(const engine::GameObject& g, const glm::mat4& correction) {
    return correction * g.transform().localToWorldMatrix();
}

}  // namespace frontend
