#pragma once
// Camera: a view of the scene, looking along its transform's forward axis (+Z) with its up axis
// up (the transform's scale plays no part). Perspective with a vertical field of view, or
// orthographic. Screen points are pixels with the origin at the bottom left and y up; viewport
// points run 0..1 over the camera's rect; the z of either is the distance along the forward axis.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/render/Material.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Camera final : public Behaviour {
  public:
    Camera();
    ~Camera() override;
    // Registers the type with its reflected fields and methods.
    static void RegisterType();

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;            // half the view's height, world units
    float depth = 0.0f;                       // drawing order: lower first
    int cullingMask = -1;                     // layers it draws, a bit each; -1 is all
    math::Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport on the screen: x, y, width, height in 0..1

    // Where it draws: a render texture, or the screen when null.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void setTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }
    // The texture's name, for the registry; naming a live render texture takes it ("" draws to
    // the screen), any other name throws std::logic_error (render textures are made in code).
    std::string targetTextureName() const;
    void setTargetTextureName(const std::string& name);
    // The sky it draws: its own enabled Skybox's material, else the scene's (RenderSettings).
    std::shared_ptr<const Material> sky() const;

    // Width over height of its pixel rect, unless set.
    float aspect() const;
    void setAspect(float aspect);
    void ResetAspect();
    float pixelWidth() const;
    float pixelHeight() const;

    // The first enabled camera (of an active object) tagged "MainCamera", in creation order.
    static Ref<Camera> main();
    // Every enabled camera of an active object, in creation order.
    static std::vector<Ref<Camera>> allCameras();

    // Rays start on the near plane.
    Ray ScreenPointToRay(const math::Vec3& screenPoint) const;
    Ray ViewportPointToRay(const math::Vec3& viewportPoint) const;
    math::Vec3 WorldToScreenPoint(const math::Vec3& worldPoint) const;
    math::Vec3 WorldToViewportPoint(const math::Vec3& worldPoint) const;
    math::Vec3 ScreenToWorldPoint(const math::Vec3& screenPoint) const;
    math::Vec3 ViewportToWorldPoint(const math::Vec3& viewportPoint) const;
    math::Vec3 ScreenToViewportPoint(const math::Vec3& screenPoint) const;
    math::Vec3 ViewportToScreenPoint(const math::Vec3& viewportPoint) const;

  protected:
    void OnLiveChanged(bool live) override;

  private:
    // The camera-space point of a viewport point at distance z along the forward axis.
    math::Vec3 ViewportToCamera(const math::Vec3& viewportPoint) const;
    std::optional<float> aspect_;
    std::shared_ptr<RenderTexture> targetTexture_;
};

}  // namespace engine
