#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A ramp filling the box of `size`: the bottom is flat, the back (-Z) face is full height and
// the slope falls from its top edge to the bottom front (+Z) edge (the primitive wedge's shape).
class WedgeCollider final : public Collider {
  public:
    const math::Vec3& size() const { return size_; }
    void setSize(const math::Vec3& s);
    const math::Vec3& center() const { return center_; }
    void setCenter(const math::Vec3& c);

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const math::Vec3& scale, bool movable) override;
    math::Vec3 Center() const override { return center_; }

  private:
    friend class PhysicsRegistration;
    math::Vec3 size_{1.0f};
    math::Vec3 center_{0.0f};
};

}  // namespace engine
