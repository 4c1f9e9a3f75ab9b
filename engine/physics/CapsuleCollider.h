#pragma once
#include "engine/physics/CenteredCollider.h"

namespace engine {

// A capsule: `height` is the full length tip to tip along `direction` (0 = X, 1 = Y, 2 = Z); it
// is never shorter than its diameter.
class CapsuleCollider final : public CenteredCollider {
  public:
    // Registers the type with its reflected fields and methods.
    static void RegisterType();
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int axis);  // throws std::out_of_range outside 0..2

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const math::Vec3& scale, bool movable) override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
