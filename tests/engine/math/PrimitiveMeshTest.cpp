/*
 * Checks the generated meshes by their geometry rather than by fixed vertex lists: valid indices,
 * unit normals, winding, extents, volume and hull points. Volume and Bounds reduce a mesh to a few
 * numbers that can be compared with textbook formulas.
 */
#include "engine/math/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine::math;

namespace {
// Kept by hand: a new kind is tested for consistency only once it is listed here.
const PrimitiveKind kAll[] = {PrimitiveKind::Box,     PrimitiveKind::Sphere, PrimitiveKind::Cylinder,
                              PrimitiveKind::Capsule, PrimitiveKind::Plane,  PrimitiveKind::Wedge};

// Signed volume by the divergence theorem: positive only for a closed mesh wound outward.
double Volume(const MeshData& m) {
    double v = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3& a = m.positions[m.indices[t]];
        const Vec3& b = m.positions[m.indices[t + 1]];
        const Vec3& c = m.positions[m.indices[t + 2]];
        // Each triangle forms a tetrahedron with the origin, of signed volume a·(b×c)/6. Over a
        // closed mesh the parts outside the shape cancel, so the position of the origin does not
        // matter.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

void Bounds(const std::vector<Vec3>& points, Vec3& lo, Vec3& hi) {
    // Starts inside out so that the first point sets both corners; an empty list leaves lo above
    // hi.
    lo = Vec3(1e9f), hi = Vec3(-1e9f);
    for (const Vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}
}  // namespace

TEST(PrimitiveMesh, EveryKindIsConsistentAndWoundOutward) {
    for (PrimitiveKind kind : kAll) {
        SCOPED_TRACE(PrimitiveMesh::Name(kind));
        const MeshData& m = PrimitiveMesh::Get(kind);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        // Must come before the triangle loop, which uses the indices to read positions and
        // normals.
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
        for (const Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-5f);
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const Vec3& a = m.positions[m.indices[t]];
            Vec3 cross = glm::cross(m.positions[m.indices[t + 1]] - a, m.positions[m.indices[t + 2]] - a);
            // The cross product of two edges must point to the same side as the stored normal.
            // Being strictly positive, the test also refuses triangles without area, whose cross
            // product is zero.
            ASSERT_GT(glm::dot(cross, m.normals[m.indices[t]]), 0.0f) << "triangle " << t / 3;
        }
        // Has no value until FromName succeeds; the ASSERT ends the test before it could be read
        // unset.
        PrimitiveKind back;
        ASSERT_TRUE(PrimitiveMesh::FromName(PrimitiveMesh::Name(kind), back));
        EXPECT_EQ(back, kind);
    }
}

TEST(PrimitiveMesh, ShapesHaveTheirSizesAndVolumes) {
    const double pi = 3.14159265358979;
    struct Case {
        PrimitiveKind kind;
        Vec3 lo, hi;
        double volume, tolerance;
    };
    // The capsule is a cylinder of radius 0.5 and height 1 plus one full ball: about 0.785 + 0.524
    // = 1.309.
    const Case cases[] = {
        {PrimitiveKind::Box, Vec3(-0.5f), Vec3(0.5f), 1.0, 1e-6},
        {PrimitiveKind::Wedge, Vec3(-0.5f), Vec3(0.5f), 0.5, 1e-6},
        {PrimitiveKind::Sphere, Vec3(-0.5f), Vec3(0.5f), 4.0 / 3.0 * pi * 0.125, 0.03},
        {PrimitiveKind::Cylinder, Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f), pi * 0.25 * 2, 0.03},
        {PrimitiveKind::Capsule, Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f),
         pi * 0.25 + 4.0 / 3.0 * pi * 0.125, 0.03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PrimitiveMesh::Name(c.kind));
        const MeshData& m = PrimitiveMesh::Get(c.kind);
        Vec3 lo, hi;
        Bounds(m.positions, lo, hi);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lo[i], c.lo[i], 1e-5f);
            EXPECT_NEAR(hi[i], c.hi[i], 1e-5f);
        }
        // The tolerance is a share of the volume. Round shapes get 3 percent because flat facets
        // only approximate the curve, while box and wedge must match almost exactly.
        EXPECT_NEAR(Volume(m), c.volume, c.volume * c.tolerance);
    }
    // Handled apart from the table, since a flat open sheet encloses no volume.
    const MeshData& plane = PrimitiveMesh::Get(PrimitiveKind::Plane);
    Vec3 lo, hi;
    Bounds(plane.positions, lo, hi);
    EXPECT_EQ(lo, Vec3(-5, 0, -5));
    EXPECT_EQ(hi, Vec3(5, 0, 5));
    for (const Vec3& n : plane.normals) EXPECT_EQ(n, Vec3(0, 1, 0));
}

TEST(PrimitiveMesh, WedgeSlopesDownTowardPlusZ) {
    const MeshData& m = PrimitiveMesh::Get(PrimitiveKind::Wedge);
    for (const Vec3& p : m.positions) {
        if (p.y > 0) {
            EXPECT_EQ(p.z, -0.5f);  // full height only at the back
        }
    }
    // About (0, 0.707, 0.707), the normal of a face falling from the top back edge to the bottom
    // front edge.
    const Vec3 slope = glm::normalize(Vec3(0, 1, 1));
    EXPECT_TRUE(std::any_of(m.normals.begin(), m.normals.end(),
                            [&](const Vec3& n) { return glm::length(n - slope) < 1e-5f; }));
}

TEST(PrimitiveMesh, HullPointsSpanTheShape) {
    EXPECT_EQ(PrimitiveMesh::ConvexHullPoints(PrimitiveKind::Box).size(), 8u);
    EXPECT_EQ(PrimitiveMesh::ConvexHullPoints(PrimitiveKind::Wedge).size(), 6u);
    EXPECT_EQ(PrimitiveMesh::ConvexHullPoints(PrimitiveKind::Plane).size(), 4u);
    for (PrimitiveKind kind : {PrimitiveKind::Sphere, PrimitiveKind::Capsule, PrimitiveKind::Cylinder}) {
        const auto& hull = PrimitiveMesh::ConvexHullPoints(kind);
        Vec3 lo, hi, mlo, mhi;
        Bounds(hull, lo, hi);
        Bounds(PrimitiveMesh::Get(kind).positions, mlo, mhi);
        // Exact equality: the hull must reach the very same floats as the mesh, not nearly equal
        // ones.
        EXPECT_EQ(lo, mlo);
        EXPECT_EQ(hi, mhi);
        EXPECT_LT(hull.size(), PrimitiveMesh::Get(kind).positions.size());  // duplicates dropped
    }
}
