#pragma once
// MeshFilter: which mesh the renderer beside it draws: a built-in primitive by name ("Box",
// "Sphere", ...) or a mesh asset by path ("Meshes/Gate"); see Mesh.h.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
  public:
    MeshFilter() = default;
    // Registers the type with its reflected fields.
    static void RegisterType();

    // The primitive's name or the asset's path ("" for none, or a mesh made in code).
    const std::string& mesh() const { return meshName_; }
    // Throws std::logic_error when no primitive or asset has that name ("" clears the mesh).
    void setMesh(const std::string& nameOrPath);
    const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
    void setSharedMesh(std::shared_ptr<const Mesh> mesh);

  private:
    std::string meshName_;
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
