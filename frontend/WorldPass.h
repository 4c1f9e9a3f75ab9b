#pragma once
// WorldPass: the 3D part of a frame. Cameras draw in depth order (lower first, creation order
// among equals), each into its viewport: the first camera draws its sky (its own Skybox's, else
// the scene's, else a plain background), a later camera only when it has a Skybox of its own
// (otherwise it draws over what is there, clearing depth only); then the mesh renderers, text
// meshes and particles on the layers of its culling mask: opaque renderers by render queue, then
// transparent ones (queue 3000 and up) far to near, then text meshes and particles blended.
// Meshes are lit by the first directional light (a default one when the scene has none). The sky
// is drawn after the opaque meshes, at the far plane, so only the pixels they leave are shaded.
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "frontend/DrawPlacement.h"
#include "frontend/Font.h"
#include "frontend/GlProgram.h"
#include "frontend/GpuMesh.h"
#include "frontend/QuadBatch.h"

namespace engine {
class Camera;
class GameObject;
class Material;
class ParticleSystem;
class TextMesh;
}  // namespace engine

namespace frontend {

struct SkyColors {
    glm::vec4 top{0.0f}, horizon{0.0f}, bottom{0.0f};
    float exponent = 1.0f;
};

// A camera's sky: the gradient of a "Sky/Gradient" material, a flat sky of another material's
// colour, or (no material) the plain background.
SkyColors SkyOf(const engine::Material* sky);

class WorldPass {
  public:
    explicit WorldPass(Font& font);
    ~WorldPass();
    WorldPass(const WorldPass&) = delete;
    WorldPass& operator=(const WorldPass&) = delete;

    void Draw(int width, int height);

  private:
    // One mesh to draw, gathered from the engine's state.
    struct MeshItem {
        const GpuMesh* mesh;
        glm::mat4 model;
        glm::vec4 color;
        int layer;
        int queue;
        bool lit;
    };
    struct TextItem {
        const engine::TextMesh* text;
        glm::mat4 model;
        int layer;
    };
    struct ParticleItem {
        const engine::ParticleSystem* system;
        glm::mat4 toWorld;  // of its simulation space
        int layer;
    };

    void Gather();
    void Visit(const engine::GameObject& g, const glm::mat4& correction, float fraction);
    void DrawCamera(const engine::Camera& camera, bool first, int width, int height);
    void DrawSky(const SkyColors& sky, const glm::mat4& viewProjection);
    // The opaque meshes, the sky (when the camera draws one) behind them, then the transparent ones.
    void DrawMeshes(const engine::Camera& camera, uint32_t mask, const glm::mat4& viewProjection,
                    const std::optional<SkyColors>& sky);
    void DrawQuads(const engine::Camera& camera, uint32_t mask, const glm::mat4& viewProjection);
    void AddText(const TextItem& item);

    Font& font_;
    GlProgram mesh_;
    GlProgram sky_;
    GlProgram quads_;
    MeshCache meshes_;
    QuadBatch batch_;
    unsigned skyVao_ = 0, skyVbo_ = 0;
    int skyVertices_ = 0;
    std::vector<MeshItem> items_;
    std::vector<TextItem> texts_;
    std::vector<ParticleItem> particles_;
    std::vector<DrawPlacement::Body> bodies_;
    glm::vec3 toLight_{0.0f, 1.0f, 0.0f};
    glm::vec3 lightColor_{1.0f};
};

}  // namespace frontend
