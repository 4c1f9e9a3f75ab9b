#pragma once
// Where the renderer draws objects this frame. Physics steps at its own rate (50 a second) and
// frames at theirs (80), so a body's state moves in uneven hops from frame to frame; drawn at
// its state it would judder. A rigid body is drawn at its pose interpolated between the last two
// steps (by how far the fixed-step clock has run into the next step), and what hangs under it
// moves with it. The state itself is never changed.
//
// A camera that follows a body (placed from the body's state every frame) would still hop with
// that state while the body is drawn smoothly, so the body would judder on screen. A camera is
// therefore drawn shifted as the body it follows is: the dynamic body nearest its line of sight
// (in front of it, on a layer it draws). Whatever the camera's own follow does, the body then
// stands on screen as its state says, and the camera moves as smoothly as the body.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace frontend {

class DrawPlacement {
  public:
    // The fraction of a step since the last one, from the engine's clocks.
    static float CurrentFraction();

    // The correction that objects under `g` inherit: `parent` adjusted for a rigid body on `g`.
    static glm::mat4 Correction(const engine::GameObject& g, const glm::mat4& parent, float fraction);
    // The matrix to draw `g` with, given the correction it inherited (including its own body's).
    static glm::mat4 Matrix(const engine::GameObject& g, const glm::mat4& correction);

    // A dynamic body as the frame draws it: where its state is, how far its drawing is from there.
    struct Body {
        glm::vec3 position;
        glm::vec3 shift;
        int layer;
    };
    // The body on `g`, when it has a dynamic one, given the correction `g` got from Correction.
    static bool DynamicBody(const engine::GameObject& g, const glm::mat4& correction, Body& body);
    // How far to shift a camera's drawing: the shift of the body it follows, or none.
    static glm::vec3 CameraShift(const engine::Camera& camera, const std::vector<Body>& bodies);
};

}  // namespace frontend
