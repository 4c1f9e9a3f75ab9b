#pragma once
// Bridge-internal: Bullet shapes from engine geometry.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/math/Types.h"

namespace engine::physics_detail {

// A convex hull that knows the planes of its faces (outward normal, offset: n.p + d = 0 on the
// face), for telling a face contact from an edge one. Hulls of many points keep no planes.
class HullShape : public btConvexHullShape {
  public:
    std::vector<btVector3> planes;  // w holds d
};

// A convex hull of points. Small hulls are shrunk by their collision margin so that the margin
// adds back exactly the original surface (only the edges come out slightly rounded).
std::unique_ptr<HullShape> MakeHull(const std::vector<math::Vec3>& points);

// True when a box or hull shape has a face through `localPoint` (within `tolerance`) whose
// outward normal is `localNormal` (within about a degree).
bool HasFaceAt(const btCollisionShape& shape, const btVector3& localNormal, const btVector3& localPoint,
               btScalar tolerance);

// Absolute values of a scale (mirroring does not change a collision shape).
math::Vec3 AbsScale(const math::Vec3& s);

}  // namespace engine::physics_detail
