/*
 * Turns a radius, a tip-to-tip height and an axis into one of Bullet's three capsule shapes. The
 * setters store a valid value and mark the shape as changed; BuildShape later reads all three
 * together with the scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Registry.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

void CapsuleCollider::RegisterType() {
    Registry::Register<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
        .Property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
        .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection)
        .Property("center", &CenteredCollider::center, &CenteredCollider::setCenter);
}

void CapsuleCollider::setRadius(float r) {
    radius_ = std::max(r, 0.0f);
    ShapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = std::max(h, 0.0f);
    ShapeChanged();
}

// Throws before storing, so a bad axis leaves the old one in place and BuildShape can index the
// scale with it.
void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2)
        throw std::out_of_range("capsule direction " + std::to_string(axis) + " is not 0, 1 or 2");
    direction_ = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const math::Vec3& scale, bool) {
    math::Vec3 s = physics_detail::AbsScale(scale);
    float along = s[direction_];
    float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    float r = radius_ * across;
    // Bullet takes the length between the cap centres, so both caps come off the height. Scale
    // (1,2,3) on axis 1 with radius 0.5 and height 2 gives r = 1.5 and 4 - 3 = 1; a negative
    // result becomes a sphere.
    float straight = std::max(height_ * along - 2.0f * r, 0.0f);
    switch (direction_) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, straight);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, straight);
        default:
            return std::make_unique<btCapsuleShape>(r, straight);
    }
}

}  // namespace engine
