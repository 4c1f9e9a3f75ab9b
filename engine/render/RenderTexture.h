#pragma once
// RenderTexture: a texture that cameras draw into (see-through portals, 3D models shown in the
// UI), made at run time:
//   auto rt = std::make_shared<RenderTexture>(Screen::width(), Screen::height(), 32);
//   camera.setTargetTexture(rt);
//   renderer.material().SetTexture("_MainTex", rt);
// Each gets a unique name ("RenderTexture 1", ...) by which UI images and the renderer find it
// while it lives. `Release` frees what the renderer holds for it; a released texture that a
// camera still draws into is created again by the renderer.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

enum class RenderTextureFormat { ARGB32, Depth, ARGBHalf, RGB565 };

class RenderTexture final : public Texture, public std::enable_shared_from_this<RenderTexture> {
  public:
    // `depth`: bits of the depth buffer (0, 16, 24 or 32; other values are taken to the next one up).
    RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;

    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }

    // Created on first use by a camera; Create makes it at once. Both return whether it exists.
    bool Create();
    bool IsCreated() const { return created_; }
    void Release();

    // A live render texture by name (null when none has that name).
    static std::shared_ptr<RenderTexture> Find(const std::string& name);
    // Every live render texture, oldest first.
    static std::vector<std::shared_ptr<RenderTexture>> All();
    // Names start again from 1 once no render texture is left (runtime reset).
    static void ResetNames();

  private:
    int depth_;
    RenderTextureFormat format_;
    bool created_ = false;
};

}  // namespace engine
