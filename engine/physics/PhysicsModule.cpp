#include "engine/physics/PhysicsModule.h"

#include "engine/core/Registry.h"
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

namespace engine {

// Friend of the physics components: registers their private members as reflected fields.
// Fields written through the registry take effect when the component joins the world.
class PhysicsRegistration {
  public:
    static void Run() {
        Registry::Enum<RigidbodyConstraints>("RigidbodyConstraints",
                                             {{"None", RigidbodyConstraints::None},
                                              {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
                                              {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
                                              {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
                                              {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
                                              {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
                                              {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
                                              {"FreezePosition", RigidbodyConstraints::FreezePosition},
                                              {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
                                              {"FreezeAll", RigidbodyConstraints::FreezeAll}});
        Registry::Register<Rigidbody>("Rigidbody")
            .Field("mass", &Rigidbody::mass_)
            .Field("drag", &Rigidbody::drag_)
            .Field("angularDrag", &Rigidbody::angularDrag_)
            .Field("useGravity", &Rigidbody::useGravity_)
            .Field("isKinematic", &Rigidbody::isKinematic_)
            .Field("constraints", &Rigidbody::constraints_)
            .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_)
            .Field("sleepThreshold", &Rigidbody::sleepThreshold_)
            .Method("WakeUp", &Rigidbody::WakeUp)
            .Method("Sleep", &Rigidbody::Sleep);

        Registry::Register<Collider>("Collider")
            .Field("enabled", &Collider::enabled_)
            .Field("isTrigger", &Collider::isTrigger_)
            .Field("dynamicFriction", &Collider::dynamicFriction_)
            .Field("staticFriction", &Collider::staticFriction_)
            .Field("bounciness", &Collider::bounciness_);
        Registry::Register<SphereCollider>("SphereCollider")
            .Base<Collider>()
            .Field("radius", &SphereCollider::radius_)
            .Field("center", &CenteredCollider::center_);
        Registry::Register<BoxCollider>("BoxCollider")
            .Base<Collider>()
            .Field("size", &BoxCollider::size_)
            .Field("center", &CenteredCollider::center_);
        Registry::Register<CapsuleCollider>("CapsuleCollider")
            .Base<Collider>()
            .Field("radius", &CapsuleCollider::radius_)
            .Field("height", &CapsuleCollider::height_)
            .Field("direction", &CapsuleCollider::direction_)
            .Field("center", &CenteredCollider::center_);
        Registry::Register<WedgeCollider>("WedgeCollider")
            .Base<Collider>()
            .Field("size", &WedgeCollider::size_)
            .Field("center", &CenteredCollider::center_);
        Registry::Register<MeshCollider>("MeshCollider")
            .Base<Collider>()
            .Field("convex", &MeshCollider::convex_)
            .Asset("mesh", &MeshCollider::mesh_, "Mesh");

        Registry::Register<HingeJoint>("HingeJoint")
            .Field("connectedBody", &HingeJoint::connectedBody_)
            .Field("anchor", &HingeJoint::anchor_)
            .Field("axis", &HingeJoint::axis_)
            .Field("enableCollision", &HingeJoint::enableCollision_)
            .Field("useLimits", &HingeJoint::useLimits_)
            .Field("limitsMin", &HingeJoint::limitMin_)
            .Field("limitsMax", &HingeJoint::limitMax_)
            .Field("limitsBounciness", &HingeJoint::limitBounciness_)
            .Field("useMotor", &HingeJoint::useMotor_)
            .Field("motorTargetVelocity", &HingeJoint::motorTargetVelocity_)
            .Field("motorForce", &HingeJoint::motorForce_)
            .Field("motorFreeSpin", &HingeJoint::motorFreeSpin_)
            .Field("useSpring", &HingeJoint::useSpring_)
            .Field("spring", &HingeJoint::spring_)
            .Field("damper", &HingeJoint::damper_)
            .Field("springTargetPosition", &HingeJoint::targetPosition_);
    }
};

namespace physics {

void InstallHooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    FrameLoop::AddHook(Phase::Physics, "physics", [] {
        float dt = Time::fixedDeltaTime();
        for (PhysicsWorld* w : PhysicsWorld::All()) w->Step(dt);
    });
    FrameLoop::AddHook(Phase::Contacts, "physics contacts", [] {
        for (PhysicsWorld* w : PhysicsWorld::All()) w->DispatchContacts();
    });
    Runtime::AddResetHook([] { Physics::Reset(); });
}

void RegisterComponents() {
    InstallHooks();
    PhysicsRegistration::Run();
}

}  // namespace physics
}  // namespace engine
