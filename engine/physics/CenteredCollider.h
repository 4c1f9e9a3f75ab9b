#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A primitive collider placed at `center` in its object's axes (sphere, box, capsule, wedge).
class CenteredCollider : public Collider {
  public:
    const math::Vec3& center() const { return center_; }
    void setCenter(const math::Vec3& c);

  protected:
    math::Vec3 Center() const override { return center_; }

  private:
    math::Vec3 center_{0.0f};
};

}  // namespace engine
