#pragma once
// GpuMesh: a mesh's vertices (position, normal, uv) and triangles in GL buffers, drawn with
// one call. MeshCache keeps one per engine mesh (primitives and assets alike), built on first
// use and dropped once the engine lets go of the mesh.
#include <epoxy/gl.h>

#include <map>
#include <memory>

#include "engine/math/PrimitiveMesh.h"

namespace engine {
class Mesh;
}

namespace frontend {

class GpuMesh {
  public:
    explicit GpuMesh(const engine::math::MeshData& mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Draw() const;

  private:
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizei indexCount_ = 0;
};

class MeshCache {
  public:
    const GpuMesh& Of(const std::shared_ptr<const engine::Mesh>& mesh);
    // Frees the buffers of meshes nothing in the engine holds any more.
    void DropUnused();

  private:
    struct Entry {
        std::weak_ptr<const engine::Mesh> mesh;
        std::unique_ptr<GpuMesh> gpu;
    };
    std::map<const engine::Mesh*, Entry> meshes_;
};

}  // namespace frontend
