/*
 * Holds the process-wide physics settings and answers ray, sphere sweep and overlap queries across
 * all worlds. A query first brings the worlds up to date, then runs Bullet's test on each with a
 * collector that filters by layer and trigger and turns raw results into colliders or RaycastHits.
 * The results of the separate worlds are then merged, by distance for casts and by instance id for
 * overlaps. The sphere cast builds on the overlap: it skips whatever the sphere already touches at
 * its start.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include "engine/core/GameObject.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {

struct Settings {
    math::Vec3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    PhysicMaterial material;
    float maxAngularVelocity = 7.0f;
    std::array<uint32_t, Physics::kLayerCount> matrix;
    // Goes up with each real change of the matrix, so a reader that remembers the number can tell
    // whether its masks are stale.
    uint64_t matrixVersion = 1;
    Settings() { matrix.fill(Physics::kAllLayers); }
};
// A function-local static is built on first use, so the settings are ready even for a caller that
// runs during static initialisation.
Settings& S() {
    static Settings s;
    return s;
}

// Guards both the array index and the shifts by layer: shifting a 32-bit value by 32 or more, or
// by a negative count, is undefined.
void CheckLayer(int layer) {
    if (layer < 0 || layer >= Physics::kLayerCount)
        throw std::out_of_range("layer " + std::to_string(layer) + " is not in 0..31");
}

}  // namespace

math::Vec3 Physics::gravity() {
    return S().gravity;
}
void Physics::setGravity(const math::Vec3& g) {
    S().gravity = g;
}
bool Physics::queriesHitTriggers() {
    return S().queriesHitTriggers;
}
void Physics::setQueriesHitTriggers(bool on) {
    S().queriesHitTriggers = on;
}
const PhysicMaterial& Physics::defaultMaterial() {
    return S().material;
}
void Physics::setDefaultMaterial(const PhysicMaterial& m) {
    S().material = m;
}
float Physics::defaultMaxAngularVelocity() {
    return S().maxAngularVelocity;
}
void Physics::setDefaultMaxAngularVelocity(float radiansPerSecond) {
    S().maxAngularVelocity = std::max(radiansPerSecond, 0.0f);
}

// Keeps the matrix symmetric: ignoring 2 and 5 clears bit 5 of row 2 and bit 2 of row 5, so a
// lookup needs to read one row only. When a equals b, both lines touch the same bit. A call that
// changes nothing returns early and leaves the version as it was.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    CheckLayer(a);
    CheckLayer(b);
    auto& m = S().matrix;
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    if (ignore) {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    ++S().matrixVersion;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    CheckLayer(a);
    CheckLayer(b);
    return (S().matrix[a] & (1u << b)) == 0;
}

// Bit n of the result is set when the layer collides with layer n.
uint32_t Physics::GetLayerCollisionMask(int layer) {
    CheckLayer(layer);
    return S().matrix[layer];
}

uint64_t Physics::matrixVersion() {
    return S().matrixVersion;
}

// The version is carried over and raised instead of restarting at 1; otherwise a later number
// could equal one that a reader remembers from a different matrix.
void Physics::Reset() {
    uint64_t version = S().matrixVersion;
    S() = Settings();
    S().matrixVersion = version + 1;
}

// ---- queries ---------------------------------------------------------------------------------

namespace {

// An explicit choice by the caller overrides the global switch, which is read only for UseGlobal.
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers());
}

// Every world, brought up to date (structure and moved transforms) for a query.
std::vector<PhysicsWorld*> QueryWorlds() {
    std::vector<PhysicsWorld*> worlds = PhysicsWorld::All();
    for (PhysicsWorld* w : worlds) w->PrepareQuery();
    return worlds;
}

// The final word on a candidate, null included. The & 31 keeps the shift within the 32 bits of the
// mask whatever the layer field holds.
bool Accepts(const Collider* c, uint32_t mask, bool triggers) {
    if (!c) return false;
    if (!(mask & (1u << (c->gameObject().layer & 31)))) return false;
    return triggers || !c->isTrigger();
}

// Layers are checked per collider (a compound body's parts may lie on several layers); objects
// owned by one collider are checked early on their proxy's layer group.
bool ProxyMayPass(const btBroadphaseProxy* proxy, uint32_t mask) {
    // The group can rule out an object here only if it belongs to a single collider. Anything else
    // passes and is sorted out by Accepts once the part that was hit is known.
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o && o->getUserIndex() == PhysicsWorld::kColliderObject)
        return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
    return true;
}

}  // namespace

// Friend of Collider: reads the body a live collider is attached to.
RaycastHit Physics::MakeHit(Collider& c, const math::Vec3& point, const math::Vec3& normal, float distance) {
    // A zero-length normal stays zero instead of being divided. For a collider attached to a body
    // the transform is the body's, which may sit on another object than the collider.
    RaycastHit h;
    h.point = point;
    h.normal = normal;
    float len = glm::length(h.normal);
    if (len > 0.0f) h.normal /= len;
    h.distance = distance;
    h.collider = Ref<Collider>(c);
    if (Rigidbody* rb = c.body_) {
        h.rigidbody = Ref<Rigidbody>(rb);
        h.transform = Ref<Transform>(rb->transform());
    } else {
        h.transform = Ref<Transform>(c.transform());
    }
    return h;
}

namespace {

struct RayCollector : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool triggers;
    bool all;
    btVector3 from, to;
    float length;
    std::vector<RaycastHit> hits;

    RayCollector(uint32_t m, bool t, bool a, const btVector3& f, const btVector3& e, float len)
        : mask(m), triggers(t), all(a), from(f), to(e), length(len) {
        // The exact cast for convex shapes (the default one stops up to a few millimetres short).
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyMayPass(proxy, mask); }

    // Bullet goes on searching up to the closest fraction, so returning it unchanged makes a
    // refused collider transparent to the ray. With all set it is never lowered, and hits behind
    // the first are still reported; otherwise each accepted hit shortens the ray and replaces the
    // one before.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, child);
        if (!Accepts(c, mask, triggers)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The fraction runs along from..to, so on a ray of length 20 a fraction of 0.25 is a hit
        // at distance 5.
        btVector3 point = from.lerp(to, r.m_hitFraction);
        RaycastHit h = Physics::MakeHit(*c, ToGlm(point), ToGlm(normal), r.m_hitFraction * length);
        if (all) {
            hits.push_back(std::move(h));
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hits.assign(1, std::move(h));
        return r.m_hitFraction;
    }
};

// How far a ray from `origin` can meet anything of the world: to the far corner of its bounds.
float Reach(PhysicsWorld& w, const math::Vec3& origin) {
    // Gives long or infinite casts a finite end point. For bounds of -10 to 10 on each axis and an
    // origin at their centre, the far corner is about 17.3 away and the result about 18.3. The
    // three low bits of i choose low or high on x, y and z, which covers the eight corners.
    btVector3 lo, hi;
    w.bt().getBroadphase()->getBroadphaseAabb(lo, hi);
    if (lo.x() > hi.x() || lo.y() > hi.y() || lo.z() > hi.z()) return 0.0f;
    float far = 0.0f;
    for (int i = 0; i < 8; ++i) {
        math::Vec3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
        far = std::max(far, glm::length(corner - origin));
    }
    return far + 1.0f;
}

std::vector<RaycastHit> Cast(const math::Vec3& origin, const math::Vec3& direction, float maxDistance,
                             uint32_t mask, QueryTriggerInteraction q, bool all) {
    std::vector<RaycastHit> out;
    float dirLen = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    // The direction may have any other length, as it is normalised below and distances stay in
    // world units.
    if (!(dirLen > 1e-12f) || !(maxDistance > 0.0f)) return out;
    math::Vec3 dir = direction / dirLen;
    bool triggers = HitTriggers(q);
    for (PhysicsWorld* w : QueryWorlds()) {
        float len = std::min(maxDistance, Reach(*w, origin));
        if (!(len > 0.0f)) continue;
        btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
        RayCollector cb(mask, triggers, all, from, to, len);
        w->bt().rayTest(from, to, cb);
        for (auto& h : cb.hits) out.push_back(std::move(h));
    }
    // Each world was cast on its own, so its hits must be merged by distance. For a single-hit
    // cast every world offers at most one, and the first after sorting is the nearest of all.
    // Equal distances keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    if (!all && out.size() > 1) out.resize(1);
    return out;
}

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    uint32_t mask;
    bool triggers;
    const btCollisionObject* probe;
    std::vector<Collider*> found;

    OverlapCollector(uint32_t m, bool t, const btCollisionObject* p) : mask(m), triggers(t), probe(p) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyMayPass(proxy, mask); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap, so such a point is no overlap; exactly 0 counts as
        // touching.
        if (cp.getDistance() > 0.0f) return 0;
        // The probe can be on either side of the pair, and the child index must be taken from the
        // same side as the other object.
        bool first = w0->getCollisionObject() == probe;
        const btCollisionObject* other = first ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = PhysicsWorld::ColliderOf(other, first ? index1 : index0);
        // One collider can report several contact points but is listed once.
        if (Accepts(c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};

std::vector<Collider*> Overlap(const math::Vec3& center, float radius, uint32_t mask,
                               QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    // Refuses negative and NaN radii. Zero is allowed and becomes a tiny sphere, in effect a point
    // test.
    if (!(radius >= 0.0f)) return out;
    btSphereShape sphere(std::max(radius, 1e-6f));
    btCollisionObject probe;
    // The probe lives on the stack and is never added to a world; it only borrows the sphere,
    // which is declared first and so outlives it.
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    bool triggers = HitTriggers(q);
    for (PhysicsWorld* w : QueryWorlds()) {
        OverlapCollector cb(mask, triggers, &probe);
        w->bt().contactTest(&probe, cb);
        out.insert(out.end(), cb.found.begin(), cb.found.end());
    }
    // Makes the result independent of the order in which Bullet reports the pairs.
    std::stable_sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

// Keeps the nearest accepted hit of one world. The skip list is held by reference, so the caller's
// vector must outlive the collector.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    uint32_t mask;
    bool triggers;
    const std::vector<Collider*>& skip;
    float length;
    bool found = false;
    RaycastHit hit;

    SweepCollector(uint32_t m, bool t, const std::vector<Collider*>& s, float len)
        : mask(m), triggers(t), skip(s), length(len) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyMayPass(proxy, mask); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::ColliderOf(r.m_hitCollisionObject, child);
        if (!Accepts(c, mask, triggers)) return m_closestHitFraction;
        if (std::find(skip.begin(), skip.end(), c) != skip.end()) return m_closestHitFraction;
        // A hit beyond the best so far must not replace it, whatever order the hits arrive in.
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_closestHitFraction = r.m_hitFraction;
        // Despite its name, m_hitPointLocal is a world-space point in a sweep result, so only the
        // normal may need rotating.
        hit = Physics::MakeHit(*c, ToGlm(r.m_hitPointLocal), ToGlm(normal), r.m_hitFraction * length);
        found = true;
        return r.m_hitFraction;
    }
};

}  // namespace

bool Physics::Raycast(const math::Vec3& origin, const math::Vec3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction q) {
    return !Cast(origin, direction, maxDistance, layerMask, q, false).empty();
}

// The caller's hit is written only on success and keeps its old value on a miss.
bool Physics::Raycast(const math::Vec3& origin, const math::Vec3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask, QueryTriggerInteraction q) {
    auto hits = Cast(origin, direction, maxDistance, layerMask, q, false);
    if (hits.empty()) return false;
    hit = std::move(hits.front());
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const math::Vec3& origin, const math::Vec3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction q) {
    return Cast(origin, direction, maxDistance, layerMask, q, true);
}

// Colliders that the sphere overlaps at the origin are left out of the whole sweep, so a cast
// starting inside a wall reports what lies beyond it, not the wall. The distance of a hit is how
// far the centre travels, not how far away the contact point is. On a miss, hit is left untouched.
bool Physics::SphereCast(const math::Vec3& origin, float radius, const math::Vec3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction q) {
    float dirLen = glm::length(direction);
    if (!(dirLen > 1e-12f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    math::Vec3 dir = direction / dirLen;
    std::vector<Collider*> atStart = Overlap(origin, radius, layerMask, q);
    bool triggers = HitTriggers(q);
    bool found = false;
    btSphereShape sphere(radius);
    // The worlds need no second update here, because Overlap has just prepared them all.
    for (PhysicsWorld* w : PhysicsWorld::All()) {
        // Reach is measured for a point, so the radius is added as room for the size of the
        // sphere.
        float len = std::min(maxDistance, Reach(*w, origin) + radius);
        if (!(len > 0.0f)) continue;
        SweepCollector cb(layerMask, triggers, atStart, len);
        btTransform from(btQuaternion::getIdentity(), ToBt(origin));
        btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * len));
        w->bt().convexSweepTest(&sphere, from, to, cb);
        // Keeps the nearest hit over all worlds; on a tie the earlier world wins.
        if (cb.found && (!found || cb.hit.distance < hit.distance)) {
            hit = cb.hit;
            found = true;
        }
    }
    return found;
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const math::Vec3& center, float radius, uint32_t layerMask,
                                                  QueryTriggerInteraction q) {
    std::vector<Ref<Collider>> out;
    for (Collider* c : Overlap(center, radius, layerMask, q)) out.emplace_back(c);
    return out;
}

// Collects the full overlap list before testing it, so it costs about as much as OverlapSphere.
bool Physics::CheckSphere(const math::Vec3& center, float radius, uint32_t layerMask,
                          QueryTriggerInteraction q) {
    return !Overlap(center, radius, layerMask, q).empty();
}

}  // namespace engine
