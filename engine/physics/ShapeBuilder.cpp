/*
 * Builds convex hulls for Bullet and answers whether a contact lies on a face of a shape. MakeHull
 * stores the planes of the unshrunk faces in the hull, and HasFaceAt later compares a contact's
 * normal and point with them.
 */
#include "engine/physics/ShapeBuilder.h"

#include <LinearMath/btGeometryUtil.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"

namespace engine::physics_detail {

namespace {
constexpr int kMaxShrunkPoints = 64;  // plane extraction grows with the fourth power of the count
constexpr float kHullMargin = 0.01f;
}  // namespace

math::Vec3 AbsScale(const math::Vec3& s) {
    return math::Vec3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
}

std::unique_ptr<HullShape> MakeHull(const std::vector<math::Vec3>& points) {
    btAlignedObjectArray<btVector3> vertices;
    for (const auto& p : points) vertices.push_back(ToBt(p));
    btAlignedObjectArray<btVector3> planes;
    // Fewer than 4 points enclose no volume, and above the limit the planes cost too much. Such
    // hulls get no planes and no margin.
    bool small = points.size() >= 4 && points.size() <= static_cast<size_t>(kMaxShrunkPoints);
    if (small) btGeometryUtil::getPlaneEquationsFromVertices(vertices, planes);
    auto keepPlanes = [&planes](HullShape& hull) {
        for (int i = 0; i < planes.size(); ++i) hull.planes.push_back(planes[i]);
    };
    auto plain = [&](float margin) {
        auto hull = std::make_unique<HullShape>();
        // The false puts off the bounds update for each point, so recalcLocalAabb has to follow
        // the loop.
        for (const auto& p : points) hull->addPoint(ToBt(p), false);
        hull->recalcLocalAabb();
        hull->setMargin(margin);
        keepPlanes(*hull);
        return hull;
    };
    if (!small) return plain(0.0f);

    // The margin may not exceed a fifth of the thinnest extent, or the hull would turn inside out.
    math::Vec3 lo = points[0], hi = points[0];
    for (const auto& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    math::Vec3 ext = hi - lo;
    float margin = std::min(kHullMargin, 0.2f * std::min({ext.x, ext.y, ext.z}));
    // A hull that is flat along an axis has no room to shrink.
    if (margin <= 0.0f) return plain(0.0f);

    btAlignedObjectArray<btVector3> inner = planes;
    // Raising d moves a face inwards: x = 0.5 has d = -0.5, and a margin of 0.01 makes it -0.49,
    // so the face lies at 0.49 and the margin restores 0.5.
    for (int i = 0; i < inner.size(); ++i) inner[i][3] += margin;
    btAlignedObjectArray<btVector3> shrunk;
    btGeometryUtil::getVerticesFromPlaneEquations(inner, shrunk);
    // Too few corners are left to form a solid, so the original points are used.
    if (shrunk.size() < 4) return plain(0.0f);

    auto hull = std::make_unique<HullShape>();
    for (int i = 0; i < shrunk.size(); ++i) hull->addPoint(shrunk[i], false);
    hull->recalcLocalAabb();
    hull->setMargin(margin);
    keepPlanes(*hull);
    return hull;
}

bool HasFaceAt(const btCollisionShape& shape, const btVector3& n, const btVector3& p, btScalar tolerance) {
    const btScalar kCos = 0.99985f;  // about one degree
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        for (int k = 0; k < 3; ++k) {
            // A unit normal can be this close to one axis only, so the first match decides.
            if (std::fabs(n[k]) < kCos) continue;
            btScalar face = n[k] > 0 ? half[k] : -half[k];
            return std::fabs(p[k] - face) <= tolerance;
        }
        return false;
    }
    if (auto* hull = dynamic_cast<const HullShape*>(&shape)) {
        for (const btVector3& plane : hull->planes) {
            btVector3 pn(plane.x(), plane.y(), plane.z());
            if (pn.dot(n) < kCos) continue;
            // Only the distance to the face's plane is measured, not whether the point lies inside
            // the face's outline.
            if (std::fabs(pn.dot(p) + plane[3]) <= tolerance) return true;
        }
    }
    return false;
}

}  // namespace engine::physics_detail
