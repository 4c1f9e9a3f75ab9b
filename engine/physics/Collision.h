#pragma once
// Collision: what a behaviour is told about a contact with another collider. Seen from the
// receiver: `collider` and the rest describe the other party; normals point from the other
// party toward the receiver; relativeVelocity is the other's velocity minus the receiver's, both
// as they were before the step.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace engine {

class Collider;
class Rigidbody;

struct ContactPoint {
    math::Vec3 point{0.0f};
    math::Vec3 normal{0.0f};
    float separation = 0.0f;  // negative when the shapes overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

class Collision {
  public:
    Ref<Collider> collider;      // the other collider
    Ref<Rigidbody> rigidbody;    // its body, if any
    Ref<GameObject> gameObject;  // its body's object, else its own
    Ref<Transform> transform;    // its body's transform, else its own
    std::vector<ContactPoint> contacts;
    math::Vec3 relativeVelocity{0.0f};
    math::Vec3 impulse{0.0f};  // total impulse of the step on the receiver

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // Throws std::out_of_range for an index past the contacts.
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace engine
