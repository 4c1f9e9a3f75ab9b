/*
 * Draws the 3D scenes, and the models that stand inside the UI. Each draw walks the object trees
 * once into flat lists of meshes, texts, particles and bodies and picks the light; the cameras
 * then replay those lists with their own culling masks and matrices. Cameras that draw into render
 * textures go before the screen's, limited to the part of the texture that will be seen. For each
 * camera the order is opaque meshes, sky, transparent meshes, then text and particles. The lists
 * hold plain pointers into the scene and must not be used after its objects have changed.
 */
#include "frontend/WorldPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "frontend/CameraMatrices.h"
#include "frontend/DrawPlacement.h"
#include "frontend/Shaders.h"
#include "frontend/TextLayout.h"

namespace frontend {

namespace {
// The light and background of a scene that sets none.
const glm::vec3 kDefaultToLight = glm::normalize(glm::vec3(0.3f, 1.0f, -0.5f));
constexpr glm::vec4 kBackground{0.19f, 0.30f, 0.47f, 1.0f};
constexpr glm::vec3 kAmbient{0.4f};
// World text is baked at this size and scaled.
constexpr float kWorldTextPixels = 64.0f;

glm::vec4 ColorOr(const engine::Material& m, const char* name, const glm::vec4& fallback) {
    return m.HasProperty(name) ? m.GetColor(name) : fallback;
}

// Any shader with "Unlit" somewhere in its name counts; the match is case-sensitive.
bool Unlit(const engine::Material& m) {
    return m.shader().find("Unlit") != std::string::npos;
}
}  // namespace

// Missing gradient colours are taken from the one above: with only _TopColor set, all three are
// that colour. A material with any other shader gives a flat sky from its _Color, and no material
// gives the default background.
SkyColors SkyOf(const engine::Material* sky) {
    SkyColors s;
    if (!sky) {
        s.top = s.horizon = s.bottom = kBackground;
    } else if (sky->shader() == engine::Material::kSkyShader) {
        s.top = ColorOr(*sky, "_TopColor", kBackground);
        s.horizon = ColorOr(*sky, "_HorizonColor", s.top);
        s.bottom = ColorOr(*sky, "_BottomColor", s.horizon);
        // Kept above zero, so a material cannot hand the shader a zero or negative exponent.
        s.exponent = sky->HasProperty("_Exponent") ? std::max(sky->GetFloat("_Exponent"), 1e-3f) : 1.0f;
    } else {
        s.top = s.horizon = s.bottom = ColorOr(*sky, "_Color", kBackground);
    }
    return s;
}

// Compiles shaders and creates buffers, so a GL context must be current.
WorldPass::WorldPass(Font& font)
    : font_(font),
      mesh_("mesh", shaders::kMeshVertex, shaders::kMeshFragment),
      sky_("sky", shaders::kSkyVertex, shaders::kSkyFragment),
      quads_("world quads", shaders::kWorldQuadVertex, shaders::kWorldQuadFragment) {
    // The sky's grid over the viewport, in normalised device coordinates: its colour changes
    // with the view ray's height, smoothly enough to be worked out per grid point.
    constexpr int kColumns = 8, kRows = 48;
    // Two triangles per cell make 8 * 48 * 6 = 2304 points. There are many more rows than columns
    // because the colour changes mostly with height.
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
    // The buffer must be bound before glVertexAttribPointer, which stores the current
    // GL_ARRAY_BUFFER in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(glm::vec2)), points.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    glBindVertexArray(0);
}

// The GL names are released here by hand, so the context must still be current.
WorldPass::~WorldPass() {
    for (auto& [key, t] : targets_) {
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    glDeleteBuffers(1, &skyVbo_);
    glDeleteVertexArrays(1, &skyVao_);
}

// Empties and refills everything the cameras read. It runs once per Draw, ahead of any camera, so
// all of them see the same state of the scene.
void WorldPass::Gather() {
    items_.clear();
    uiTextures_.clear();
    texts_.clear();
    particles_.clear();
    bodies_.clear();
    toLight_ = kDefaultToLight;
    // This colour and the default direction stay in force when there is no active directional
    // light.
    lightColor_ = glm::vec3(0.7f);
    bool lightFound = false;
    for (const auto& scene : engine::Runtime::Get().scenes())
        for (engine::GameObject* g : scene->GetRootGameObjects())
            Visit(*g, glm::mat4(1.0f), DrawPlacement::CurrentFraction());
    // The kept scene is not reached by the loop above and needs its own walk.
    for (engine::GameObject* g : engine::Runtime::Get().keptScene().GetRootGameObjects())
        Visit(*g, glm::mat4(1.0f), DrawPlacement::CurrentFraction());
    // The first directional light, in creation order.
    const engine::Light* light = nullptr;
    engine::Runtime::Get().ForEachBehaviour([&light](engine::Behaviour& b) {
        // The iteration goes on after a match, so later lights are passed over here.
        if (light) return;
        const auto* l = dynamic_cast<const engine::Light*>(&b);
        if (l && l->isActiveAndEnabled() && l->type == engine::LightType::Directional) light = l;
    });
    if (light) {
        // The light's direction is the way it shines; the shader wants the way towards it.
        toLight_ = -glm::normalize(light->direction());
        lightColor_ = glm::vec3(light->color) * light->intensity;
        lightFound = true;
    }
    (void)lightFound;
    // Comes after the walk, when MakeItem has asked for the meshes of the world's items.
    meshes_.DropUnused();
}

// Uses the first live filter and the first live mesh renderer on the object, and leaves `item`
// untouched when it returns false. Whether the object is active is not checked; the tree walks
// here and in UiPass do that before calling.
bool WorldPass::MakeItem(const engine::GameObject& g, const glm::mat4& model, MeshItem& item) {
    const engine::MeshFilter* filter = nullptr;
    const engine::Renderer* renderer = nullptr;
    for (const auto& component : g.components()) {
        const engine::Component* c = component.get();
        if (!c->IsAlive()) continue;
        if (!filter) filter = dynamic_cast<const engine::MeshFilter*>(c);
        if (!renderer) renderer = dynamic_cast<const engine::MeshRenderer*>(c);
    }
    if (!renderer || !renderer->isVisible() || !filter || !filter->sharedMesh()) return false;
    const engine::Material* m = renderer->drawnMaterial(0);
    // Without a material the mesh is drawn in magenta; a material without a _Color is white.
    const glm::vec4 color = m ? ColorOr(*m, "_Color", glm::vec4(1.0f)) : glm::vec4(1.0f, 0.0f, 1.0f, 1.0f);
    // Only a render texture is used as a picture; with any other main texture the item keeps just
    // its colour.
    const auto* texture = m ? dynamic_cast<const engine::RenderTexture*>(m->mainTexture().get()) : nullptr;
    // The values follow the order of MeshItem's fields. A mesh showing a render texture is never
    // lit, as the picture already is; one without a material is.
    item = MeshItem{&meshes_.Of(filter->sharedMesh()),
                    model,
                    color,
                    g.layer,
                    m ? m->renderQueue() : engine::Material::kGeometryQueue,
                    !texture && (!m || !Unlit(*m)),
                    texture,
                    glm::vec3(0.0f),
                    glm::vec3(0.0f)};
    // Only ShownRegion reads the bounds, and only for items with a texture, so the others keep
    // zeros.
    if (texture) {
        item.boundsMin = filter->sharedMesh()->boundsMin();
        item.boundsMax = filter->sharedMesh()->boundsMax();
    }
    return true;
}

namespace {
// Raw images name their texture by string, so names are collected and later compared with
// RenderTexture::name(). The walk skips inactive branches and disabled images, so a texture used
// only there does not count as shown.
void RawImageTextures(const engine::GameObject& g, std::set<std::string>& names) {
    if (!g.activeSelf()) return;
    for (const auto& component : g.components()) {
        const auto* raw = dynamic_cast<const engine::RawImage*>(component.get());
        if (raw && raw->IsAlive() && raw->enabled() && !raw->texture().empty()) names.insert(raw->texture());
    }
    for (const engine::Transform* child : g.transform().children())
        RawImageTextures(child->gameObject(), names);
}
}  // namespace

void WorldPass::Visit(const engine::GameObject& g, const glm::mat4& inherited, float fraction) {
    if (!g.activeSelf()) return;
    // A canvas and what hangs under it are the UI camera's.
    if (const auto canvas = g.GetComponent<engine::Canvas>(); canvas && canvas->enabled()) {
        RawImageTextures(g, uiTextures_);
        return;
    }
    // The correction is handed down to the children, so a subtree moves together with its parent.
    const glm::mat4 correction = DrawPlacement::Correction(g, inherited, fraction);
    // Kept for CameraShift, which needs the bodies of the whole scene; cameras are therefore drawn
    // only after the walk has finished.
    if (DrawPlacement::Body body; DrawPlacement::DynamicBody(g, correction, body)) bodies_.push_back(body);
    for (const auto& component : g.components()) {
        const engine::Component* c = component.get();
        if (!c->IsAlive()) continue;
        if (const auto* text = dynamic_cast<const engine::TextMesh*>(c); text && !text->text.empty())
            texts_.push_back({text, DrawPlacement::Matrix(g, correction), g.layer});
        if (const auto* system = dynamic_cast<const engine::ParticleSystem*>(c);
            system && system->particleCount()) {
            // Particles simulated locally move with their object and need its matrix. The others
            // already have world positions, so they get the identity.
            const bool local = system->simulationSpace == engine::ParticleSimulationSpace::Local;
            particles_.push_back(
                {system, local ? DrawPlacement::Matrix(g, correction) : glm::mat4(1.0f), g.layer});
        }
    }
    if (MeshItem item; MakeItem(g, DrawPlacement::Matrix(g, correction), item)) items_.push_back(item);
    for (engine::Transform* child : g.transform().children())
        Visit(child->gameObject(), correction, fraction);
}

// Returns the GL side of a render texture, creating it on first use and again when the size
// changes. May leave the new framebuffer bound, so the caller binds the one it wants afterwards.
WorldPass::Target& WorldPass::TargetOf(const std::shared_ptr<engine::RenderTexture>& texture) {
    Target& t = targets_[texture.get()];
    // The map is keyed by address, and a new texture can be given the address of a dead one.
    // Comparing the weak pointer catches this; a fresh entry, whose weak pointer is empty, fails
    // the same test and is built.
    if (t.texture.lock() != texture || t.width != texture->width() || t.height != texture->height()) {
        if (t.framebuffer) {
            glDeleteFramebuffers(1, &t.framebuffer);
            glDeleteTextures(1, &t.color);
            glDeleteRenderbuffers(1, &t.depth);
        }
        // `drawn` starts false, so TextureOf does not hand out the new storage, whose contents are
        // undefined, before a camera has drawn into it.
        t = Target{texture, 0, 0, 0, texture->width(), texture->height(), false};
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // GL's default minifying filter expects mipmaps; with this single level the texture would
        // be incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
        glGenFramebuffers(1, &t.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    return t;
}

// Frees the GL objects of render textures that no longer exist. Their names are stored only in the
// map entry, so they are deleted before it is erased.
void WorldPass::DropTargets() {
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (!it->second.texture.expired()) {
            ++it;
            continue;
        }
        glDeleteFramebuffers(1, &it->second.framebuffer);
        glDeleteTextures(1, &it->second.color);
        glDeleteRenderbuffers(1, &it->second.depth);
        it = targets_.erase(it);
    }
}

// Zero stands for no picture: the texture has no target, nothing was drawn into it yet, or it is
// gone. UiPass then shows a placeholder, and DrawItems leaves the surface in its plain colour.
unsigned WorldPass::TextureOf(const engine::RenderTexture* texture) const {
    const auto it = targets_.find(texture);
    return it != targets_.end() && it->second.drawn && !it->second.texture.expired() ? it->second.color : 0;
}

// Gives the part of the texture the screen will show, as x, y, width and height, or nothing when
// it is not seen at all. It joins the projected bounds of all items showing the texture, over all
// screen cameras whose mask includes them.
std::optional<glm::ivec4> WorldPass::ShownRegion(const engine::RenderTexture& texture,
                                                 const std::vector<engine::Camera*>& screenCameras) const {
    const glm::ivec4 all(0, 0, texture.width(), texture.height());
    // A raw image may show the whole texture, so nothing can be left out.
    if (uiTextures_.count(texture.name())) return all;
    // An inside-out box: the first projected corner sets both ends, and it stays inside-out if no
    // corner comes.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const MeshItem& item : items_) {
        if (item.texture != &texture) continue;
        for (const engine::Camera* camera : screenCameras) {
            // Masking with 31 keeps the shift inside the 32 bits of the mask.
            if (!(static_cast<uint32_t>(camera->cullingMask) & (1u << (item.layer & 31)))) continue;
            // The mapping below takes the camera's picture as the whole screen.
            if (camera->rect != glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)) return all;
            // The same matrices and shift as DrawCamera uses, so the region matches where the
            // surface really lands.
            const glm::mat4 mvp =
                MatricesOf(*camera, DrawPlacement::CameraShift(*camera, bodies_)).viewProjection * item.model;
            // The three bits of `corner` choose minimum or maximum for x, y and z: 5 is binary
            // 101, so maximum x, minimum y, maximum z.
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 p((corner & 1) ? item.boundsMax.x : item.boundsMin.x,
                                  (corner & 2) ? item.boundsMax.y : item.boundsMin.y,
                                  (corner & 4) ? item.boundsMax.z : item.boundsMin.z);
                const glm::vec4 clip = mvp * glm::vec4(p, 1.0f);
                if (clip.w <= 1e-4f) return all;  // reaching behind the camera: it may cover anything
                const glm::vec2 ndc = glm::vec2(clip) / clip.w;
                lo = glm::min(lo, ndc);
                hi = glm::max(hi, ndc);
            }
        }
    }
    if (lo.x > hi.x) return std::nullopt;
    // The screen's pixels, in the texture's (it is read at the same place on the screen).
    const glm::vec2 size(static_cast<float>(texture.width()), static_cast<float>(texture.height()));
    // Rounded outwards with a pixel to spare. At 200 pixels wide, -0.5..0.5 maps to 50..150 and
    // becomes 49..151, so the region is 102 wide. Clamping keeps it inside the texture.
    const glm::ivec2 a =
        glm::clamp(glm::ivec2(glm::floor((lo * 0.5f + 0.5f) * size)) - 1, glm::ivec2(0), glm::ivec2(size));
    const glm::ivec2 b =
        glm::clamp(glm::ivec2(glm::ceil((hi * 0.5f + 0.5f) * size)) + 1, glm::ivec2(0), glm::ivec2(size));
    // The box was entirely off the screen and clamping left nothing of it.
    if (b.x <= a.x || b.y <= a.y) return std::nullopt;
    return glm::ivec4(a.x, a.y, b.x - a.x, b.y - a.y);
}

// Gather must run first, as ShownRegion and the cameras read its lists. On return the default
// framebuffer is bound, the viewport covers the screen and the scissor test is off.
void WorldPass::Draw(int width, int height) {
    Gather();
    DropTargets();
    std::vector<engine::Camera*> cameras, textureCameras;
    for (const auto& c : engine::Camera::allCameras())
        (c->targetTexture() ? textureCameras : cameras).push_back(c.get());
    auto byDepth = [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; };
    // Lower depth is drawn first, so higher depth ends up on top; cameras of equal depth keep the
    // order of allCameras().
    std::stable_sort(cameras.begin(), cameras.end(), byDepth);
    std::stable_sort(textureCameras.begin(), textureCameras.end(), byDepth);
    // glClear ignores the viewport but obeys the scissor, which is what keeps each camera's
    // clearing inside its own area.
    glEnable(GL_SCISSOR_TEST);
    // Into render textures first, so the screen's cameras show this frame's pictures.
    // Only the part of a texture that is shown this frame is drawn (software GL pays per pixel).
    std::map<const engine::RenderTexture*, std::optional<glm::ivec4>> regions;
    for (const engine::Camera* c : textureCameras) {
        const std::shared_ptr<engine::RenderTexture>& texture = c->targetTexture();
        const bool first = !regions.count(texture.get());
        // Several cameras may share a texture. The region is worked out once, and only the first
        // of them clears it, so the later ones draw over its picture.
        if (first) regions[texture.get()] = ShownRegion(*texture, cameras);
        const std::optional<glm::ivec4>& region = regions[texture.get()];
        // The texture is not visible this frame, so its cameras are skipped and no target is
        // created for it.
        if (!region) continue;
        Target& t = TargetOf(texture);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        if (first) {
            glViewport(0, 0, t.width, t.height);
            glScissor(region->x, region->y, region->z, region->w);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        // `first` is passed on so that the texture's first camera draws the sky; the texture
        // itself is passed so that surfaces showing it can be left out.
        DrawCamera(*c, first, t.width, t.height, texture.get(), &*region);
        t.drawn = true;
    }
    // The screen is cleared after the textures, so software GL renders each target in one go.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The last camera's scissor would otherwise limit the clear to its box.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // glClear leaves the depth buffer alone while depth writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // The first screen camera fills the background with sky; the later ones draw over its picture.
    for (size_t i = 0; i < cameras.size(); ++i) DrawCamera(*cameras[i], i == 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

void WorldPass::DrawCamera(const engine::Camera& camera, bool first, int width, int height,
                           const engine::RenderTexture* target, const glm::ivec4* clip) {
    const glm::ivec4 r = PixelRect(camera, width, height);
    // Also keeps the aspect ratio below from dividing by zero.
    if (r.z <= 0 || r.w <= 0) return;
    glViewport(r.x, r.y, r.z, r.w);
    glm::ivec2 lo(r.x, r.y), hi(r.x + r.z, r.y + r.w);
    // Only the scissor is narrowed; the viewport keeps the camera's full rectangle, so the picture
    // is cut and not squeezed.
    if (clip) {
        lo = glm::max(lo, glm::ivec2(clip->x, clip->y));
        hi = glm::min(hi, glm::ivec2(clip->x + clip->z, clip->y + clip->w));
        if (hi.x <= lo.x || hi.y <= lo.y) return;
    }
    glScissor(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    glDepthMask(GL_TRUE);
    // Each camera starts with fresh depth but keeps the colours, so its objects cover those of
    // earlier cameras whatever their distance.
    glClear(GL_DEPTH_BUFFER_BIT);
    const float aspect = static_cast<float>(r.z) / static_cast<float>(r.w);
    // A texture camera takes its aspect from its own pixel rectangle; for the screen MatricesOf
    // gets none.
    const CameraMatrices m = MatricesOf(camera, DrawPlacement::CameraShift(camera, bodies_),
                                        target ? std::optional<float>(aspect) : std::nullopt);
    std::optional<SkyColors> sky;
    const auto own = camera.GetComponent<engine::Skybox>();
    // A later camera paints a sky only if it has an enabled skybox with a material of its own;
    // otherwise the earlier picture stays visible behind its objects.
    if (first || (own && own->enabled() && own->material())) sky = SkyOf(camera.sky().get());
    const uint32_t mask = static_cast<uint32_t>(camera.cullingMask);
    DrawMeshes(camera, mask, m.viewProjection, sky,
               glm::vec2(static_cast<float>(width), static_cast<float>(height)), target);
    // After the meshes, because text and particles are tested against the depth these leave.
    DrawQuads(camera, mask, m.viewProjection);
}

void WorldPass::DrawMeshes(const engine::Camera& camera, uint32_t mask, const glm::mat4& viewProjection,
                           const std::optional<SkyColors>& sky, const glm::vec2& screen,
                           const engine::RenderTexture* target) {
    std::vector<const MeshItem*> opaque, transparent;
    for (const MeshItem& item : items_) {
        if (!(mask & (1u << (item.layer & 31)))) continue;
        // A surface showing the texture being drawn would read what it writes.
        if (target && item.texture == target) continue;
        (item.queue >= kTransparentQueue ? transparent : opaque).push_back(&item);
    }
    // Opaque items need no sorting by distance, since the depth test settles it. Only the queue
    // orders them, and the stable sort keeps the walk's order within one.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const MeshItem* a, const MeshItem* b) { return a->queue < b->queue; });
    const glm::vec3 eye = camera.transform().position();
    // Queue first, then farthest first, so that nearer surfaces blend over those behind. The
    // distance is measured from the eye to the origin of the object (the matrix's fourth column),
    // not to its nearest point.
    std::stable_sort(transparent.begin(), transparent.end(), [&eye](const MeshItem* a, const MeshItem* b) {
        if (a->queue != b->queue) return a->queue < b->queue;
        return glm::distance(glm::vec3(a->model[3]), eye) > glm::distance(glm::vec3(b->model[3]), eye);
    });
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    DrawItems(opaque, viewProjection, screen);
    // After the opaque items, so covered pixels are not shaded twice, and before the transparent
    // ones, which have to blend over the sky.
    if (sky) DrawSky(*sky, viewProjection);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent items are still hidden by opaque ones but write no depth, so one cannot cut away
    // another drawn later.
    glDepthMask(GL_FALSE);
    DrawItems(transparent, viewProjection, screen);
    // Has to be on again before the next camera clears its depth.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

// Sets culling and the mesh program; depth and blending are the caller's, which is how the same
// code serves both opaque and transparent lists.
void WorldPass::DrawItems(const std::vector<const MeshItem*>& items, const glm::mat4& viewProjection,
                          const glm::vec2& screen) {
    if (items.empty()) return;
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view's z flip mirrors the picture, so outward faces wind clockwise on screen.
    glFrontFace(GL_CW);
    mesh_.Use();
    mesh_.Set("uViewProjection", viewProjection);
    mesh_.Set("uToLight", toLight_);
    mesh_.Set("uLightColor", lightColor_);
    mesh_.Set("uAmbient", kAmbient);
    mesh_.Set("uScreen", screen);
    mesh_.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    for (const MeshItem* item : items) {
        // Looked up for each draw, so a surface whose texture has not been drawn yet shows its
        // plain colour.
        const unsigned texture = item->texture ? TextureOf(item->texture) : 0;
        mesh_.Set("uModel", item->model);
        // Keeps normals at right angles to their surface under uneven scaling, where the model
        // matrix itself would tilt them.
        mesh_.Set("uNormalMatrix", glm::inverseTranspose(glm::mat3(item->model)));
        mesh_.Set("uColor", item->color);
        mesh_.Set("uLit", item->lit ? 1 : 0);
        mesh_.Set("uTextured", texture ? 1 : 0);
        if (texture) glBindTexture(GL_TEXTURE_2D, texture);
        item->mesh->Draw();
    }
}

// Draws one run of consecutive models for UiPass, using the light found by the last Gather.
// Blending, depth, culling, the program and the viewport are changed, so the caller has to restore
// its own state.
void WorldPass::DrawUiModels(const std::vector<MeshItem>& models, int width, int height) {
    if (models.empty()) return;
    // Screen pixels with y up, looking along +Z (z flipped into GL's eye space), deep enough for
    // models hundreds of pixels across.
    constexpr float kDepth = 100000.0f;
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    // Model units are pixels. With the flip, z = 500 lands at depth 500 / 100000 = 0.005, so a
    // smaller z is nearer and wins the GL_LESS test.
    const glm::mat4 viewProjection =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -kDepth, kDepth) * flip;
    std::vector<const MeshItem*> opaque, transparent;
    for (const MeshItem& m : models) (m.queue >= kTransparentQueue ? transparent : opaque).push_back(&m);
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const MeshItem* a, const MeshItem* b) { return a->queue < b->queue; });
    // The view looks straight along z, so the origin's z alone gives the distance: larger is
    // farther and drawn first.
    std::stable_sort(transparent.begin(), transparent.end(), [](const MeshItem* a, const MeshItem* b) {
        if (a->queue != b->queue) return a->queue < b->queue;
        return a->model[3].z > b->model[3].z;
    });
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    // Forgets the depth of the world and of earlier runs, so these models cover whatever was
    // painted before and are tested only against each other.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    const glm::vec2 screen(static_cast<float>(width), static_cast<float>(height));
    DrawItems(opaque, viewProjection, screen);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawItems(transparent, viewProjection, screen);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

// Adds the text's glyph quads to the batch in world space. The text is laid out twice: once to
// measure the block, then again to align its lines within that size.
void WorldPass::AddText(const TextItem& item) {
    const engine::TextMesh& t = *item.text;
    FontAtlas& atlas = font_.AtSize(kWorldTextPixels);
    // With no size set, 13 is used. Character size 1 and font size 20 give an em of 2 units, so on
    // a 64 pixel atlas each pixel is 2 / 64 = 0.03125 units.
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
        // LayoutText adds ascent, descent and gap, so the gap is chosen to make the sum the
        // natural line height times `spacing`. With scaled ascent 10, descent 2, gap 1 and spacing
        // 1.5 it is 19.5 - 12 = 7.5. A small spacing makes it negative, which pulls the lines
        // together.
        float lineGap() const override {
            return (a.ascent() + a.descent() + a.lineGap()) * k * spacing - (a.ascent() + a.descent()) * k;
        }
    } metrics(atlas, k, t.lineSpacing);
    // The block's size: its widest line, its lines; TextMesh never wraps.
    float blockWidth = 0;
    // The huge width prevents wrapping, and left alignment makes each x a distance from the start
    // of the line.
    const auto probe = LayoutText(t.text, metrics, 1e30f, 0.0f, HAlign::Left, VAlign::Top);
    for (const PlacedGlyph& g : probe) blockWidth = std::max(blockWidth, g.x + metrics.Advance(g.c));
    // Counts lines from the first glyph's baseline to the last one's: a drop of 39 at a line
    // height of 19.5 is 2 steps, so 3 lines.
    const float lines = probe.empty() ? 1.0f
                                      : 1.0f + (probe.front().baseline - probe.back().baseline) /
                                                   (metrics.ascent() + metrics.descent() + metrics.lineGap());
    const float blockHeight = metrics.ascent() + metrics.descent() +
                              (lines - 1.0f) * (metrics.ascent() + metrics.descent() + metrics.lineGap());
    const int alignment = static_cast<int>(t.alignment);
    const HAlign h = alignment == 0 ? HAlign::Left : alignment == 1 ? HAlign::Center : HAlign::Right;
    // The widest line was summed in the same order as in TextLayout's Measure, so it compares
    // equal to the width, not greater, and is not wrapped.
    const auto placed = LayoutText(t.text, metrics, blockWidth, blockHeight, h, VAlign::Top);
    // The anchor names the block's point that sits at the transform's position.
    const int anchor = static_cast<int>(t.anchor);
    // Anchors run in rows of three from the top left. Anchor 0 gives (0, -height), which hangs the
    // block below and to the right of the transform; anchor 4 gives minus half of each, which
    // centres it.
    const glm::vec2 origin(-0.5f * static_cast<float>(anchor % 3) * blockWidth,
                           -(1.0f - 0.5f * static_cast<float>(anchor / 3)) * blockHeight);
    for (const PlacedGlyph& g : placed) {
        FontAtlas::Quad q;
        if (!atlas.GlyphQuad(g.c, q)) continue;
        const glm::vec2 pen = origin + glm::vec2(g.x, g.baseline);
        const glm::vec2 lo = pen + glm::vec2(q.x0, q.y0) * k, hi = pen + glm::vec2(q.x1, q.y1) * k;
        // Corners are moved into world space here, so texts with different transforms can share
        // one draw call.
        auto world = [&item](glm::vec2 p) { return glm::vec3(item.model * glm::vec4(p, 0.0f, 1.0f)); };
        batch_.Add(
            std::array<glm::vec3, 4>{world(lo), world({lo.x, hi.y}), world(hi), world({hi.x, lo.y})},
            {glm::vec2(q.u0, q.v0), glm::vec2(q.u0, q.v1), glm::vec2(q.u1, q.v1), glm::vec2(q.u1, q.v0)},
            t.color);
    }
}

// Fills one batch with the glyphs first and the particles after them, uploads it once and draws
// the two ranges in different modes.
void WorldPass::DrawQuads(const engine::Camera& camera, uint32_t mask, const glm::mat4& viewProjection) {
    batch_.Clear();
    for (const TextItem& t : texts_)
        if (mask & (1u << (t.layer & 31))) AddText(t);
    // Marks where the glyphs end and the particles begin.
    const size_t glyphs = batch_.size();
    // Particles face the camera.
    const glm::quat q = camera.transform().rotation();
    // The camera's own axes in world space; quads spanned by them are parallel to its picture.
    const glm::vec3 right = q * glm::vec3(1, 0, 0), up = q * glm::vec3(0, 1, 0);
    for (const ParticleItem& p : particles_) {
        if (!(mask & (1u << (p.layer & 31)))) continue;
        for (const engine::Particle& particle : p.system->particles()) {
            const glm::vec3 c = glm::vec3(p.toWorld * glm::vec4(particle.position, 1.0f));
            // Half the size each way from the centre: a particle of size 2 reaches 1 unit to each
            // side.
            const glm::vec3 dx = 0.5f * particle.size * right, dy = 0.5f * particle.size * up;
            batch_.Add(std::array<glm::vec3, 4>{c - dx - dy, c - dx + dy, c + dx + dy, c + dx - dy},
                       {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)}, particle.color);
        }
    }
    // Leaves before any GL state is touched.
    if (!batch_.size()) return;
    batch_.Upload();
    glEnable(GL_DEPTH_TEST);
    // Quads are hidden by nearer opaque meshes but write no depth, so overlapping ones blend
    // instead of cutting each other out.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    quads_.Use();
    quads_.Set("uViewProjection", viewProjection);
    quads_.Set("uTexture", 0);
    if (glyphs) {
        glActiveTexture(GL_TEXTURE0);
        // The size must be the one AddText uses, as the texture coordinates in the batch belong to
        // that atlas.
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
    // The far plane has the same depth as a cleared pixel, 1, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sky_.Use();
    // Lets the shader turn the grid's device coordinates back into view rays.
    sky_.Set("uInverseViewProjection", glm::inverse(viewProjection));
    sky_.Set("uTop", sky.top);
    sky_.Set("uHorizon", sky.horizon);
    sky_.Set("uBottom", sky.bottom);
    sky_.Set("uExponent", sky.exponent);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, skyVertices_);
    glDepthMask(GL_TRUE);
    // DrawMeshes sets GL_LESS only once, before the opaque items, and the transparent ones drawn
    // after the sky rely on it.
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

}  // namespace frontend
