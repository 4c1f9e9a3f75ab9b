#include "engine/render/Texture.h"

#include <map>

namespace engine {

std::shared_ptr<const Texture> Texture::Named(const std::string& name) {
    // Placeholders carry nothing but their name, so one per name is shared by every material.
    static std::map<std::string, std::weak_ptr<const Texture>> named;
    auto& slot = named[name];
    if (auto t = slot.lock()) return t;
    auto t = std::make_shared<const Texture>(name, 0, 0);
    slot = t;
    return t;
}

}  // namespace engine
