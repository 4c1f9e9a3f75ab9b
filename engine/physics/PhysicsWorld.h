#pragma once
// Bridge-internal: one Bullet world per scene, hung on the scene as an extension. It keeps the
// live bodies, colliders and joints of the scene's objects, folds structural changes into Bullet
// lazily (before a step or a query), steps, and turns the contact manifolds into callbacks.
// Includes Bullet: only engine/physics sources include it.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/math/Types.h"
#include "engine/physics/ContactTracker.h"

namespace engine {

class Collider;
class GameObject;
class HingeJoint;
class Rigidbody;
class Transform;

class PhysicsWorld final : public SceneExtension {
  public:
    // What a Bullet object's user pointer is (kept in its user index).
    enum ObjectKind : int { kNone = 0, kColliderObject = 1, kBodyObject = 2 };
    // Roles of a Bullet object for the pair filter (its user index 2; index 3 is its body's id).
    enum Role : int { kHasBody = 1, kTrigger = 2, kDynamic = 4 };

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    // The world of an object's scene, created on first use.
    static PhysicsWorld& Of(GameObject& g);
    // Every world of every scene (the kept scene last).
    static std::vector<PhysicsWorld*> All();

    // One physics step: structure, moved transforms, pending moves and forces, the Bullet step,
    // then bodies back to their transforms.
    void Step(float dt);
    // Contact and trigger callbacks of the last step.
    void DispatchContacts();
    // Folds pending structural changes (new or removed colliders and bodies, shapes, kinematic
    // switches, joints) and moved transforms into Bullet. Queries call it first.
    void Flush();
    void MarkDirty() { dirty_ = true; }
    // Flush plus moved transforms: what a query needs to see the scene as it is now.
    void PrepareQuery() {
        Flush();
        SyncTransforms();
    }

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddJoint(HingeJoint& j);
    void RemoveJoint(HingeJoint& j);

    btDiscreteDynamicsWorld& bt() { return *world_; }
    Scene& scene() { return scene_; }

    // The collider behind a Bullet object (and compound child index); nullptr when none is live.
    static Collider* ColliderOf(const btCollisionObject* o, int childIndex);
    static Rigidbody* BodyOf(const btCollisionObject* o);

  private:
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    void FlushStructure();
    void FlushJoined();
    // Builds (or keeps) a collider's shape for its object's scale and body; true when it was rebuilt.
    bool PrepareShape(Collider& c, Rigidbody* rb);
    void SyncTransforms();
    void SyncLayers();
    void NoteBodiesSeen();
    void SyncStatics();
    void SyncBodies(float dt);  // dt > 0: also applies each body's pending forces and moves
    void RefreshFilters();
    void AttachCollider(Collider& c);
    void RebuildBody(Rigidbody& rb, std::vector<Collider*> solids);
    void BuildJoint(HingeJoint& j);
    void DropJoint(HingeJoint& j);
    void DropJointsOf(Rigidbody& rb);
    void PushColliderPose(Collider& c);
    void ApplyPending(Rigidbody& rb, float dt);
    void WriteBack(Rigidbody& rb);
    // Puts a body's pose onto its transform, if it changed.
    void WriteTransform(Rigidbody& rb, const math::Vec3& p, const math::Quat& q);
    Rigidbody* FindBody(Collider& c) const;
    void AddObject(btCollisionObject& o, int layer);
    static void Mark(btCollisionObject& o, Rigidbody* body, bool trigger, bool dynamic);
    void SetFilter(btCollisionObject& o, int layer);

    Scene& scene_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    PairFilter filter_;
    ContactTracker contacts_;

    // What the per-step pass compares for a collider with its own Bullet object: kept together
    // so that the pass streams through memory instead of visiting every component. A collider
    // whose transform's placement version is the one it was pushed with has not moved; while no
    // watched transform changed at all (Transform::watchedChanges), none is compared.
    struct Watch {
        Collider* collider;
        GameObject* object;
        Transform* transform;
        int layer;
        uint32_t version;
    };
    void RebuildWatches();
    void AddWatch(Collider& c);
    void Unwatch(Collider& c);
    void ClearWatches();

    std::vector<Collider*> colliders_;  // live colliders, in the order they joined
    // Joined since the last update and not yet in Bullet: a static or trigger collider joins on its
    // own, without the full structural pass (a pickup or vanishing platform switched on).
    std::vector<Collider*> joined_;
    std::vector<Watch> watches_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Rigidbody*> dynamic_;  // the dynamic ones in Bullet, for the pass after the step
    std::vector<HingeJoint*> joints_;
    bool dirty_ = false;
    // The transform watch channels: colliders with their own Bullet object, and bodies. Each keeps
    // the channel's count as of its last full comparison.
    static constexpr int kColliderChannel = 0, kBodyChannel = 1;
    uint64_t seenChanges_ = ~uint64_t{0};
    uint64_t bodiesSeen_ = ~uint64_t{0};
    uint64_t layersSeen_ = ~uint64_t{0};  // LayerField::changes() at the last look at layers
    // A body's write carried another body along (one below it): look at every body next time.
    bool bodiesFollowed_ = false;
    uint64_t matrixVersion_ = 0;
    btVector3 gravity_{0, 0, 0};
    bool stepped_ = false;
    int bodyIds_ = 0;
};

}  // namespace engine
