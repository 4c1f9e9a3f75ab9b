/*
 * Keeps a collider's settings and tells its physics world when they change. Going live adds it to
 * the world and going dark or being destroyed removes it; in between, setters only set flags and
 * mark the world dirty, leaving the rebuild to it. Without a world, changes simply wait in the
 * fields.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::RegisterType() {
    // The switch and the trigger flag act through their setters; the material's numbers are
    // taken into the Bullet object at its next rebuild.
    Registry::Register<Collider>("Collider")
        .Property("enabled", &Collider::enabled, &Collider::setEnabled)
        .Property("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger)
        .Field("dynamicFriction", &Collider::dynamicFriction_)
        .Field("staticFriction", &Collider::staticFriction_)
        .Field("bounciness", &Collider::bounciness_)
        .OnWrite(&Collider::ShapeChanged);
}

// Copies the default material's numbers, so later changes to the default don't reach this
// collider.
Collider::Collider()
    : dynamicFriction_(Physics::defaultMaterial().dynamicFriction),
      staticFriction_(Physics::defaultMaterial().staticFriction),
      bounciness_(Physics::defaultMaterial().bounciness) {}

Collider::~Collider() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::OnLiveChanged(bool live) {
    live_ = live;
    if (live)
        PhysicsWorld::Of(gameObject()).AddCollider(*this);
    else if (world_)
        world_->RemoveCollider(*this);
}

void Collider::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    RefreshLive();
}

// Leaves shapeDirty_ alone, since the geometry is the same; only the world is marked.
void Collider::setIsTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    if (world_) world_->MarkDirty();
}

void Collider::setMaterial(const PhysicMaterial& m) {
    dynamicFriction_ = m.dynamicFriction;
    staticFriction_ = m.staticFriction;
    bounciness_ = m.bounciness;
    ShapeChanged();  // its Bullet object takes the new surface when it is rebuilt
}

// Walks from its own object up through the parents at call time, so the nearest body wins. A body
// that has no world is passed over and the search goes on.
Ref<Rigidbody> Collider::attachedRigidbody() const {
    for (GameObject* g = &gameObject(); g; g = g->parentObject())
        for (const auto& comp : g->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->world_) return Ref<Rigidbody>(rb);
    return {};
}

void Collider::ShapeChanged() {
    shapeDirty_ = true;
    if (world_) world_->MarkDirty();
}

}  // namespace engine
