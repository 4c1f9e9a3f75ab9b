/*
 * Wires physics into the engine: the frame loop steps every world in one phase and dispatches its
 * contacts in another, a runtime reset restores the physics defaults, and the component types are
 * registered.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WedgeCollider.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"

namespace engine::physics {

void InstallHooks() {
    static bool installed = false;
    // RegisterComponents and every PhysicsWorld constructor come through here; a second set of
    // hooks would step each world twice per physics phase.
    if (installed) return;
    installed = true;
    FrameLoop::AddHook(Phase::Physics, "physics", [] {
        float dt = Time::fixedDeltaTime();
        for (PhysicsWorld* w : PhysicsWorld::All()) w->Step(dt);
    });
    FrameLoop::AddHook(Phase::Contacts, "physics contacts", [] {
        // A world that has not stepped since its last dispatch returns at once.
        for (PhysicsWorld* w : PhysicsWorld::All()) w->DispatchContacts();
    });
    Runtime::AddResetHook([] { Physics::Reset(); });
}

void RegisterComponents() {
    InstallHooks();
    Collider::RegisterType();  // the colliders' base, first
    SphereCollider::RegisterType();
    BoxCollider::RegisterType();
    CapsuleCollider::RegisterType();
    WedgeCollider::RegisterType();
    MeshCollider::RegisterType();
    Rigidbody::RegisterType();
    HingeJoint::RegisterType();
}

}  // namespace engine::physics
