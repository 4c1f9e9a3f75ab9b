#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere; a non-uniform scale takes its largest axis.
class SphereCollider final : public Collider {
  public:
    float radius() const { return radius_; }
    void setRadius(float r);
    const math::Vec3& center() const { return center_; }
    void setCenter(const math::Vec3& c);

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const math::Vec3& scale, bool movable) override;
    math::Vec3 Center() const override { return center_; }

  private:
    friend class PhysicsRegistration;
    float radius_ = 0.5f;
    math::Vec3 center_{0.0f};
};

}  // namespace engine
