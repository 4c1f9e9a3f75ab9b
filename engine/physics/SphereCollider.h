#pragma once
#include "engine/physics/CenteredCollider.h"

namespace engine {

// A sphere; a non-uniform scale takes its largest axis.
class SphereCollider final : public CenteredCollider {
  public:
    float radius() const { return radius_; }
    void setRadius(float r);

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const math::Vec3& scale, bool movable) override;

  private:
    friend class PhysicsRegistration;
    float radius_ = 0.5f;
};

}  // namespace engine
