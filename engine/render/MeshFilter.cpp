/*
 * Keeps the mesh and the name it is known by in step, whichever setter is used.
 */
#include "engine/render/MeshFilter.h"

#include <stdexcept>

#include "engine/core/Registry.h"

namespace engine {

void MeshFilter::RegisterType() {
    Registry::Register<MeshFilter>("MeshFilter")
        .Asset("mesh", &MeshFilter::mesh, &MeshFilter::setMesh, "Mesh");
}

void MeshFilter::setMesh(const std::string& nameOrPath) {
    if (nameOrPath.empty()) {
        setSharedMesh(nullptr);
        return;
    }
    // The lookup comes before either member changes, so a failed name leaves the old mesh in
    // place. The name stored is the one the caller gave.
    auto m = Mesh::Find(nameOrPath);
    if (!m) throw std::logic_error("no mesh '" + nameOrPath + "' (neither a primitive nor a mesh asset)");
    mesh_ = std::move(m);
    meshName_ = nameOrPath;
}

void MeshFilter::setSharedMesh(std::shared_ptr<const Mesh> mesh) {
    meshName_ = mesh ? mesh->name() : std::string();
    mesh_ = std::move(mesh);
}

}  // namespace engine
