#include "frontend/WorldPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/TextMesh.h"
#include "frontend/CameraMatrices.h"
#include "frontend/DrawPlacement.h"
#include "frontend/Shaders.h"
#include "frontend/TextLayout.h"

namespace frontend {

namespace {
constexpr int kTransparentQueue = 3000;
// The light and background of a scene that sets none.
const glm::vec3 kDefaultToLight = glm::normalize(glm::vec3(0.3f, 1.0f, -0.5f));
constexpr glm::vec4 kBackground{0.19f, 0.30f, 0.47f, 1.0f};
constexpr glm::vec3 kAmbient{0.4f};
// World text is baked at this size and scaled.
constexpr float kWorldTextPixels = 64.0f;

glm::vec4 ColorOr(const engine::Material& m, const char* name, const glm::vec4& fallback) {
    return m.HasProperty(name) ? m.GetColor(name) : fallback;
}

bool Unlit(const engine::Material& m) {
    return m.shader().find("Unlit") != std::string::npos;
}
}  // namespace

SkyColors SkyOf(const engine::Material* sky) {
    SkyColors s;
    if (!sky) {
        s.top = s.horizon = s.bottom = kBackground;
    } else if (sky->shader() == engine::Material::kSkyShader) {
        s.top = ColorOr(*sky, "_TopColor", kBackground);
        s.horizon = ColorOr(*sky, "_HorizonColor", s.top);
        s.bottom = ColorOr(*sky, "_BottomColor", s.horizon);
        s.exponent = sky->HasProperty("_Exponent") ? std::max(sky->GetFloat("_Exponent"), 1e-3f) : 1.0f;
    } else {
        s.top = s.horizon = s.bottom = ColorOr(*sky, "_Color", kBackground);
    }
    return s;
}

WorldPass::WorldPass(Font& font)
    : font_(font),
      mesh_("mesh", shaders::kMeshVertex, shaders::kMeshFragment),
      sky_("sky", shaders::kSkyVertex, shaders::kSkyFragment),
      quads_("world quads", shaders::kWorldQuadVertex, shaders::kWorldQuadFragment) {
    // The sky's grid over the viewport, in normalised device coordinates: its colour changes
    // with the view ray's height, smoothly enough to be worked out per grid point.
    constexpr int kColumns = 8, kRows = 48;
    std::vector<glm::vec2> points;
    auto at = [](int i, int n) { return -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(n); };
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            for (auto [dx, dy] : {std::pair{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}})
                points.emplace_back(at(x + dx, kColumns), at(y + dy, kRows));
    skyVertices_ = static_cast<int>(points.size());
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(glm::vec2)), points.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    glBindVertexArray(0);
}

WorldPass::~WorldPass() {
    glDeleteBuffers(1, &skyVbo_);
    glDeleteVertexArrays(1, &skyVao_);
}

void WorldPass::Gather() {
    items_.clear();
    texts_.clear();
    particles_.clear();
    bodies_.clear();
    toLight_ = kDefaultToLight;
    lightColor_ = glm::vec3(0.7f);
    bool lightFound = false;
    for (const auto& scene : engine::Runtime::Get().scenes())
        for (engine::GameObject* g : scene->GetRootGameObjects())
            Visit(*g, glm::mat4(1.0f), DrawPlacement::CurrentFraction());
    for (engine::GameObject* g : engine::Runtime::Get().keptScene().GetRootGameObjects())
        Visit(*g, glm::mat4(1.0f), DrawPlacement::CurrentFraction());
    // The first directional light, in creation order.
    const engine::Light* light = nullptr;
    engine::Runtime::Get().ForEachBehaviour([&light](engine::Behaviour& b) {
        if (light) return;
        const auto* l = dynamic_cast<const engine::Light*>(&b);
        if (l && l->isActiveAndEnabled() && l->type == engine::LightType::Directional) light = l;
    });
    if (light) {
        toLight_ = -glm::normalize(light->direction());
        lightColor_ = glm::vec3(light->color) * light->intensity;
        lightFound = true;
    }
    (void)lightFound;
    meshes_.DropUnused();
}

void WorldPass::Visit(const engine::GameObject& g, const glm::mat4& inherited, float fraction) {
    if (!g.activeSelf()) return;
    const glm::mat4 correction = DrawPlacement::Correction(g, inherited, fraction);
    if (DrawPlacement::Body body; DrawPlacement::DynamicBody(g, correction, body)) bodies_.push_back(body);
    const engine::MeshFilter* filter = nullptr;
    const engine::Renderer* renderer = nullptr;
    for (const auto& component : g.components()) {
        const engine::Component* c = component.get();
        if (!c->IsAlive()) continue;
        if (!filter) filter = dynamic_cast<const engine::MeshFilter*>(c);
        if (!renderer) renderer = dynamic_cast<const engine::MeshRenderer*>(c);
        if (const auto* text = dynamic_cast<const engine::TextMesh*>(c); text && !text->text.empty())
            texts_.push_back({text, DrawPlacement::Matrix(g, correction), g.layer});
        if (const auto* system = dynamic_cast<const engine::ParticleSystem*>(c);
            system && system->particleCount()) {
            const bool local = system->simulationSpace == engine::ParticleSimulationSpace::Local;
            particles_.push_back(
                {system, local ? DrawPlacement::Matrix(g, correction) : glm::mat4(1.0f), g.layer});
        }
    }
    if (renderer && renderer->isVisible() && filter && filter->sharedMesh()) {
        const engine::Material* m = renderer->drawnMaterial(0);
        const glm::vec4 color =
            m ? ColorOr(*m, "_Color", glm::vec4(1.0f)) : glm::vec4(1.0f, 0.0f, 1.0f, 1.0f);
        items_.push_back({&meshes_.Of(filter->sharedMesh()), DrawPlacement::Matrix(g, correction), color,
                          g.layer, m ? m->renderQueue() : engine::Material::kGeometryQueue,
                          !m || !Unlit(*m)});
    }
    for (engine::Transform* child : g.transform().children())
        Visit(child->gameObject(), correction, fraction);
}

void WorldPass::Draw(int width, int height) {
    Gather();
    std::vector<engine::Camera*> cameras;
    for (const auto& c : engine::Camera::allCameras())
        if (!c->targetTexture()) cameras.push_back(c.get());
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
    const CameraMatrices m = MatricesOf(camera, DrawPlacement::CameraShift(camera, bodies_));
    std::optional<SkyColors> sky;
    const auto own = camera.GetComponent<engine::Skybox>();
    if (first || (own && own->enabled() && own->material())) sky = SkyOf(camera.sky().get());
    const uint32_t mask = static_cast<uint32_t>(camera.cullingMask);
    DrawMeshes(camera, mask, m.viewProjection, sky);
    DrawQuads(camera, mask, m.viewProjection);
}

void WorldPass::DrawMeshes(const engine::Camera& camera, uint32_t mask, const glm::mat4& viewProjection,
                           const std::optional<SkyColors>& sky) {
    std::vector<const MeshItem*> opaque, transparent;
    for (const MeshItem& item : items_) {
        if (!(mask & (1u << (item.layer & 31)))) continue;
        (item.queue >= kTransparentQueue ? transparent : opaque).push_back(&item);
    }
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const MeshItem* a, const MeshItem* b) { return a->queue < b->queue; });
    const glm::vec3 eye = camera.transform().position();
    std::stable_sort(transparent.begin(), transparent.end(), [&eye](const MeshItem* a, const MeshItem* b) {
        if (a->queue != b->queue) return a->queue < b->queue;
        return glm::distance(glm::vec3(a->model[3]), eye) > glm::distance(glm::vec3(b->model[3]), eye);
    });
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view's z flip mirrors the picture, so outward faces wind clockwise on screen.
    glFrontFace(GL_CW);
    mesh_.Use();
    mesh_.Set("uViewProjection", viewProjection);
    mesh_.Set("uToLight", toLight_);
    mesh_.Set("uLightColor", lightColor_);
    mesh_.Set("uAmbient", kAmbient);
    auto draw = [this](const MeshItem& item) {
        mesh_.Set("uModel", item.model);
        mesh_.Set("uNormalMatrix", glm::inverseTranspose(glm::mat3(item.model)));
        mesh_.Set("uColor", item.color);
        mesh_.Set("uLit", item.lit ? 1 : 0);
        item.mesh->Draw();
    };
    glDisable(GL_BLEND);
    for (const MeshItem* item : opaque) draw(*item);
    if (sky) DrawSky(*sky, viewProjection);
    mesh_.Use();
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const MeshItem* item : transparent) draw(*item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

void WorldPass::AddText(const TextItem& item) {
    const engine::TextMesh& t = *item.text;
    FontAtlas& atlas = font_.AtSize(kWorldTextPixels);
    const int fontSize = t.fontSize > 0 ? t.fontSize : 13;
    // The em square is characterSize x fontSize / 10 world units high; lines are lineSpacing apart.
    const float k =
        t.characterSize * static_cast<float>(fontSize) / 10.0f / static_cast<float>(atlas.pixels());
    struct Scaled final : FontMetrics {
        const FontAtlas& a;
        float k, spacing;
        Scaled(const FontAtlas& atlas, float factor, float lineSpacing)
            : a(atlas), k(factor), spacing(lineSpacing) {}
        float Advance(char32_t c) const override { return a.Advance(c) * k; }
        float Kerning(char32_t x, char32_t y) const override { return a.Kerning(x, y) * k; }
        float ascent() const override { return a.ascent() * k; }
        float descent() const override { return a.descent() * k; }
        float lineGap() const override {
            return (a.ascent() + a.descent() + a.lineGap()) * k * spacing - (a.ascent() + a.descent()) * k;
        }
    } metrics(atlas, k, t.lineSpacing);
    // The block's size: its widest line, its lines; TextMesh never wraps.
    float blockWidth = 0;
    const auto probe = LayoutText(t.text, metrics, 1e30f, 0.0f, HAlign::Left, VAlign::Top);
    for (const PlacedGlyph& g : probe) blockWidth = std::max(blockWidth, g.x + metrics.Advance(g.c));
    const float lines = probe.empty() ? 1.0f
                                      : 1.0f + (probe.front().baseline - probe.back().baseline) /
                                                   (metrics.ascent() + metrics.descent() + metrics.lineGap());
    const float blockHeight = metrics.ascent() + metrics.descent() +
                              (lines - 1.0f) * (metrics.ascent() + metrics.descent() + metrics.lineGap());
    const int alignment = static_cast<int>(t.alignment);
    const HAlign h = alignment == 0 ? HAlign::Left : alignment == 1 ? HAlign::Center : HAlign::Right;
    const auto placed = LayoutText(t.text, metrics, blockWidth, blockHeight, h, VAlign::Top);
    // The anchor names the block's point that sits at the transform's position.
    const int anchor = static_cast<int>(t.anchor);
    const glm::vec2 origin(-0.5f * static_cast<float>(anchor % 3) * blockWidth,
                           -(1.0f - 0.5f * static_cast<float>(anchor / 3)) * blockHeight);
    for (const PlacedGlyph& g : placed) {
        FontAtlas::Quad q;
        if (!atlas.GlyphQuad(g.c, q)) continue;
        const glm::vec2 pen = origin + glm::vec2(g.x, g.baseline);
        const glm::vec2 lo = pen + glm::vec2(q.x0, q.y0) * k, hi = pen + glm::vec2(q.x1, q.y1) * k;
        auto world = [&item](glm::vec2 p) { return glm::vec3(item.model * glm::vec4(p, 0.0f, 1.0f)); };
        batch_.Add(
            std::array<glm::vec3, 4>{world(lo), world({lo.x, hi.y}), world(hi), world({hi.x, lo.y})},
            {glm::vec2(q.u0, q.v0), glm::vec2(q.u0, q.v1), glm::vec2(q.u1, q.v1), glm::vec2(q.u1, q.v0)},
            t.color);
    }
}

void WorldPass::DrawQuads(const engine::Camera& camera, uint32_t mask, const glm::mat4& viewProjection) {
    batch_.Clear();
    for (const TextItem& t : texts_)
        if (mask & (1u << (t.layer & 31))) AddText(t);
    const size_t glyphs = batch_.size();
    // Particles face the camera.
    const glm::quat q = camera.transform().rotation();
    const glm::vec3 right = q * glm::vec3(1, 0, 0), up = q * glm::vec3(0, 1, 0);
    for (const ParticleItem& p : particles_) {
        if (!(mask & (1u << (p.layer & 31)))) continue;
        for (const engine::Particle& particle : p.system->particles()) {
            const glm::vec3 c = glm::vec3(p.toWorld * glm::vec4(particle.position, 1.0f));
            const glm::vec3 dx = 0.5f * particle.size * right, dy = 0.5f * particle.size * up;
            batch_.Add(std::array<glm::vec3, 4>{c - dx - dy, c - dx + dy, c + dx + dy, c + dx - dy},
                       {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)}, particle.color);
        }
    }
    if (!batch_.size()) return;
    batch_.Upload();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    quads_.Use();
    quads_.Set("uViewProjection", viewProjection);
    quads_.Set("uTexture", 0);
    if (glyphs) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, font_.AtSize(kWorldTextPixels).texture());
        quads_.Set("uMode", 1);
        batch_.Draw(0, glyphs);
    }
    quads_.Set("uMode", 0);
    batch_.Draw(glyphs, batch_.size() - glyphs);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void WorldPass::DrawSky(const SkyColors& sky, const glm::mat4& viewProjection) {
    // At the far plane, behind everything drawn: only the pixels the opaque meshes left.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sky_.Use();
    sky_.Set("uInverseViewProjection", glm::inverse(viewProjection));
    sky_.Set("uTop", sky.top);
    sky_.Set("uHorizon", sky.horizon);
    sky_.Set("uBottom", sky.bottom);
    sky_.Set("uExponent", sky.exponent);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, skyVertices_);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

}  // namespace frontend
