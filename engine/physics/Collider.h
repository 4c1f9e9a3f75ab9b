#pragma once
// Collider: a shape on an object. Without a body on the object or above it, it is static; with
// one, it moves with that body. Triggers report overlaps and push nothing.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/physics/PhysicMaterial.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
  public:
    ~Collider() override;
    // Registers the type with its reflected fields and methods.
    static void RegisterType();

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    // The surface; a new collider starts with the project's default material.
    PhysicMaterial material() const { return {dynamicFriction_, staticFriction_, bounciness_}; }
    void setMaterial(const PhysicMaterial& m);

    // The body this collider moves with (as of the last physics update), if any.
    Ref<Rigidbody> attachedRigidbody() const;
    // True while it takes part in the physics world (alive, enabled, object active).
    bool isLive() const { return live_; }

  protected:
    Collider();
    // The shape in the collider's own axes for the transform's scale, without the centre offset.
    // `movable`: the shape belongs to a body (triangle meshes must become hulls then).
    virtual std::unique_ptr<btCollisionShape> BuildShape(const math::Vec3& scale, bool movable) = 0;
    // The shape's offset in the object's local space (before scaling).
    virtual math::Vec3 Center() const { return math::Vec3(0.0f); }
    // Subclasses call this when a shape parameter changes.
    void ShapeChanged();
    bool SelfEnabled() const override { return enabled_; }
    void OnLiveChanged(bool live) override;

  private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class Physics;
    friend class Rigidbody;

    bool enabled_ = true;
    bool isTrigger_ = false;
    float dynamicFriction_;
    float staticFriction_;
    float bounciness_;

    // Bridge state, managed by the world.
    bool live_ = false;
    PhysicsWorld* world_ = nullptr;
    std::shared_ptr<btCollisionShape> shape_;  // shared with the body whose compound holds it
    math::Vec3 builtScale_{0.0f};
    bool builtMovable_ = false;
    bool shapeDirty_ = true;
    std::unique_ptr<btCollisionObject> object_;  // its own object when static or a trigger
    bool objectInWorld_ = false;
    Rigidbody* body_ = nullptr;  // the body it is part of, or the one a trigger follows
    bool partOfBody_ = false;
    bool warnedScene_ = false;
    int layer_ = 0;
    math::Vec3 syncedPos_{0.0f};  // own object: world pose pushed; part: pose relative to the body
    math::Quat syncedRot_{1, 0, 0, 0};
    uint32_t syncedVersion_ = 0;  // its transform's placement version when that pose was taken
};

}  // namespace engine
