#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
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

template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

constexpr float kLinearSlop = 0.001f;

// World placement and scale of an object. Roots read their local values directly: these run for
// every collider and body of a scene every step.
void WorldPose(const GameObject& g, math::Vec3& p, math::Quat& q) {
    const Transform& t = g.transform();
    if (!g.parentObject()) {
        p = t.localPosition();
        q = t.localRotation();
    } else {
        p = t.position();
        q = t.rotation();
    }
}
math::Vec3 WorldScale(const GameObject& g) {
    return g.parentObject() ? g.transform().lossyScale() : g.transform().localScale();
}

// Equality without branches: these compares run for every collider and body each step.
bool SameBits(const math::Vec3& a, const math::Vec3& b) {
    return (a.x == b.x) & (a.y == b.y) & (a.z == b.z);
}
bool SameBits(const math::Quat& a, const math::Quat& b) {
    return (a.x == b.x) & (a.y == b.y) & (a.z == b.z) & (a.w == b.w);
}

}  // namespace

uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}
bool PhysicsWorld::SameRootPlacement(const math::Vec3& p, const math::Quat& q, const math::Vec3& s,
                                     const Watch& w) {
    uint32_t d = (Bits(p.x) ^ Bits(w.pos.x)) | (Bits(p.y) ^ Bits(w.pos.y)) | (Bits(p.z) ^ Bits(w.pos.z)) |
                 (Bits(q.x) ^ Bits(w.rot.x)) | (Bits(q.y) ^ Bits(w.rot.y)) | (Bits(q.z) ^ Bits(w.rot.z)) |
                 (Bits(q.w) ^ Bits(w.rot.w)) | (Bits(s.x) ^ Bits(w.scale.x)) | (Bits(s.y) ^ Bits(w.scale.y)) |
                 (Bits(s.z) ^ Bits(w.scale.z));
    return d == 0;
}

namespace {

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

void PhysicsWorld::AddCollider(Collider& c) {
    colliders_.push_back(&c);
    c.world_ = this;
    dirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.objectInWorld_) {
        world_->removeCollisionObject(c.object_.get());
        c.objectInWorld_ = false;
    }
    if (c.partOfBody_ && c.body_)
        for (auto& s : c.body_->solids_)
            if (s == &c) s = nullptr;  // the body is reshaped at the next update
    c.body_ = nullptr;
    c.partOfBody_ = false;
    c.world_ = nullptr;
    Erase(colliders_, &c);
    watches_.clear();  // rebuilt by the next update, which every step and query runs first
    dirty_ = true;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    bodies_.push_back(&rb);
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
    watches_.clear();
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
    if (dirty_) FlushStructure();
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
    std::unordered_map<Rigidbody*, std::vector<Collider*>> gathered;
    std::unordered_set<Rigidbody*> reshaped;
    std::vector<Collider*> list = colliders_;
    for (Collider* c : list) {
        if (c->gameObject().scene() != &scene_ && !c->warnedScene_) {
            // Moved to another scene (kept across loads, say) after joining this one's world.
            c->warnedScene_ = true;
            log::Error("{}: a collider moved out of its scene stays in that scene's physics", c->DebugName());
        }
        Rigidbody* rb = FindBody(*c);
        bool part = rb && !c->isTrigger_;
        math::Vec3 scale = WorldScale(c->gameObject());
        bool movable = rb != nullptr;
        if (c->shapeDirty_ || !c->shape_ || scale != c->builtScale_ || movable != c->builtMovable_) {
            if (c->partOfBody_ && c->body_) reshaped.insert(c->body_);
            c->shape_ = std::shared_ptr<btCollisionShape>(c->BuildShape(scale, movable));
            c->builtScale_ = scale;
            c->builtMovable_ = movable;
            c->shapeDirty_ = false;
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
    for (HingeJoint* j : joints_)
        if (j->dirty_ || !j->constraint_) BuildJoint(*j);
    RebuildWatches();
}

void PhysicsWorld::RebuildWatches() {
    watches_.clear();
    for (Collider* c : colliders_)
        if (c->objectInWorld_)
            watches_.push_back({c, &c->gameObject(), &c->gameObject().transform(), c->layer_, c->syncedPos_,
                                c->syncedRot_, c->builtScale_});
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
    o.setCollisionShape(c.shape_.get());
    o.setCollisionFlags(flags);
    Mark(o, c.body_, c.isTrigger_, false);
    const PhysicMaterial& m = c.material();
    o.setFriction(m.dynamicFriction);
    o.setRestitution(m.bounciness);
    // A trigger riding on a body is moved by us every step and must stay awake to be tested.
    o.forceActivationState(c.body_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c.layer_ = layer;
    PushColliderPose(c);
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
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.body_->setCollisionFlags(flags);
    rb.body_->setCenterOfMassTransform(ToBt(p, q));
    rb.body_->updateInertiaTensor();
    rb.syncedPos_ = p;
    rb.syncedRot_ = q;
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

void PhysicsWorld::SyncStatics() {
    for (size_t i = 0; i < watches_.size(); ++i) {
        if (i + 4 < watches_.size()) {
            __builtin_prefetch(watches_[i + 4].object);
            __builtin_prefetch(watches_[i + 4].transform);
        }
        Watch& w = watches_[i];
        GameObject& g = *w.object;
        if (g.layer != w.layer) {
            w.layer = w.collider->layer_ = g.layer;
            SetFilter(*w.collider->object_, g.layer);
            world_->refreshBroadphaseProxy(w.collider->object_.get());
        }
        const Transform& t = *w.transform;
        bool root = !g.parentObject();
        // A root's local values are its world ones: one branch-free compare of its ten floats.
        if (root && SameRootPlacement(t.localPosition(), t.localRotation(), t.localScale(), w)) continue;
        if (!SameBits(root ? t.localScale() : t.lossyScale(), w.scale)) {
            w.collider->shapeDirty_ = true;
            dirty_ = true;
            continue;
        }
        if (!root && SameBits(t.position(), w.pos) && SameBits(t.rotation(), w.rot)) continue;
        PushColliderPose(*w.collider);
        w.pos = w.collider->syncedPos_;
        w.rot = w.collider->syncedRot_;
    }
}

void PhysicsWorld::SyncBodies(float dt) {
    for (size_t bi = 0; bi < bodies_.size(); ++bi) {
        PrefetchAhead(bodies_, bi);
        Rigidbody* rb = bodies_[bi];
        if (!rb->inWorld_) continue;
        GameObject& g = rb->gameObject();
        if (g.layer != rb->layer_) {
            rb->layer_ = g.layer;
            SetFilter(*rb->body_, g.layer);
            world_->refreshBroadphaseProxy(rb->body_.get());
        }
        math::Vec3 p;
        math::Quat q;
        WorldPose(g, p, q);
        if (!SameBits(p, rb->syncedPos_) || !SameBits(q, rb->syncedRot_)) {
            // Moved by its transform: a teleport, without velocity.
            btTransform T = ToBt(p, q);
            rb->body_->setWorldTransform(T);
            rb->body_->setInterpolationWorldTransform(T);
            if (!rb->kinematicInWorld_) rb->body_->activate(true);
            world_->updateSingleAabb(rb->body_.get());
            rb->syncedPos_ = p;
            rb->syncedRot_ = q;
        }
        // Rescaled: the parts on the body's own object follow; parts on children are checked
        // one by one.
        bool rescaled = !SameBits(WorldScale(g), rb->scale_);
        bool reshape = false;  // the body is rebuilt before its step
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
                }
            }
        }
        // Forces and moves for the step, while the body is at hand; a body about to be rebuilt
        // gets them after its rebuild.
        rb->appliedThisStep_ = dt > 0.0f && !reshape;
        if (rb->appliedThisStep_) ApplyPending(*rb, dt);
    }
}

void PhysicsWorld::SyncTransforms() {
    SyncStatics();
    SyncBodies(0.0f);
    if (dirty_) FlushStructure();
}

void PhysicsWorld::ApplyPending(Rigidbody& rb, float dt) {
    btRigidBody& b = *rb.body_;
    rb.movedThisStep_ = false;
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
            rb.rotatedThisStep_ = rb.rotatePending_;
            // Only the world transform: Bullet derives the body's velocity for the step from
            // where it was to where it goes.
            b.setWorldTransform(target);
            rb.movedThisStep_ = true;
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
        rb.movedThisStep_ = true;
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

void PhysicsWorld::WriteBack(Rigidbody& rb) {
    btRigidBody& b = *rb.body_;
    if (!rb.kinematicInWorld_) {
        if (!b.isActive()) return;
        btVector3 w = b.getAngularVelocity();
        btScalar len = w.length();
        if (len > rb.maxAngularVelocity_) b.setAngularVelocity(w * (rb.maxAngularVelocity_ / len));
    } else if (!rb.movedThisStep_) {
        return;
    }
    const btTransform& T = b.getWorldTransform();
    math::Vec3 p = ToGlm(T.getOrigin());
    // A kinematic body that was only moved kept its rotation.
    bool kinematicMoveOnly = rb.kinematicInWorld_ && !rb.rotatedThisStep_;
    math::Quat q = kinematicMoveOnly ? rb.syncedRot_ : ToGlm(T.getRotation());
    bool moved = !SameBits(p, rb.syncedPos_), turned = !kinematicMoveOnly && !SameBits(q, rb.syncedRot_);
    if (!moved && !turned) return;
    GameObject& g = rb.gameObject();
    Transform& t = g.transform();
    if (!g.parentObject()) {
        if (moved) t.setLocalPosition(p);
        if (turned) t.setLocalRotation(q);
        rb.syncedPos_ = t.localPosition();
        rb.syncedRot_ = t.localRotation();
        return;
    }
    t.SetPositionAndRotation(p, q);
    rb.syncedPos_ = t.position();
    rb.syncedRot_ = t.rotation();
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    Flush();
    btVector3 g = ToBt(Physics::gravity());
    if (g != gravity_) {
        gravity_ = g;
        world_->setGravity(g);  // bodies without gravity carry Bullet's opt-out flag
    }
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
    for (Rigidbody* rb : bodies_)
        if (rb->inWorld_) WorldPose(rb->gameObject(), rb->stepFromPos_, rb->stepFromRot_);
    world_->stepSimulation(dt, 0, dt);
    for (size_t i = 0; i < bodies_.size(); ++i) {
        PrefetchAhead(bodies_, i);
        Rigidbody& rb = *bodies_[i];
        if (!rb.inWorld_) continue;
        WriteBack(rb);
        WorldPose(rb.gameObject(), rb.stepToPos_, rb.stepToRot_);
        rb.stepped_ = true;
    }
    stepped_ = true;
}

void PhysicsWorld::DispatchContacts() {
    if (!stepped_) return;
    stepped_ = false;
    contacts_.Run(*dispatcher_);
}

}  // namespace engine
