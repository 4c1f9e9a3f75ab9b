#pragma once
#include "engine/physics/CenteredCollider.h"

namespace engine {

// A box of `size` (full edge lengths) in the object's axes.
class BoxCollider final : public CenteredCollider {
  public:
    // Registers the type with its reflected fields and methods.
    static void RegisterType();
    const math::Vec3& size() const { return size_; }
    void setSize(const math::Vec3& s);

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(const math::Vec3& scale, bool movable) override;

  private:
    math::Vec3 size_{1.0f};
};

}  // namespace engine
