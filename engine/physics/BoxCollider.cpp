#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

void BoxCollider::RegisterType() {
    Registry::Register<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Property("size", &BoxCollider::size, &BoxCollider::setSize)
        .Property("center", &CenteredCollider::center, &CenteredCollider::setCenter);
}

namespace {
constexpr float kBoxMargin = 0.001f;
}

void BoxCollider::setSize(const math::Vec3& s) {
    size_ = glm::max(s, math::Vec3(0.0f));
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const math::Vec3& scale, bool) {
    math::Vec3 half = 0.5f * size_ * physics_detail::AbsScale(scale);
    auto box = std::make_unique<btBoxShape>(physics_detail::ToBt(half));
    // Bullet rounds a box's edges by its margin; a thin margin keeps flush tiles flush, so a ball
    // rolls across their seams without dipping into the gap between two rounded edges.
    box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

}  // namespace engine
