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

std::unique_ptr<btConvexHullShape> MakeHull(const std::vector<math::Vec3>& points) {
    auto plain = [&points](float margin) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const auto& p : points) hull->addPoint(ToBt(p), false);
        hull->recalcLocalAabb();
        hull->setMargin(margin);
        return hull;
    };
    if (points.size() < 4 || points.size() > static_cast<size_t>(kMaxShrunkPoints)) return plain(0.0f);

    // The margin may not exceed a fifth of the thinnest extent, or the hull would turn inside out.
    math::Vec3 lo = points[0], hi = points[0];
    for (const auto& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    math::Vec3 ext = hi - lo;
    float margin = std::min(kHullMargin, 0.2f * std::min({ext.x, ext.y, ext.z}));
    if (margin <= 0.0f) return plain(0.0f);

    btAlignedObjectArray<btVector3> vertices;
    for (const auto& p : points) vertices.push_back(ToBt(p));
    btAlignedObjectArray<btVector3> planes;
    btGeometryUtil::getPlaneEquationsFromVertices(vertices, planes);
    for (int i = 0; i < planes.size(); ++i) planes[i][3] += margin;
    btAlignedObjectArray<btVector3> shrunk;
    btGeometryUtil::getVerticesFromPlaneEquations(planes, shrunk);
    if (shrunk.size() < 4) return plain(0.0f);

    auto hull = std::make_unique<btConvexHullShape>();
    for (int i = 0; i < shrunk.size(); ++i) hull->addPoint(shrunk[i], false);
    hull->recalcLocalAabb();
    hull->setMargin(margin);
    return hull;
}

}  // namespace engine::physics_detail
