#pragma once
// Bridge-internal: Bullet shapes from engine geometry.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/math/Types.h"

namespace engine::physics_detail {

// A convex hull of points. Small hulls are shrunk by their collision margin so that the margin
// adds back exactly the original surface (only the edges come out slightly rounded).
std::unique_ptr<btConvexHullShape> MakeHull(const std::vector<math::Vec3>& points);

// Absolute values of a scale (mirroring does not change a collision shape).
math::Vec3 AbsScale(const math::Vec3& s);

}  // namespace engine::physics_detail
