#pragma once
#include "engine/physics/CenteredCollider.h"

namespace engine {

// A sphere; a non-uniform scale takes its largest axis.
class SphereCollider final : public CenteredCollider {
  public:
    // Registers the type with its reflected fields and methods.
    static void RegisterType();
    float radius() const { return radius_; }
    void setRadius(float r);

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const math::Vec3& scale, bool movable) override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
