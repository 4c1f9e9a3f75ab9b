/*
 * Keeps the list of live cameras and converts points between screen pixels, the 0..1 viewport and
 * the world. OnLiveChanged and the destructor maintain the list that main and allCameras read.
 * Screen conversions pass through viewport space, so the rect is handled in one pair of methods
 * and the projection in another. In the point conversions z is the distance ahead of the camera,
 * not a depth-buffer value.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/input/Screen.h"
#include "engine/math/Scalar.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Skybox.h"

namespace engine {

namespace {

// The cameras that are alive, enabled and on an active object, in creation order.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Does nothing for a camera that is not listed, so it can be called in any state.
void Forget(Camera* c) {
    auto& list = LiveCameras();
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

// A depth that is never exactly zero, so points on the camera's plane stay finite.
float SafeDepth(float z) {
    // Keeps the sign, so a point just behind stays behind: -1e-9 becomes -1e-7, and 0 becomes
    // 1e-7.
    const float kMin = 1e-7f;
    if (std::fabs(z) >= kMin) return z;
    return z < 0.0f ? -kMin : kMin;
}

}  // namespace

void Camera::RegisterType() {
    // Plain state (the renderer reads it each frame) and the target texture by name.
    Registry::Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("rect", &Camera::rect)
        .Asset("targetTexture", &Camera::targetTextureName, &Camera::setTargetTextureName, "RenderTexture");
}

std::string Camera::targetTextureName() const {
    return targetTexture_ ? targetTexture_->name() : std::string();
}

void Camera::setTargetTextureName(const std::string& name) {
    if (name.empty()) {
        targetTexture_.reset();
        return;
    }
    auto t = RenderTexture::Find(name);
    // Throws before the assignment, so an unknown name leaves the previous target in place.
    if (!t) throw std::logic_error("no render texture '" + name + "' (render textures are made in code)");
    targetTexture_ = std::move(t);
}

std::shared_ptr<const Material> Camera::sky() const {
    // The camera's own Skybox counts only when it is enabled and has a material; otherwise the
    // scene-wide one is used.
    if (auto own = GetComponent<Skybox>(); own && own->enabled() && own->material()) return own->material();
    return RenderSettings::skybox();
}

Camera::Camera() = default;

Camera::~Camera() {
    Forget(this);
}

void Camera::OnLiveChanged(bool live) {
    // Removing first keeps a repeated call from listing the camera twice. The insertion goes
    // before the first larger instance ID: 5 joins 3 and 9 as 3, 5, 9, so a camera switched off
    // and on regains its place.
    Forget(this);
    if (!live) return;
    auto& list = LiveCameras();
    auto at = std::find_if(list.begin(), list.end(),
                           [this](const Camera* c) { return c->GetInstanceID() > GetInstanceID(); });
    list.insert(at, this);
}

// The first tagged camera in list order wins; `depth` plays no part. The Ref is empty when none is
// live.
Ref<Camera> Camera::main() {
    for (Camera* c : LiveCameras())
        if (c->CompareTag("MainCamera")) return Ref<Camera>(c);
    return {};
}

std::vector<Ref<Camera>> Camera::allCameras() {
    std::vector<Ref<Camera>> out;
    for (Camera* c : LiveCameras()) out.emplace_back(c);
    return out;
}

float Camera::pixelWidth() const {
    return rect.z * static_cast<float>(Screen::width());
}

float Camera::pixelHeight() const {
    return rect.w * static_cast<float>(Screen::height());
}

float Camera::aspect() const {
    // A value from setAspect holds until ResetAspect, whatever the screen does. Otherwise a rect
    // of half width on 1920 x 1080 gives 960 / 1080, about 0.89.
    if (aspect_) return *aspect_;
    float h = pixelHeight();
    return h > 0.0f ? pixelWidth() / h : 1.0f;
}

void Camera::setAspect(float a) {
    aspect_ = a;
}

void Camera::ResetAspect() {
    aspect_.reset();
}

// rect holds offset (x, y) and size (z, w) as fractions of the screen. With x and z at 0.5 on a
// width of 800, pixel 600 gives (600 - 400) / 400 = 0.5. An empty rect gives 0 instead of dividing
// by zero.
math::Vec3 Camera::ScreenToViewportPoint(const math::Vec3& s) const {
    float w = pixelWidth(), h = pixelHeight();
    float x0 = rect.x * static_cast<float>(Screen::width()),
          y0 = rect.y * static_cast<float>(Screen::height());
    return math::Vec3(w > 0.0f ? (s.x - x0) / w : 0.0f, h > 0.0f ? (s.y - y0) / h : 0.0f, s.z);
}

math::Vec3 Camera::ViewportToScreenPoint(const math::Vec3& v) const {
    float x0 = rect.x * static_cast<float>(Screen::width()),
          y0 = rect.y * static_cast<float>(Screen::height());
    return math::Vec3(x0 + v.x * pixelWidth(), y0 + v.y * pixelHeight(), v.z);
}

// Moves 0..1 to -1..1, then scales by the half extents of the view. At 90 degrees t is 1, so with
// aspect 2 the right edge at z 10 lies at x = 20. Orthographic extents ignore z.
math::Vec3 Camera::ViewportToCamera(const math::Vec3& v) const {
    float nx = 2.0f * v.x - 1.0f, ny = 2.0f * v.y - 1.0f;
    if (orthographic) return math::Vec3(nx * orthographicSize * aspect(), ny * orthographicSize, v.z);
    float t = std::tan(0.5f * fieldOfView * math::kDeg2Rad);
    return math::Vec3(nx * t * aspect() * v.z, ny * t * v.z, v.z);
}

math::Vec3 Camera::ViewportToWorldPoint(const math::Vec3& v) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * ViewportToCamera(v);
}

math::Vec3 Camera::ScreenToWorldPoint(const math::Vec3& s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

// The inverse of ViewportToWorldPoint. Behind the camera the perspective extents turn negative and
// mirror x and y: at 90 degrees and aspect 1, local x 5 gives 0.75 at z 10 but 0.25 at z -10.
// Callers need the sign of the returned z to tell them apart.
math::Vec3 Camera::WorldToViewportPoint(const math::Vec3& w) const {
    const Transform& t = transform();
    math::Vec3 local = glm::inverse(t.rotation()) * (w - t.position());
    float halfH, halfW;
    if (orthographic) {
        halfH = orthographicSize;
        halfW = orthographicSize * aspect();
    } else {
        float tan = std::tan(0.5f * fieldOfView * math::kDeg2Rad);
        float z = SafeDepth(local.z);
        halfH = tan * z;
        halfW = tan * aspect() * z;
    }
    // A view without extent puts the point at the centre.
    float vx = halfW != 0.0f ? 0.5f * (local.x / halfW + 1.0f) : 0.5f;
    float vy = halfH != 0.0f ? 0.5f * (local.y / halfH + 1.0f) : 0.5f;
    return math::Vec3(vx, vy, local.z);
}

math::Vec3 Camera::WorldToScreenPoint(const math::Vec3& w) const {
    return ViewportToScreenPoint(WorldToViewportPoint(w));
}

// Starts on the near plane and ignores v.z. In perspective the direction is the offset from the
// camera to that start, so nearClipPlane must not be 0; orthographic rays all run along the
// camera's forward axis.
Ray Camera::ViewportPointToRay(const math::Vec3& v) const {
    const Transform& t = transform();
    math::Quat q = t.rotation();
    math::Vec3 onNear = ViewportToCamera(math::Vec3(v.x, v.y, nearClipPlane));
    math::Vec3 origin = t.position() + q * onNear;
    math::Vec3 direction = orthographic ? q * math::Vec3(0, 0, 1) : q * onNear;
    return Ray(origin, direction);
}

Ray Camera::ScreenPointToRay(const math::Vec3& s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

}  // namespace engine
