#pragma once
// Skybox: a camera's own sky. On a camera's object and enabled, it replaces the scene's sky
// (RenderSettings) for that camera; see Camera::sky().
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace engine {

class Skybox final : public Behaviour {
  public:
    Skybox() = default;
    // Registers the type with its reflected fields.
    static void RegisterType();

    const std::shared_ptr<const Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<const Material> m) { material_ = std::move(m); }
    // By asset path ("" for none); an unknown path throws std::logic_error.
    std::string materialName() const;
    void setMaterialName(const std::string& path);

  private:
    std::shared_ptr<const Material> material_;
};

}  // namespace engine
