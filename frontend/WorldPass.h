#pragma once
// WorldPass: the 3D part of a frame. Cameras draw in depth order (lower first, creation order
// among equals), each into its viewport: its sky (its own, else the scene's, for the first
// camera; later cameras without a sky of their own draw over what is there, clearing depth
// only), then the renderers on the layers of its culling mask: opaque ones by render queue, then
// transparent ones far to near.
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "frontend/GlProgram.h"
#include "frontend/GpuMesh.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace frontend {

struct SkyColors {
    glm::vec4 top{0.33f, 0.55f, 0.86f, 1.0f};
    glm::vec4 horizon{0.78f, 0.87f, 0.96f, 1.0f};
    glm::vec4 bottom{0.42f, 0.45f, 0.50f, 1.0f};
    float exponent = 0.6f;
};

// One thing to draw, gathered from the engine's state.
struct DrawItem {
    const GpuMesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    int layer = 0;
    int queue = 2000;  // 3000 and above: transparent, drawn far to near
    bool lit = true;
};

class WorldPass {
  public:
    WorldPass();
    ~WorldPass();
    WorldPass(const WorldPass&) = delete;
    WorldPass& operator=(const WorldPass&) = delete;

    void Draw(int width, int height);

  private:
    void Gather();
    void Visit(const engine::GameObject& g, const glm::mat4& correction, float fraction);
    void DrawCamera(const engine::Camera& camera, bool first, int width, int height);
    void DrawSky(const SkyColors& sky, const glm::mat4& viewProjection);

    GlProgram mesh_;
    GlProgram sky_;
    MeshCache meshes_;
    unsigned skyVao_ = 0;
    std::vector<DrawItem> items_;
};

}  // namespace frontend
