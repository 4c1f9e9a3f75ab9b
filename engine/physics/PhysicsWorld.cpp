#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/InternalEdgeFilter.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {

// Two touching materials combine by averaging (Bullet multiplies by default).
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getFriction() + b->getFriction());
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getRestitution() + b->getRestitution());
}
void InstallCombiners() {
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
}

// Entries are unique. The search runs from the back: what leaves is most often what joined last
// (a pickup or a platform switched off and on again).
template <class T>
void Erase(std::vector<T*>& list, T* item) {
    auto it = std::find(list.rbegin(), list.rend(), item);
    if (it != list.rend()) list.erase(std::next(it).base());
}

constexpr float kLinearSlop = 0.001f;

// World placement and scale of an object, from its transform's cache.
void WorldPose(const GameObject& g, math::Vec3& p, math::Quat& q) {
    const Transform& t = g.transform();
    p = t.position();
    q = t.rotation();
}
math::Vec3 WorldScale(const GameObject& g) {
    return g.transform().lossyScale();
}

// Equality without branches: these compares run for every collider and body each step.
bool SameBits(const math::Vec3& a, const math::Vec3& b) {
    return (a.x == b.x) & (a.y == b.y) & (a.z == b.z);
}
bool SameBits(const math::Quat& a, const math::Quat& b) {
    return (a.x == b.x) & (a.y == b.y) & (a.z == b.z) & (a.w == b.w);
}

// The per-step passes walk a few hundred components, each reaching its object and transform
// through pointers; fetching a few entries ahead hides most of the memory latency.
template <class C>
void PrefetchAhead(const std::vector<C*>& list, size_t i) {
    if (i + 6 < list.size()) __builtin_prefetch(list[i + 6]);
    if (i + 4 < list.size()) __builtin_prefetch(&list[i + 4]->gameObject());
    if (i + 2 < list.size()) __builtin_prefetch(&list[i + 2]->gameObject().transform());
}

// The Bullet world with one addition: inner edges of flush tiles are dropped between the
// narrow phase and the solver.
class EngineDynamicsWorld final : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void solveConstraints(btContactSolverInfo& info) override {
        edges_.Run(*getDispatcher());
        btDiscreteDynamicsWorld::solveConstraints(info);
    }

  private:
    physics_detail::InternalEdgeFilter edges_;
};

int GroupOf(int layer) {
    return static_cast<int>(1u << (layer & 31));
}
int MaskOf(int layer) {
    return static_cast<int>(Physics::GetLayerCollisionMask(layer & 31));
}

}  // namespace

// ---- construction ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {
    InstallCombiners();
    physics::InstallHooks();
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<EngineDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                   config_.get());
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
    // Static objects sleep; their bounds are refreshed when they are moved.
    world_->setForceUpdateAllAabbs(false);
    // Resting contacts settle this far inside each other, so that their distance stays below 0
    // from step to step instead of flickering around it.
    world_->getSolverInfo().m_linearSlop = kLinearSlop;
    gravity_ = ToBt(Physics::gravity());
    world_->setGravity(gravity_);
    matrixVersion_ = Physics::matrixVersion();
}

PhysicsWorld::~PhysicsWorld() {
    ClearWatches();
    for (Rigidbody* rb : bodies_) rb->transform().RemoveWatcher(kBodyChannel);
    for (HingeJoint* j : joints_) {
        DropJoint(*j);
        j->world_ = nullptr;
    }
    for (Rigidbody* rb : bodies_) {
        if (rb->inWorld_) world_->removeRigidBody(rb->body_.get());
        rb->inWorld_ = false;
        rb->world_ = nullptr;
        rb->solids_.clear();
    }
    for (Collider* c : colliders_) {
        if (c->objectInWorld_) world_->removeCollisionObject(c->object_.get());
        c->objectInWorld_ = false;
        c->world_ = nullptr;
        c->body_ = nullptr;
        c->partOfBody_ = false;
    }
    world_.reset();
}

PhysicsWorld& PhysicsWorld::Of(GameObject& g) {
    Runtime& rt = Runtime::Get();
    Scene* s = g.scene();
    if (!s) s = &rt.activeScene();
    if (s == &rt.keptScene())
        log::Error("{}: objects kept across scene loads carry no colliders or bodies", g.name);
    return s->Extension<PhysicsWorld>();
}

std::vector<PhysicsWorld*> PhysicsWorld::All() {
    std::vector<PhysicsWorld*> out;
    Runtime& rt = Runtime::Get();
    for (auto& s : rt.scenes())
        if (auto* w = s->FindExtension<PhysicsWorld>()) out.push_back(w);
    if (auto* w = rt.keptScene().FindExtension<PhysicsWorld>()) out.push_back(w);
    return out;
}

// ---- lookups ---------------------------------------------------------------------------------

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    Collider* c = nullptr;
    if (o->getUserIndex() == kColliderObject) {
        c = static_cast<Collider*>(o->getUserPointer());
    } else if (o->getUserIndex() == kBodyObject) {
        auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
        const auto& s = rb->solids_;
        if (!rb->compound_)
            c = s.empty() ? nullptr : s[0];
        else if (childIndex >= 0 && childIndex < static_cast<int>(s.size()))
            c = s[static_cast<size_t>(childIndex)];
    }
    return c && c->live_ ? c : nullptr;
}

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* o) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(o->getUserPointer());
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer())->body_;
    return nullptr;
}

Rigidbody* PhysicsWorld::FindBody(Collider& c) const {
    for (GameObject* g = &c.gameObject(); g; g = g->parentObject())
        for (const auto& comp : g->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->world_ == this) return rb;
    return nullptr;
}

// Pairs the solver or the callbacks care about: never two static parties, never parts of one
// body; triggers pair with anything that has a body (kinematic included); solid parties pair
// when one of them is dynamic. The layer matrix rides on the proxies' groups and masks.
bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    // The parties' roles ride on their Bullet objects (see Mark), so that this test, run for every
    // overlapping pair of moving objects every step, reads nothing else.
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    int fa = a->getUserIndex2(), fb = b->getUserIndex2();
    if (fa < 0 || fb < 0) return true;  // not ours (a query's probe)
    if ((fa & kHasBody) && a->getUserIndex3() == b->getUserIndex3() && (fb & kHasBody)) return false;
    if (!(fa & kHasBody) && !(fb & kHasBody)) return false;
    if ((fa | fb) & kTrigger) return true;
    return ((fa | fb) & kDynamic) != 0;
}

void PhysicsWorld::Mark(btCollisionObject& o, Rigidbody* body, bool trigger, bool dynamic) {
    o.setUserIndex2((body ? kHasBody : 0) | (trigger ? kTrigger : 0) | (dynamic ? kDynamic : 0));
    o.setUserIndex3(body ? body->bodyId_ : -1);
}

// ---- membership ------------------------------------------------------------------------------

// A collider switched on or off changes only itself in Bullet: a static or trigger collider joins
// or leaves on its own; a part of a body reshapes that body through the structural pass.
void PhysicsWorld::AddCollider(Collider& c) {
    colliders_.push_back(&c);
    joined_.push_back(&c);
    c.world_ = this;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.objectInWorld_) {
        world_->removeCollisionObject(c.object_.get());
        c.objectInWorld_ = false;
        Unwatch(c);
    }
    if (c.partOfBody_ && c.body_) {
        for (auto& s : c.body_->solids_)
            if (s == &c) s = nullptr;
        dirty_ = true;  // the body is reshaped at the next update
    }
    c.body_ = nullptr;
    c.partOfBody_ = false;
    c.world_ = nullptr;
    Erase(colliders_, &c);
    Erase(joined_, &c);
}

void PhysicsWorld::AddWatch(Collider& c) {
    Transform& t = c.transform();
    t.AddWatcher(kColliderChannel);
    watches_.push_back({&c, &c.gameObject(), &t, c.layer_, c.syncedVersion_});
}

void PhysicsWorld::Unwatch(Collider& c) {
    auto it =
        std::find_if(watches_.rbegin(), watches_.rend(), [&](const Watch& w) { return w.collider == &c; });
    if (it == watches_.rend()) return;
    it->transform->RemoveWatcher(kColliderChannel);
    watches_.erase(std::next(it).base());
}

void PhysicsWorld::ClearWatches() {
    for (Watch& w : watches_) w.transform->RemoveWatcher(kColliderChannel);
    watches_.clear();
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    bodies_.push_back(&rb);
    rb.transform().AddWatcher(kBodyChannel);
    rb.world_ = this;
    rb.bodyId_ = ++bodyIds_;  // a trigger riding on the body carries it too, so the two never pair
    dirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    DropJointsOf(rb);
    if (rb.inWorld_) {
        world_->removeRigidBody(rb.body_.get());
        rb.inWorld_ = false;
    }
    for (Collider* c : colliders_) {
        if (c->body_ != &rb) continue;
        if (c->objectInWorld_) {
            world_->removeCollisionObject(c->object_.get());
            c->objectInWorld_ = false;
        }
        c->body_ = nullptr;
        c->partOfBody_ = false;
    }
    if (rb.body_) {
        if (!rb.empty_) rb.empty_ = std::make_unique<btEmptyShape>();
        rb.body_->setCollisionShape(rb.empty_.get());
    }
    rb.compound_.reset();
    rb.solids_.clear();
    rb.held_.clear();
    rb.world_ = nullptr;
    Erase(bodies_, &rb);
    Erase(dynamic_, &rb);
    rb.transform().RemoveWatcher(kBodyChannel);
    ClearWatches();  // rebuilt by the structural pass
    dirty_ = true;
}

void PhysicsWorld::AddJoint(HingeJoint& j) {
    joints_.push_back(&j);
    j.world_ = this;
    j.dirty_ = true;
    dirty_ = true;
}

void PhysicsWorld::RemoveJoint(HingeJoint& j) {
    DropJoint(j);
    Erase(joints_, &j);
    j.world_ = nullptr;
}

void PhysicsWorld::DropJoint(HingeJoint& j) {
    if (j.constraint_) {
        world_->removeConstraint(j.constraint_.get());
        j.constraint_.reset();
    }
    j.bodyA_ = j.bodyB_ = nullptr;
    j.dirty_ = true;
}

void PhysicsWorld::DropJointsOf(Rigidbody& rb) {
    for (HingeJoint* j : joints_)
        if (j->bodyA_ == &rb || j->bodyB_ == &rb) {
            DropJoint(*j);
            dirty_ = true;
        }
}

// ---- structure -------------------------------------------------------------------------------

void PhysicsWorld::Flush() {
    if (Physics::matrixVersion() != matrixVersion_) RefreshFilters();
    if (!joined_.empty() && !dirty_) FlushJoined();
    if (dirty_) FlushStructure();
}

// Colliders that joined since the last update, each on its own; one that is a solid part of a body
// leaves the rest to the structural pass, which reshapes the body.
void PhysicsWorld::FlushJoined() {
    std::vector<Collider*> list;
    list.swap(joined_);
    for (size_t i = 0; i < list.size(); ++i) {
        Collider& c = *list[i];
        Rigidbody* rb = FindBody(c);
        if (rb && !c.isTrigger_) {
            dirty_ = true;
            return;
        }
        PrepareShape(c, rb);
        c.body_ = rb;
        c.partOfBody_ = false;
        AttachCollider(c);
        AddWatch(c);
    }
}

bool PhysicsWorld::PrepareShape(Collider& c, Rigidbody* rb) {
    if (c.gameObject().scene() != &scene_ && !c.warnedScene_) {
        // Moved to another scene (kept across loads, say) after joining this one's world.
        c.warnedScene_ = true;
        log::Error("{}: a collider moved out of its scene stays in that scene's physics", c.DebugName());
    }
    math::Vec3 scale = WorldScale(c.gameObject());
    bool movable = rb != nullptr;
    if (!c.shapeDirty_ && c.shape_ && scale == c.builtScale_ && movable == c.builtMovable_) return false;
    c.shape_ = std::shared_ptr<btCollisionShape>(c.BuildShape(scale, movable));
    c.builtScale_ = scale;
    c.builtMovable_ = movable;
    c.shapeDirty_ = false;
    return true;
}

void PhysicsWorld::SetFilter(btCollisionObject& o, int layer) {
    if (btBroadphaseProxy* p = o.getBroadphaseHandle()) {
        p->m_collisionFilterGroup = GroupOf(layer);
        p->m_collisionFilterMask = MaskOf(layer);
    }
}

void PhysicsWorld::AddObject(btCollisionObject& o, int layer) {
    if (auto* body = btRigidBody::upcast(&o))
        world_->addRigidBody(body, GroupOf(layer), MaskOf(layer));
    else
        world_->addCollisionObject(&o, GroupOf(layer), MaskOf(layer));
}

void PhysicsWorld::RefreshFilters() {
    matrixVersion_ = Physics::matrixVersion();
    for (Collider* c : colliders_)
        if (c->objectInWorld_) {
            SetFilter(*c->object_, c->layer_);
            world_->refreshBroadphaseProxy(c->object_.get());
        }
    for (Rigidbody* rb : bodies_)
        if (rb->inWorld_) {
            SetFilter(*rb->body_, rb->layer_);
            world_->refreshBroadphaseProxy(rb->body_.get());
        }
}

void PhysicsWorld::FlushStructure() {
    dirty_ = false;
    joined_.clear();
    std::unordered_map<Rigidbody*, std::vector<Collider*>> gathered;
    std::unordered_set<Rigidbody*> reshaped;
    std::vector<Collider*> list = colliders_;
    for (Collider* c : list) {
        Rigidbody* rb = FindBody(*c);
        bool part = rb && !c->isTrigger_;
        Rigidbody* before = c->partOfBody_ ? c->body_ : nullptr;
        if (PrepareShape(*c, rb)) {
            if (before) reshaped.insert(before);
            if (part) reshaped.insert(rb);
        }
        if (part) {
            if (c->objectInWorld_) {
                world_->removeCollisionObject(c->object_.get());
                c->objectInWorld_ = false;
            }
            c->body_ = rb;
            c->partOfBody_ = true;
            gathered[rb].push_back(c);
        } else {
            c->body_ = rb;
            c->partOfBody_ = false;
            AttachCollider(*c);
        }
    }
    std::vector<Rigidbody*> bodies = bodies_;
    for (Rigidbody* rb : bodies) {
        std::vector<Collider*>& solids = gathered[rb];
        bool need = !rb->inWorld_ || solids != rb->solids_ || reshaped.count(rb) ||
                    rb->isKinematic_ != rb->kinematicInWorld_;
        if (need) RebuildBody(*rb, solids);
    }
    dynamic_.clear();
    for (Rigidbody* rb : bodies_)
        if (rb->inWorld_ && !rb->kinematicInWorld_) dynamic_.push_back(rb);
    for (HingeJoint* j : joints_)
        if (j->dirty_ || !j->constraint_) BuildJoint(*j);
    RebuildWatches();
}

void PhysicsWorld::RebuildWatches() {
    ClearWatches();
    for (Collider* c : colliders_)
        if (c->objectInWorld_) AddWatch(*c);
}

void PhysicsWorld::AttachCollider(Collider& c) {
    if (!c.object_) {
        c.object_ = std::make_unique<btCollisionObject>();
        c.object_->setUserPointer(&c);
        c.object_->setUserIndex(kColliderObject);
    }
    btCollisionObject& o = *c.object_;
    int flags = (c.body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT) |
                (c.isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
    int layer = c.gameObject().layer;
    bool changed =
        o.getCollisionShape() != c.shape_.get() || o.getCollisionFlags() != flags || layer != c.layer_;
    if (c.objectInWorld_ && changed) {
        world_->removeCollisionObject(&o);
        c.objectInWorld_ = false;
    }
    // Already in Bullet as it is, where its transform is: nothing to tell Bullet.
    bool current = c.objectInWorld_ && c.syncedVersion_ == c.transform().placementVersion();
    o.setCollisionShape(c.shape_.get());
    o.setCollisionFlags(flags);
    Mark(o, c.body_, c.isTrigger_, false);
    const PhysicMaterial& m = c.material();
    o.setFriction(m.dynamicFriction);
    o.setRestitution(m.bounciness);
    // A trigger riding on a body is moved by us every step and must stay awake to be tested.
    o.forceActivationState(c.body_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c.layer_ = layer;
    if (!current) PushColliderPose(c);
    if (!c.objectInWorld_) {
        AddObject(o, layer);
        c.objectInWorld_ = true;
    }
}

void PhysicsWorld::PushColliderPose(Collider& c) {
    math::Vec3 p;
    math::Quat q;
    WorldPose(c.gameObject(), p, q);
    c.syncedPos_ = p;
    c.syncedRot_ = q;
    c.syncedVersion_ = c.transform().placementVersion();
    btTransform T = ToBt(p + q * (c.builtScale_ * c.Center()), q);
    c.object_->setWorldTransform(T);
    c.object_->setInterpolationWorldTransform(T);
    if (c.objectInWorld_) world_->updateSingleAabb(c.object_.get());
}

namespace {
// Pose of a part relative to its body's (unscaled) frame, centre offset excluded.
void RelativePose(const Transform& body, const Transform& part, math::Vec3& pos, math::Quat& rot) {
    math::Quat inv = glm::inverse(body.rotation());
    pos = inv * (part.position() - body.position());
    rot = inv * part.rotation();
}
btTransform ChildTransform(const math::Vec3& relPos, const math::Quat& relRot, const math::Vec3& scale,
                           const math::Vec3& center) {
    return ToBt(relPos + relRot * (scale * center), relRot);
}
}  // namespace

void PhysicsWorld::RebuildBody(Rigidbody& rb, std::vector<Collider*> solids) {
    if (rb.inWorld_) {
        world_->removeRigidBody(rb.body_.get());
        rb.inWorld_ = false;
    }
    Transform& t = rb.transform();
    math::Vec3 p = t.position();
    math::Quat q = t.rotation();

    rb.solids_ = std::move(solids);
    std::vector<std::shared_ptr<btCollisionShape>> held;
    for (Collider* s : rb.solids_) held.push_back(s->shape_);

    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    if (rb.solids_.empty()) {
        if (!rb.empty_) rb.empty_ = std::make_unique<btEmptyShape>();
        shape = rb.empty_.get();
    } else if (rb.solids_.size() == 1 && &rb.solids_[0]->gameObject() == &rb.gameObject() &&
               rb.solids_[0]->Center() == math::Vec3(0.0f)) {
        shape = rb.solids_[0]->shape_.get();
    } else {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rb.solids_.size()));
        for (Collider* s : rb.solids_) {
            RelativePose(t, s->transform(), s->syncedPos_, s->syncedRot_);
            s->syncedVersion_ = s->transform().placementVersion();
            compound->addChildShape(ChildTransform(s->syncedPos_, s->syncedRot_, s->builtScale_, s->Center()),
                                    s->shape_.get());
        }
        shape = compound.get();
    }

    bool kinematic = rb.isKinematic_;
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (rb.solids_.empty()) {
            // No shape: turn like a solid ball of diameter 1.
            float i = 0.1f * rb.mass_;
            inertia = btVector3(i, i, i);
        } else {
            shape->calculateLocalInertia(rb.mass_, inertia);
        }
    }
    float mass = kinematic ? 0.0f : rb.mass_;
    if (!rb.body_) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        rb.body_ = std::make_unique<btRigidBody>(info);
        rb.body_->setUserPointer(&rb);
        rb.body_->setUserIndex(kBodyObject);
        rb.body_->setLinearVelocity(ToBt(rb.velocity_));
        rb.body_->setAngularVelocity(ToBt(rb.angularVelocity_));
    } else {
        rb.body_->setCollisionShape(shape);
        rb.body_->setMassProps(mass, inertia);
    }
    rb.compound_ = std::move(compound);  // the previous compound goes only now that nothing uses it
    rb.held_ = std::move(held);

    int flags = rb.body_->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    // A kinematic body is flagged static too, as Bullet flags a body of mass 0: that keeps it out of
    // the world's passes over moving bodies (gravity, integration, motion states, sleeping), which
    // have nothing to do for it; the solver still takes its velocity from its kinematic flag.
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT;
    rb.body_->setCollisionFlags(flags);
    rb.body_->setCenterOfMassTransform(ToBt(p, q));
    rb.body_->updateInertiaTensor();
    rb.syncedPos_ = p;
    rb.syncedRot_ = q;
    rb.syncedVersion_ = t.placementVersion();
    const PhysicMaterial& m = rb.solids_.empty() ? Physics::defaultMaterial() : rb.solids_[0]->material();
    rb.body_->setFriction(m.dynamicFriction);
    rb.body_->setRestitution(m.bounciness);

    rb.kinematicInWorld_ = kinematic;
    Mark(*rb.body_, &rb, false, !kinematic);
    rb.layer_ = rb.gameObject().layer;
    rb.scale_ = WorldScale(rb.gameObject());
    AddObject(*rb.body_, rb.layer_);
    rb.inWorld_ = true;
    rb.ApplyProperties();
}

void PhysicsWorld::BuildJoint(HingeJoint& j) {
    DropJoint(j);
    j.dirty_ = false;
    Rigidbody* a = j.GetComponent<Rigidbody>().get();
    if (!a || a->world_ != this || !a->inWorld_) {
        if (!a && !j.warned_) {
            j.warned_ = true;
            log::Error("{}: a hinge joint needs a Rigidbody on its object", j.DebugName());
        }
        return;
    }
    Rigidbody* b = j.connectedBody_.get();
    if (b && (b->world_ != this || !b->inWorld_ || b == a)) b = nullptr;

    math::Vec3 axis = glm::length(j.axis_) > 1e-6f ? glm::normalize(j.axis_) : math::Vec3(1, 0, 0);
    btVector3 n = ToBt(axis), x, y;
    btPlaneSpace1(n, x, y);
    btMatrix3x3 basis(x.x(), y.x(), n.x(), x.y(), y.y(), n.y(), x.z(), y.z(), n.z());
    btTransform frameA(basis, ToBt(j.anchor_ * a->transform().lossyScale()));
    if (b) {
        // The connected body's frame is where the joint's frame is now, so the angle starts at 0.
        btTransform frameB = b->body_->getWorldTransform().inverse() * a->body_->getWorldTransform() * frameA;
        j.constraint_ = std::make_unique<btHingeConstraint>(*a->body_, *b->body_, frameA, frameB, false);
    } else {
        j.constraint_ = std::make_unique<btHingeConstraint>(*a->body_, frameA, false);
    }
    world_->addConstraint(j.constraint_.get(), !j.enableCollision_);
    j.bodyA_ = a;
    j.bodyB_ = b;
    j.ApplyDrives();
    a->body_->activate(true);
}

// ---- stepping --------------------------------------------------------------------------------

// A new layer takes effect at the next update: the Bullet object's filter follows it. While no
// layer changed anywhere, no object is looked at.
void PhysicsWorld::SyncLayers() {
    if (LayerField::changes() == layersSeen_) return;
    layersSeen_ = LayerField::changes();
    for (Watch& w : watches_) {
        int layer = w.object->layer;
        if (layer == w.layer) continue;
        w.layer = w.collider->layer_ = layer;
        SetFilter(*w.collider->object_, layer);
        world_->refreshBroadphaseProxy(w.collider->object_.get());
    }
    for (Rigidbody* rb : bodies_) {
        int layer = rb->gameObject().layer;
        if (!rb->inWorld_ || layer == rb->layer_) continue;
        rb->layer_ = layer;
        SetFilter(*rb->body_, layer);
        world_->refreshBroadphaseProxy(rb->body_.get());
    }
}

// Static colliders and triggers with their own Bullet object: only those whose transform moved
// since their pose was pushed are touched, and while no watched transform changed at all they are
// not even compared.
void PhysicsWorld::SyncStatics() {
    if (Transform::watchedChanges(kColliderChannel) == seenChanges_) return;
    for (size_t i = 0; i < watches_.size(); ++i) {
        if (i + 4 < watches_.size()) __builtin_prefetch(watches_[i + 4].transform);
        Watch& w = watches_[i];
        uint32_t version = w.transform->placementVersion();
        if (version == w.version) continue;
        Collider& c = *w.collider;
        if (!SameBits(w.transform->lossyScale(), c.builtScale_)) {
            c.shapeDirty_ = true;  // rebuilt, and pushed, by the structural pass
            dirty_ = true;
            continue;
        }
        w.version = version;
        math::Vec3 p;
        math::Quat q;
        WorldPose(*w.object, p, q);
        if (SameBits(p, c.syncedPos_) && SameBits(q, c.syncedRot_)) {
            c.syncedVersion_ = version;  // written, but to where it was
            continue;
        }
        PushColliderPose(c);
    }
    seenChanges_ = Transform::watchedChanges(kColliderChannel);
}

void PhysicsWorld::SyncBodies(float dt) {
    bool anyWritten = Transform::watchedChanges(kBodyChannel) != bodiesSeen_ || bodiesFollowed_;
    bodiesFollowed_ = false;
    for (size_t bi = 0; bi < bodies_.size(); ++bi) {
        PrefetchAhead(bodies_, bi);
        Rigidbody* rb = bodies_[bi];
        if (!rb->inWorld_) continue;
        GameObject& g = rb->gameObject();
        // The transform was written since the body's pose was taken (by a script, a tween, a
        // parent that moved): a teleport, without velocity, if it now stands elsewhere. While no
        // body's transform was written by anyone else, none is looked at.
        uint32_t version = anyWritten ? g.transform().placementVersion() : rb->syncedVersion_;
        bool written = version != rb->syncedVersion_;
        if (written) {
            rb->syncedVersion_ = version;
            math::Vec3 p;
            math::Quat q;
            WorldPose(g, p, q);
            if (!SameBits(p, rb->syncedPos_) || !SameBits(q, rb->syncedRot_)) {
                btTransform T = ToBt(p, q);
                rb->body_->setWorldTransform(T);
                rb->body_->setInterpolationWorldTransform(T);
                if (!rb->kinematicInWorld_) rb->body_->activate(true);
                world_->updateSingleAabb(rb->body_.get());
                rb->syncedPos_ = p;
                rb->syncedRot_ = q;
            }
        }
        // Rescaled: the parts on the body's own object follow; parts on children are checked
        // one by one, those whose placement (or an ancestor's, the body's included) was written.
        bool rescaled = written && !SameBits(WorldScale(g), rb->scale_);
        bool reshape = false;  // the body is rebuilt before its step
        bool regrown = false;  // a part moved: the body's bounds change with it
        if (rescaled || rb->compound_) {
            for (size_t i = 0; i < rb->solids_.size(); ++i) {
                Collider* s = rb->solids_[i];
                if (!s) continue;
                GameObject& sg = s->gameObject();
                if (&sg == &g) {
                    if (rescaled) {
                        s->shapeDirty_ = true;
                        dirty_ = reshape = true;
                    }
                    continue;
                }
                uint32_t partVersion = sg.transform().placementVersion();
                if (partVersion == s->syncedVersion_) continue;
                s->syncedVersion_ = partVersion;
                if (!SameBits(WorldScale(sg), s->builtScale_)) {
                    s->shapeDirty_ = true;
                    dirty_ = reshape = true;
                    continue;
                }
                math::Vec3 rp;
                math::Quat rq;
                RelativePose(g.transform(), sg.transform(), rp, rq);
                if (rp != s->syncedPos_ || rq != s->syncedRot_) {
                    s->syncedPos_ = rp;
                    s->syncedRot_ = rq;
                    rb->compound_->updateChildTransform(static_cast<int>(i),
                                                        ChildTransform(rp, rq, s->builtScale_, s->Center()));
                    regrown = true;
                }
            }
        }
        if (regrown && !reshape) world_->updateSingleAabb(rb->body_.get());
        // Forces and moves for the step, while the body is at hand; a body about to be rebuilt
        // gets them after its rebuild.
        rb->appliedThisStep_ = dt > 0.0f && !reshape;
        if (rb->appliedThisStep_) ApplyPending(*rb, dt);
    }
    NoteBodiesSeen();
}

void PhysicsWorld::NoteBodiesSeen() {
    bodiesSeen_ = Transform::watchedChanges(kBodyChannel);
}

void PhysicsWorld::SyncTransforms() {
    SyncLayers();
    SyncStatics();
    SyncBodies(0.0f);
    if (dirty_) FlushStructure();
}

void PhysicsWorld::ApplyPending(Rigidbody& rb, float dt) {
    // Where the body starts the step (after any teleport), for drawing between steps.
    rb.stepFromPos_ = rb.syncedPos_;
    rb.stepFromRot_ = rb.syncedRot_;
    btRigidBody& b = *rb.body_;
    if (!rb.pending_) {
        rb.preStepVelocity_ = rb.kinematicInWorld_ ? math::Vec3(0.0f) : ToGlm(b.getLinearVelocity());
        return;
    }
    if (rb.kinematicInWorld_) {
        rb.preStepVelocity_ = math::Vec3(0.0f);
        if (rb.movePending_ || rb.rotatePending_) {
            btTransform target = b.getWorldTransform();
            if (rb.movePending_) {
                rb.preStepVelocity_ = (rb.moveTarget_ - ToGlm(target.getOrigin())) / dt;
                target.setOrigin(ToBt(rb.moveTarget_));
            }
            if (rb.rotatePending_) target.setRotation(ToBt(rb.rotateTarget_));
            // Only the world transform: Bullet derives the body's velocity for the step from
            // where it was to where it goes, and the step leaves it there, so its transform can
            // take it now (no code runs between here and the end of the step). A body that was
            // only moved keeps its rotation.
            b.setWorldTransform(target);
            WriteTransform(rb, ToGlm(target.getOrigin()),
                           rb.rotatePending_ ? ToGlm(target.getRotation()) : rb.syncedRot_);
        }
        rb.ClearPending();
        return;
    }
    if (rb.movePending_ || rb.rotatePending_) {
        btTransform T = b.getWorldTransform();
        if (rb.movePending_) T.setOrigin(ToBt(rb.moveTarget_));
        if (rb.rotatePending_) T.setRotation(ToBt(rb.rotateTarget_));
        b.setWorldTransform(T);
        b.setInterpolationWorldTransform(T);
    }
    const math::Vec3 zero(0.0f);
    if (rb.deltaV_ != zero || rb.impulse_ != zero) {
        btVector3 dv = ToBt(rb.deltaV_ + rb.impulse_ / rb.mass_) * b.getLinearFactor();
        b.setLinearVelocity(b.getLinearVelocity() + dv);
    }
    if (rb.deltaW_ != zero || rb.angularImpulse_ != zero || rb.angularAcceleration_ != zero) {
        btVector3 dw = ToBt(rb.deltaW_ + rb.angularAcceleration_ * dt) +
                       b.getInvInertiaTensorWorld() * ToBt(rb.angularImpulse_);
        b.setAngularVelocity(b.getAngularVelocity() + dw * b.getAngularFactor());
    }
    if (rb.force_ != zero || rb.acceleration_ != zero)
        b.applyCentralForce(ToBt(rb.force_ + rb.acceleration_ * rb.mass_));
    if (rb.torque_ != zero) b.applyTorque(ToBt(rb.torque_));
    rb.ClearPending();
    rb.preStepVelocity_ = ToGlm(b.getLinearVelocity());
}

// A dynamic body's pose after the step onto its transform, its spin capped.
void PhysicsWorld::WriteBack(Rigidbody& rb) {
    btRigidBody& b = *rb.body_;
    if (!b.isActive()) return;
    btVector3 w = b.getAngularVelocity();
    btScalar len = w.length();
    if (len > rb.maxAngularVelocity_) b.setAngularVelocity(w * (rb.maxAngularVelocity_ / len));
    const btTransform& T = b.getWorldTransform();
    WriteTransform(rb, ToGlm(T.getOrigin()), ToGlm(T.getRotation()));
}

// Our own writes do not count as writes by others: the body takes the new version, and only when
// the write carried another body along (a body below it) must every body be looked at again.
void PhysicsWorld::WriteTransform(Rigidbody& rb, const math::Vec3& p, const math::Quat& q) {
    bool moved = !SameBits(p, rb.syncedPos_), turned = !SameBits(q, rb.syncedRot_);
    if (!moved && !turned) return;
    Transform& t = rb.transform();
    uint64_t before = Transform::watchedChanges(kBodyChannel);
    if (!t.parent()) {
        if (moved) t.setLocalPosition(p);
        if (turned) t.setLocalRotation(q);
    } else {
        if (moved) t.setPosition(p);
        if (turned) t.setRotation(q);
    }
    if (Transform::watchedChanges(kBodyChannel) - before > 1) bodiesFollowed_ = true;
    rb.syncedPos_ = t.position();
    rb.syncedRot_ = t.rotation();
    rb.syncedVersion_ = t.placementVersion();
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    Flush();
    btVector3 g = ToBt(Physics::gravity());
    if (g != gravity_) {
        gravity_ = g;
        world_->setGravity(g);  // bodies without gravity carry Bullet's opt-out flag
    }
    SyncLayers();
    SyncStatics();
    if (dirty_) FlushStructure();
    SyncBodies(dt);
    if (dirty_) {
        FlushStructure();
        for (Rigidbody* rb : bodies_)
            if (rb->inWorld_ && !rb->appliedThisStep_) ApplyPending(*rb, dt);
    }
    for (HingeJoint* j : joints_)
        if (j->constraint_) j->PrepareStep(dt);
    world_->stepSimulation(dt, 0, dt);
    // Kinematic bodies took their poses before the step (ApplyPending).
    for (size_t i = 0; i < dynamic_.size(); ++i) {
        PrefetchAhead(dynamic_, i);
        WriteBack(*dynamic_[i]);
    }
    // Where each body ended the step, for drawing between steps.
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_) continue;
        rb->stepToPos_ = rb->syncedPos_;
        rb->stepToRot_ = rb->syncedRot_;
        rb->stepped_ = true;
    }
    NoteBodiesSeen();
    stepped_ = true;
}

void PhysicsWorld::DispatchContacts() {
    if (!stepped_) return;
    stepped_ = false;
    contacts_.Run(*dispatcher_);
}

}  // namespace engine
