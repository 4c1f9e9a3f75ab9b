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
            touches_.push_back({man, i, aMoves ? a : b, ground, normal, where, false});
        }
    }
    if (touches_.size() < 2) return;

    // Only a body touching two tiles can meet an inner edge; faces are worked out for those alone.
    std::sort(touches_.begin(), touches_.end(),
              [](const Touch& x, const Touch& y) { return x.mover < y.mover; });
    drop_.clear();
    for (size_t begin = 0; begin < touches_.size();) {
        size_t end = begin + 1;
        bool severalTiles = false;
        while (end < touches_.size() && touches_[end].mover == touches_[begin].mover) {
            severalTiles |= touches_[end].ground != touches_[begin].ground;
            ++end;
        }
        if (severalTiles) {
            for (size_t k = begin; k < end; ++k)
                touches_[k].face = FaceOf(touches_[k].ground, touches_[k].normal, touches_[k].where);
            for (size_t k = begin; k < end; ++k) {
                const Touch& e = touches_[k];
                if (e.face) continue;
                for (size_t f = begin; f < end; ++f) {
                    const Touch& face = touches_[f];
                    if (!face.face || face.ground == e.ground) continue;
                    if (e.normal.dot(face.normal) > kSameNormal) continue;
                    // The edge lies on the face's plane, and its own collider has a face there too.
                    if (btFabs(face.normal.dot(e.where - face.where)) > kPlaneTolerance) continue;
                    if (!FaceOf(e.ground, face.normal, e.where)) continue;
                    drop_.emplace_back(e.manifold, e.point);
                    break;
                }
            }
        }
        begin = end;
    }
    // Remove from the highest index down, so the remaining indices stay valid.
    std::sort(drop_.begin(), drop_.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second > y.second;
    });
    for (auto& [man, i] : drop_) man->removeContactPoint(i);
}

}  // namespace engine::physics_detail
