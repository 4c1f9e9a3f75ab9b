#pragma once
// WorldPass: the 3D part of a frame. Cameras draw in depth order (lower first, creation order
// among equals), each into its viewport: the first camera draws its sky (its own Skybox's, else
// the scene's, else a plain background), a later camera only when it has a Skybox of its own
// (otherwise it draws over what is there, clearing depth only); then the mesh renderers, text
// meshes and particles on the layers of its culling mask: opaque renderers by render queue, then
// transparent ones (queue 3000 and up) far to near, then text meshes and particles blended.
// Meshes are lit by the first directional light (a default one when the scene has none). The sky
// is drawn after the opaque meshes, at the far plane, so only the pixels they leave are shaded.
//
// Cameras with a target texture draw first, each into its render texture's own frame buffer
// (made at the texture's size on first use, freed once the engine lets go of the texture); a
// material whose "_MainTex" is a render texture shows it unlit and mapped to the screen, so a
// surface drawn from the texture camera's viewpoint (a portal) is a window into what that camera
// sees. Objects under a canvas belong to the UI: the 3D cameras leave them to the UI pass, which
// draws them through DrawUiModels with the UI camera.
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frontend/DrawPlacement.h"
#include "frontend/Font.h"
#include "frontend/GlProgram.h"
#include "frontend/GpuMesh.h"
#include "frontend/QuadBatch.h"

namespace engine {
class Camera;
class RenderTexture;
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

    // Render queues from here on blend, drawn far to near.
    static constexpr int kTransparentQueue = 3000;

    // One mesh to draw, gathered from the engine's state.
    struct MeshItem {
        const GpuMesh* mesh;
        glm::mat4 model;
        glm::vec4 color;
        int layer;
        int queue;
        bool lit;
        const engine::RenderTexture* texture = nullptr;  // shown in screen space
        glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};      // of the mesh, in its own space
    };
    // The mesh of `g` (its renderer's mesh and first material) at `model`; false when it draws none.
    bool MakeItem(const engine::GameObject& g, const glm::mat4& model, MeshItem& item);
    // 3D objects under the UI, drawn over what is there with the orthographic UI camera (screen
    // pixels, looking along +Z) after clearing depth: opaque first, then transparent far to near.
    void DrawUiModels(const std::vector<MeshItem>& models, int width, int height);
    // The GL texture of a live render texture that a camera has drawn into (0 when none).
    unsigned TextureOf(const engine::RenderTexture* texture) const;

  private:
    // A render texture's frame buffer.
    struct Target {
        std::weak_ptr<engine::RenderTexture> texture;
        unsigned framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        bool drawn = false;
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
    void DrawCamera(const engine::Camera& camera, bool first, int width, int height,
                    const engine::RenderTexture* target = nullptr, const glm::ivec4* clip = nullptr);
    // The part of `texture` (in its pixels) that anything on the screen shows this frame: the
    // screen rect of the surfaces that show it (they read it in screen space), all of it when a
    // raw image of the UI shows it, none when nothing does.
    std::optional<glm::ivec4> ShownRegion(const engine::RenderTexture& texture,
                                          const std::vector<engine::Camera*>& screenCameras) const;
    Target& TargetOf(const std::shared_ptr<engine::RenderTexture>& texture);
    void DropTargets();
    void DrawItems(const std::vector<const MeshItem*>& items, const glm::mat4& viewProjection,
                   const glm::vec2& screen);
    void DrawSky(const SkyColors& sky, const glm::mat4& viewProjection);
    // The opaque meshes, the sky (when the camera draws one) behind them, then the transparent ones.
    void DrawMeshes(const engine::Camera& camera, uint32_t mask, const glm::mat4& viewProjection,
                    const std::optional<SkyColors>& sky, const glm::vec2& screen,
                    const engine::RenderTexture* target);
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
    std::map<const engine::RenderTexture*, Target> targets_;
    std::set<std::string> uiTextures_;  // the texture names of the UI's raw images
    glm::vec3 toLight_{0.0f, 1.0f, 0.0f};
    glm::vec3 lightColor_{1.0f};
};

}  // namespace frontend
