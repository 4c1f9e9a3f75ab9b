/*
 * Builds the wedge's collision shape by stretching the primitive wedge's hull points and passing
 * them to MakeHull.
 */
#include "engine/physics/WedgeCollider.h"

#include "engine/core/Registry.h"
#include "engine/math/PrimitiveMesh.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

void WedgeCollider::RegisterType() {
    Registry::Register<WedgeCollider>("WedgeCollider")
        .Base<Collider>()
        .Property("size", &WedgeCollider::size, &WedgeCollider::setSize)
        .Property("center", &CenteredCollider::center, &CenteredCollider::setCenter);
}

void WedgeCollider::setSize(const math::Vec3& s) {
    // Negative sizes become 0, which flattens the wedge on that axis; MakeHull then uses no
    // margin.
    size_ = glm::max(s, math::Vec3(0.0f));
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> WedgeCollider::BuildShape(const math::Vec3& scale, bool) {
    // Size (2, 1, 4) at scale (1, -2, 1) multiplies the points by (2, 2, 4).
    math::Vec3 k = size_ * physics_detail::AbsScale(scale);
    std::vector<math::Vec3> points;
    for (const auto& p : math::PrimitiveMesh::ConvexHullPoints(math::PrimitiveKind::Wedge))
        points.push_back(p * k);
    return physics_detail::MakeHull(points);
}

}  // namespace engine
