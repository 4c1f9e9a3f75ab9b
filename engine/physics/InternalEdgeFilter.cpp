#include "engine/physics/InternalEdgeFilter.h"

#include <algorithm>

#include "engine/physics/ShapeBuilder.h"

namespace engine::physics_detail {

namespace {

constexpr btScalar kPlaneTolerance = 0.005f;  // how far off a face plane a point may lie
constexpr btScalar kSameNormal = 0.99996f;    // normals within half a degree need no help

bool IsMover(const btCollisionObject* o) {
    return !o->isStaticOrKinematicObject();
}

// Tiles are boxes and hulls placed on their own (not parts of a compound).
bool IsTile(const btCollisionObject* o) {
    int type = o->getCollisionShape()->getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == CONVEX_HULL_SHAPE_PROXYTYPE;
}

bool FaceOf(const btCollisionObject* ground, const btVector3& worldNormal, const btVector3& worldPoint) {
    const btTransform& t = ground->getWorldTransform();
    btVector3 n = t.getBasis().transpose() * worldNormal;
    btVector3 p = t.invXform(worldPoint);
    return HasFaceAt(*ground->getCollisionShape(), n, p, kPlaneTolerance);
}

}  // namespace

void InternalEdgeFilter::Run(btDispatcher& dispatcher) {
    touches_.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
        int n = man->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* a = man->getBody0();
        const btCollisionObject* b = man->getBody1();
        bool aMoves = IsMover(a), bMoves = IsMover(b);
        if (aMoves == bMoves) continue;
        const btCollisionObject* ground = aMoves ? b : a;
        if (!ground->hasContactResponse() || !IsTile(ground)) continue;
        for (int i = 0; i < n; ++i) {
            const btManifoldPoint& pt = man->getContactPoint(i);
            // Bullet's normal points from body 1 toward body 0.
            btVector3 normal = aMoves ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            btVector3 where = aMoves ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA();
            touches_.push_back(
                {man, i, aMoves ? a : b, ground, normal, where, FaceOf(ground, normal, where)});
        }
    }
    if (touches_.size() < 2) return;

    drop_.clear();
    for (const Touch& e : touches_) {
        if (e.face) continue;
        for (const Touch& f : touches_) {
            if (!f.face || f.mover != e.mover || f.ground == e.ground) continue;
            if (e.normal.dot(f.normal) > kSameNormal) continue;
            // The edge lies on the face's plane, and its own collider has a face there too.
            if (btFabs(f.normal.dot(e.where - f.where)) > kPlaneTolerance) continue;
            if (!FaceOf(e.ground, f.normal, e.where)) continue;
            drop_.emplace_back(e.manifold, e.point);
            break;
        }
    }
    // Remove from the highest index down, so the remaining indices stay valid.
    std::sort(drop_.begin(), drop_.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second > y.second;
    });
    for (auto& [man, i] : drop_) man->removeContactPoint(i);
}

}  // namespace engine::physics_detail
