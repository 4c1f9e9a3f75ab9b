#include "frontend/WorldPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "frontend/CameraMatrices.h"
#include "frontend/DrawPlacement.h"
#include "frontend/Shaders.h"

namespace frontend {

WorldPass::WorldPass()
    : mesh_("mesh", shaders::kMeshVertex, shaders::kMeshFragment),
      sky_("sky", shaders::kSkyVertex, shaders::kSkyFragment) {
    glGenVertexArrays(1, &skyVao_);
}

WorldPass::~WorldPass() {
    glDeleteVertexArrays(1, &skyVao_);
}

void WorldPass::Gather() {
    items_.clear();
    const float fraction = DrawPlacement::CurrentFraction();
    engine::Runtime& rt = engine::Runtime::Get();
    for (const auto& scene : rt.scenes())
        for (engine::GameObject* g : scene->GetRootGameObjects()) Visit(*g, glm::mat4(1.0f), fraction);
    for (engine::GameObject* g : rt.keptScene().GetRootGameObjects()) Visit(*g, glm::mat4(1.0f), fraction);
}

void WorldPass::Visit(const engine::GameObject& g, const glm::mat4& inherited, float fraction) {
    if (!g.activeSelf()) return;
    const glm::mat4 correction = DrawPlacement::Correction(g, inherited, fraction);
    for (engine::Transform* child : g.transform().children())
        Visit(child->gameObject(), correction, fraction);
}

void WorldPass::Draw(int width, int height) {
    Gather();
    std::vector<engine::Camera*> cameras;
    for (const auto& c : engine::Camera::allCameras())
        if (c->targetTexture.empty()) cameras.push_back(c.get());
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
    glEnable(GL_SCISSOR_TEST);
    for (size_t i = 0; i < cameras.size(); ++i) DrawCamera(*cameras[i], i == 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

void WorldPass::DrawCamera(const engine::Camera& camera, bool first, int width, int height) {
    const glm::ivec4 r = PixelRect(camera, width, height);
    if (r.z <= 0 || r.w <= 0) return;
    glViewport(r.x, r.y, r.z, r.w);
    glScissor(r.x, r.y, r.z, r.w);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    const CameraMatrices m = MatricesOf(camera);
    if (first || !camera.sky.empty()) DrawSky(SkyColors{}, m.viewProjection);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view's z flip mirrors the picture, so outward faces wind clockwise on screen.
    glFrontFace(GL_CW);
    mesh_.Use();
    mesh_.Set("uViewProjection", m.viewProjection);
    mesh_.Set("uToLight", glm::normalize(glm::vec3(0.3f, 1.0f, -0.5f)));
    mesh_.Set("uLightColor", glm::vec3(0.75f));
    mesh_.Set("uAmbient", glm::vec3(0.35f));
    mesh_.Set("uTextured", 0);
    const uint32_t mask = static_cast<uint32_t>(camera.cullingMask);
    std::vector<const DrawItem*> opaque, transparent;
    for (const DrawItem& item : items_) {
        if (!(mask & (1u << (item.layer & 31)))) continue;
        (item.queue >= 3000 ? transparent : opaque).push_back(&item);
    }
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const DrawItem* a, const DrawItem* b) { return a->queue < b->queue; });
    const glm::vec3 eye = camera.transform().position();
    std::stable_sort(transparent.begin(), transparent.end(), [&eye](const DrawItem* a, const DrawItem* b) {
        if (a->queue != b->queue) return a->queue < b->queue;
        return glm::distance(glm::vec3(a->model[3]), eye) > glm::distance(glm::vec3(b->model[3]), eye);
    });
    auto draw = [this](const DrawItem& item) {
        mesh_.Set("uModel", item.model);
        mesh_.Set("uNormalMatrix", glm::inverseTranspose(glm::mat3(item.model)));
        mesh_.Set("uColor", item.color);
        mesh_.Set("uLit", item.lit ? 1 : 0);
        item.mesh->Draw();
    };
    glDisable(GL_BLEND);
    for (const DrawItem* item : opaque) draw(*item);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const DrawItem* item : transparent) draw(*item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

void WorldPass::DrawSky(const SkyColors& sky, const glm::mat4& viewProjection) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    sky_.Use();
    sky_.Set("uInverseViewProjection", glm::inverse(viewProjection));
    sky_.Set("uTop", sky.top);
    sky_.Set("uHorizon", sky.horizon);
    sky_.Set("uBottom", sky.bottom);
    sky_.Set("uExponent", sky.exponent);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

}  // namespace frontend
