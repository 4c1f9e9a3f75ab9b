/*
 * Keeps a list of the render textures that exist, so they can be found by name or listed. The
 * constructor adds each texture and the destructor removes it; the list holds plain pointers and
 * keeps nothing alive.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

namespace {

struct Live {
    std::vector<RenderTexture*> textures;  // in creation order
    int next = 1;
};
Live& L() {
    static Live l;
    return l;
}

// Rounds up to a supported size: 0 or less gives 0, 1 gives 16, 17 gives 24, and anything above 24
// gives 32, even 64.
int DepthBits(int depth) {
    if (depth <= 0) return 0;
    if (depth <= 16) return 16;
    if (depth <= 24) return 24;
    return 32;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture("RenderTexture " + std::to_string(L().next++), std::max(width, 1), std::max(height, 1)),
      depth_(DepthBits(depth)),
      format_(format) {
    L().textures.push_back(this);
}

RenderTexture::~RenderTexture() {
    auto& list = L().textures;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool RenderTexture::Create() {
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    created_ = false;
}

std::shared_ptr<RenderTexture> RenderTexture::Find(const std::string& name) {
    // The list's raw pointer becomes an owning one through lock(), which yields null for a texture
    // that no shared_ptr owns.
    for (RenderTexture* t : L().textures)
        if (t->name() == name) return t->weak_from_this().lock();
    return nullptr;
}

std::vector<std::shared_ptr<RenderTexture>> RenderTexture::All() {
    std::vector<std::shared_ptr<RenderTexture>> out;
    for (RenderTexture* t : L().textures)
        if (auto s = t->weak_from_this().lock()) out.push_back(std::move(s));
    return out;
}

void RenderTexture::ResetNames() {
    // Only when none is left, so two live textures never share a name.
    if (L().textures.empty()) L().next = 1;
}

}  // namespace engine
