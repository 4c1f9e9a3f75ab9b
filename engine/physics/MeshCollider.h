#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/PrimitiveMesh.h"
#include "engine/physics/Collider.h"

class btTriangleMesh;

namespace engine {

// A collider from a mesh: a convex hull of its vertices, or (static colliders only) the triangle
// mesh itself. A non-convex mesh collider on a body is taken as its hull. The mesh is a built-in
// primitive by name ("Box", "Wedge", ...) or raw geometry.
class MeshCollider final : public Collider {
  public:
    MeshCollider();
    ~MeshCollider() override;
    // Registers the type with its reflected fields and methods.
    static void RegisterType();

    bool convex() const { return convex_; }
    void setConvex(bool on);
    // The primitive's name, empty for raw geometry (or no mesh).
    const std::string& mesh() const { return mesh_; }
    void setPrimitive(math::PrimitiveKind kind);
    // Raw geometry: positions and triangle indices in threes. Throws std::invalid_argument for an
    // index list that is not whole triangles or points past the positions.
    void setMesh(std::vector<math::Vec3> positions, std::vector<uint32_t> indices);

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const math::Vec3& scale, bool movable) override;

  private:
    bool convex_ = false;
    std::string mesh_;
    std::vector<math::Vec3> positions_;
    std::vector<uint32_t> indices_;
    std::unique_ptr<btTriangleMesh> triangles_;  // kept alive for the triangle mesh shape
    std::unique_ptr<btTriangleMesh> retired_;
    bool warnedHull_ = false;
    bool warnedName_ = false;
};

}  // namespace engine
