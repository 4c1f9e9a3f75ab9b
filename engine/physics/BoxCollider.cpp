#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

void BoxCollider::setSize(const math::Vec3& s) {
    size_ = glm::max(s, math::Vec3(0.0f));
    ShapeChanged();
}

void BoxCollider::setCenter(const math::Vec3& c) {
    center_ = c;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const math::Vec3& scale, bool) {
    math::Vec3 half = 0.5f * size_ * physics_detail::AbsScale(scale);
    return std::make_unique<btBoxShape>(physics_detail::ToBt(half));
}

}  // namespace engine
