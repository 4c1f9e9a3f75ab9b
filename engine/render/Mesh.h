#pragma once
// Mesh: geometry a MeshFilter hands to its renderer: one of the built-in primitives ("Box",
// "Sphere", "Cylinder", "Capsule", "Plane", "Wedge"), or a mesh asset loaded by path from
// content/<path>.mesh.json:
//   {"positions": [[x, y, z], ...], "indices": [0, 1, 2, ...],
//    "normals": [[x, y, z], ...], "uvs": [[u, v], ...]}
// with whole triangles of indices into the positions, outward by the right-hand rule; normals
// and UVs are optional (one per position when given).
#include <memory>
#include <string>

#include "engine/math/PrimitiveMesh.h"

namespace engine {

class Mesh {
  public:
    Mesh(std::string name, math::MeshData data) : name_(std::move(name)), data_(std::move(data)) {}

    // The primitive's name, or the asset's resource path.
    const std::string& name() const { return name_; }
    const math::MeshData& data() const { return data_; }
    // Bounds in the mesh's own space (zero for an empty mesh).
    math::Vec3 boundsMin() const;
    math::Vec3 boundsMax() const;

    // The shared mesh of a primitive kind.
    static std::shared_ptr<const Mesh> Primitive(math::PrimitiveKind kind);
    // A primitive by its name, else the mesh asset at that path; null when neither exists. A
    // malformed mesh file throws TemplateError.
    static std::shared_ptr<const Mesh> Find(const std::string& nameOrPath);

    // Reads a mesh file; throws TemplateError naming the file and the member at fault.
    static std::shared_ptr<const Mesh> Parse(const std::string& path, const std::string& file,
                                             const std::string& content);

  private:
    std::string name_;
    math::MeshData data_;
};

}  // namespace engine
