/*
 * Plugs rendering into the engine: loaders for three asset kinds, a per-frame hook that updates
 * animators and then particle systems, a reset hook, and the reflected component types.
 * RegisterComponents is the way in and installs the hooks before it registers the types.
 * DumpSection stands apart and only reads the current sky.
 */
#include "engine/render/RenderModule.h"

#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/TextMesh.h"
#include "engine/time/FrameLoop.h"

namespace engine::render {

namespace {

void InstallHooks() {
    // Set on the first call, so calling RegisterComponents again does not hand over the loaders
    // and hooks a second time.
    static bool installed = false;
    if (installed) return;
    installed = true;
    Resources::RegisterLoader<Material>({".mat.json"}, &Material::Parse);
    Resources::RegisterLoader<Mesh>({".mesh.json"}, &Mesh::Parse);
    Resources::RegisterLoader<AnimatorController>({".controller.json"}, &AnimatorController::Parse);
    // Animators first: an animation event may start a particle system in the same frame.
    FrameLoop::AddHook(Phase::Animators, "render.animators", [] {
        Animator::UpdateAll();
        ParticleSystem::UpdateAll();
    });
    Runtime::AddResetHook([] {
        RenderSettings::Reset();
        // Numbering restarts only if no render texture is alive by now; one that is still held
        // keeps the count going.
        RenderTexture::ResetNames();
    });
}

}  // namespace

void RegisterComponents() {
    InstallHooks();
    Camera::RegisterType();
    Skybox::RegisterType();
    MeshFilter::RegisterType();
    Renderer::RegisterType();  // the renderers' base, first
    MeshRenderer::RegisterType();
    Light::RegisterType();
    TextMesh::RegisterType();
    ParticleSystem::RegisterType();
    Animator::RegisterType();
}

nlohmann::ordered_json DumpSection() {
    nlohmann::ordered_json j;
    std::string sky = RenderSettings::skyboxName();
    // An empty name becomes JSON null, so the "sky" key is present with or without a sky.
    j["sky"] = sky.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(sky);
    return j;
}

}  // namespace engine::render
