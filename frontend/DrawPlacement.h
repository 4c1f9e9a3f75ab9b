#pragma once
// Where the renderer draws objects this frame. Physics steps at its own rate (50 a second) and
// frames at theirs (80), so a body's state moves in uneven hops from frame to frame; drawn at
// its state it would judder. A rigid body is drawn at its pose interpolated between the last two
// steps (by how far the fixed-step clock has run into the next step), and what hangs under it
// moves with it. The state itself is never changed.
#include <glm/mat4x4.hpp>

namespace engine {
class GameObject;
}

namespace frontend {

class DrawPlacement {
  public:
    // The fraction of a step since the last one, from the engine's clocks.
    static float CurrentFraction();

    // The correction that objects under `g` inherit: `parent` adjusted for a rigid body on `g`.
    static glm::mat4 Correction(const engine::GameObject& g, const glm::mat4& parent, float fraction);
    // The matrix to draw `g` with, given the correction it inherited (including its own body's).
    static glm::mat4 Matrix(const engine::GameObject& g, const glm::mat4& correction);
};

}  // namespace frontend
