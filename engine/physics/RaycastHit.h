#pragma once
// What a ray or sphere cast hit.
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    math::Vec3 point{0.0f};
    math::Vec3 normal{0.0f};
    float distance = 0.0f;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the body the collider belongs to, if any
    Ref<Transform> transform;  // the body's transform, else the collider's
};

}  // namespace engine
