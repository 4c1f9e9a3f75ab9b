/*
 * Lets a camera's own sky material be read and set by asset path, for reflection as well as code.
 */
#include "engine/render/Skybox.h"

#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/core/Registry.h"

namespace engine {

void Skybox::RegisterType() {
    Registry::Register<Skybox>("Skybox").Asset("material", &Skybox::materialName, &Skybox::setMaterialName,
                                               "Material");
}

std::string Skybox::materialName() const {
    if (!material_) return "";
    // A material without an asset path is reported by its name instead.
    return material_->assetPath().empty() ? material_->name() : material_->assetPath();
}

void Skybox::setMaterialName(const std::string& path) {
    if (path.empty()) {
        material_.reset();
        return;
    }
    auto m = Resources::Load<Material>(path);
    // Thrown before material_ is assigned, so an unknown path leaves the former sky in place.
    if (!m) throw std::logic_error("no material '" + path + "'");
    material_ = std::move(m);
}

}  // namespace engine
