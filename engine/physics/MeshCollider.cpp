/*
 * Turns a named primitive or raw triangles into a Bullet shape. The two sources exclude each
 * other: setting one clears the other, and a name left in mesh_ wins over the raw arrays when the
 * shape is built. Setters store their data and call ShapeChanged; BuildShape then picks an empty
 * shape, a convex hull or a triangle mesh from what is stored, the scale and whether the collider
 * can move.
 */
#include "engine/physics/MeshCollider.h"

#include <stdexcept>
#include <string>

#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

void MeshCollider::RegisterType() {
    // A mesh named through the registry replaces the shape at the next rebuild.
    Registry::Register<MeshCollider>("MeshCollider")
        .Base<Collider>()
        .Property("convex", &MeshCollider::convex, &MeshCollider::setConvex)
        .Asset("mesh", &MeshCollider::mesh_, "Mesh")
        .OnWrite(&MeshCollider::ShapeChanged);
}

MeshCollider::MeshCollider() = default;
// Defined here because the header only forward-declares btTriangleMesh, and unique_ptr needs the
// full type to delete it.
MeshCollider::~MeshCollider() = default;

void MeshCollider::setConvex(bool on) {
    convex_ = on;
    ShapeChanged();
}

void MeshCollider::setPrimitive(math::PrimitiveKind kind) {
    mesh_ = math::PrimitiveMesh::Name(kind);
    positions_.clear();
    indices_.clear();
    ShapeChanged();
}

void MeshCollider::setMesh(std::vector<math::Vec3> positions, std::vector<uint32_t> indices) {
    // Both checks come before any member is touched, so a throw leaves the old mesh in use. With 4
    // positions the highest index accepted is 3.
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("mesh collider: " + std::to_string(indices.size()) +
                                    " indices are not whole triangles");
    for (uint32_t i : indices)
        if (i >= positions.size())
            throw std::invalid_argument("mesh collider: index " + std::to_string(i) + " is past the " +
                                        std::to_string(positions.size()) + " positions");
    positions_ = std::move(positions);
    indices_ = std::move(indices);
    mesh_.clear();
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const math::Vec3& scale, bool movable) {
    // The shape being replaced may still point at the previous triangles until it is swapped out.
    retired_ = std::move(triangles_);
    const std::vector<math::Vec3>* positions = &positions_;
    const std::vector<uint32_t>* indices = &indices_;
    const std::vector<math::Vec3>* hullPoints = &positions_;
    // A name that is not a primitive yields an empty shape, and the error is logged once per
    // collider rather than on every rebuild.
    if (!mesh_.empty()) {
        math::PrimitiveKind kind;
        if (!math::PrimitiveMesh::FromName(mesh_.c_str(), kind)) {
            if (!warnedName_) log::Error("{}: no mesh named '{}'", DebugName(), mesh_);
            warnedName_ = true;
            return std::make_unique<btEmptyShape>();
        }
        const math::MeshData& data = math::PrimitiveMesh::Get(kind);
        positions = &data.positions;
        indices = &data.indices;
        hullPoints = &math::PrimitiveMesh::ConvexHullPoints(kind);
    }
    if (positions->empty()) return std::make_unique<btEmptyShape>();

    // Points without triangles also end up here, since a hull needs no indices.
    if (convex_ || movable || indices->empty()) {
        if (!convex_ && movable && !warnedHull_) {
            warnedHull_ = true;
            log::Warn("{}: a non-convex mesh collider on a body is taken as its convex hull", DebugName());
        }
        // Duplicates are compared exactly and after scaling, so points that a flattening scale
        // brings together merge too: with scale (1, 0, 1), (1, 1, 1) and (1, -1, 1) both become
        // (1, 0, 1). The search is quadratic in the number of points.
        std::vector<math::Vec3> points;
        for (const auto& p : *hullPoints) {
            math::Vec3 q = p * scale;
            bool seen = false;
            for (const auto& r : points)
                if (r == q) {
                    seen = true;
                    break;
                }
            if (!seen) points.push_back(q);
        }
        return physics_detail::MakeHull(points);
    }
    // The scale is baked into the vertices, so a new scale needs a new build. The shape keeps a
    // bare pointer to this mesh, which is why triangles_ owns it.
    triangles_ = std::make_unique<btTriangleMesh>();
    const auto& pos = *positions;
    const auto& idx = *indices;
    for (size_t i = 0; i + 2 < idx.size(); i += 3)
        triangles_->addTriangle(physics_detail::ToBt(pos[idx[i]] * scale),
                                physics_detail::ToBt(pos[idx[i + 1]] * scale),
                                physics_detail::ToBt(pos[idx[i + 2]] * scale));
    return std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
}

}  // namespace engine
