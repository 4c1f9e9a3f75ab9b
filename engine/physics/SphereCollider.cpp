/*
 * Provides the sphere shape for physics, rebuilt by way of ShapeChanged when the radius changes.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

void SphereCollider::RegisterType() {
    Registry::Register<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Property("radius", &SphereCollider::radius, &SphereCollider::setRadius)
        .Property("center", &CenteredCollider::center, &CenteredCollider::setCenter);
}

void SphereCollider::setRadius(float r) {
    radius_ = std::max(r, 0.0f);
    ShapeChanged();
}

// A Bullet sphere has a single radius, so the largest absolute scale applies: radius 0.5 at scale
// (1, -3, 2) gives 1.5.
std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const math::Vec3& scale, bool) {
    math::Vec3 s = physics_detail::AbsScale(scale);
    return std::make_unique<btSphereShape>(radius_ * std::max({s.x, s.y, s.z}));
}

}  // namespace engine
