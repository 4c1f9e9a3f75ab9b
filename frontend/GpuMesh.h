#pragma once
// GpuMesh: a mesh's vertices (position, normal, uv) and triangles in GL buffers, drawn with
// one call. MeshCache keeps one per primitive kind, built on first use.
#include <epoxy/gl.h>

#include <array>
#include <memory>

#include "engine/math/PrimitiveMesh.h"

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
    const GpuMesh& Primitive(engine::math::PrimitiveKind kind);

  private:
    std::array<std::unique_ptr<GpuMesh>, 6> primitives_;
};

}  // namespace frontend
