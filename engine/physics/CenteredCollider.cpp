/*
 * Stores the offset and marks the shape changed, even for equal values.
 */
#include "engine/physics/CenteredCollider.h"

namespace engine {

void CenteredCollider::setCenter(const math::Vec3& c) {
    center_ = c;
    ShapeChanged();
}

}  // namespace engine
