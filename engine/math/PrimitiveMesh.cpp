/*
 * Generates the vertices, normals, texture coordinates and triangle indices of six simple shapes
 * centred on the origin. The shape functions feed a Builder, which appends to one MeshData and
 * settles each triangle's winding from its normals; curved shapes and the plane lay out rows of
 * vertices that JoinRings connects. Get builds the meshes once and shares them, and
 * ConvexHullPoints derives its point sets from those. Tables indexed by PrimitiveKind must keep
 * the same order as its numeric values.
 */
#include "engine/math/PrimitiveMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/math/Scalar.h"

namespace engine::math {

namespace {

// Appends to a mesh it does not own, so the MeshData must outlive it. The three vertex arrays grow
// together and share one index.
class Builder {
  public:
    explicit Builder(MeshData& m) : m_(m) {}

    // The normal is normalized here, so it must not have zero length. Returns the index that
    // Triangle and Quad expect.
    std::uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        m_.positions.push_back(p);
        m_.normals.push_back(glm::normalize(n));
        m_.uvs.push_back(uv);
        return static_cast<std::uint32_t>(m_.positions.size() - 1);
    }

    // Adds the triangle wound so that its cross product points along the vertices' normals;
    // degenerate triangles (at the poles of a sphere) are left out.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& p = m_.positions;
        // The cross product's length is twice the triangle's area, so a near-zero square means
        // that corners coincide or lie on a line.
        Vec3 cross = glm::cross(p[b] - p[a], p[c] - p[a]);
        if (glm::dot(cross, cross) < 1e-14f) return;
        Vec3 n = m_.normals[a] + m_.normals[b] + m_.normals[c];
        // Swapping two corners reverses the winding, so callers need not care about the direction
        // in which they list them.
        if (glm::dot(cross, n) < 0) std::swap(b, c);
        m_.indices.insert(m_.indices.end(), {a, b, c});
    }

    // Splits along the diagonal from a to c, so the corners must follow the edge round. When two
    // neighbouring corners coincide, as at a pole, one half is dropped and the other remains.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // A flat face through four corners in order round its edge.
    void FlatQuad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) {
        Vec3 n = glm::normalize(glm::cross(p1 - p0, p2 - p0));
        if (glm::dot(n, (p0 + p1 + p2 + p3) * 0.25f) < 0) n = -n;  // faces point away from the centre
        // Each face gets vertices of its own, which keeps its normal flat and the edges hard. C++
        // leaves the order of these four Vertex calls open, but each returned index still belongs
        // to its own corner.
        Quad(Vertex(p0, n, {0, 0}), Vertex(p1, n, {1, 0}), Vertex(p2, n, {1, 1}), Vertex(p3, n, {0, 1}));
    }

    void FlatTriangle(const Vec3& p0, const Vec3& p1, const Vec3& p2) {
        Vec3 n = glm::normalize(glm::cross(p1 - p0, p2 - p0));
        // Uses the origin as the inside of the solid, so the face centre must lie on the outer
        // side of it for the flip to work.
        if (glm::dot(n, (p0 + p1 + p2) / 3.0f) < 0) n = -n;
        Triangle(Vertex(p0, n, {0, 0}), Vertex(p1, n, {1, 0}), Vertex(p2, n, {0, 1}));
    }

  private:
    MeshData& m_;
};

// A ring direction at longitude index j of n (the seam repeats index 0 exactly).
Vec3 RingDirection(int j, int n, float sinTheta, float cosTheta) {
    // The modulo makes j == n give bit-for-bit the same direction as j == 0. Angles start at +Z
    // and turn towards +X: with n = 4, index 1 points along +X.
    float phi = 2.0f * kPi * static_cast<float>(j % n) / static_cast<float>(n);
    return Vec3(sinTheta * std::sin(phi), cosTheta, sinTheta * std::cos(phi));
}

// Rows of rings joined by quads; ring r has n + 1 vertices starting at first + r * (n + 1).
void JoinRings(Builder& b, std::uint32_t first, int rings, int n) {
    const std::uint32_t stride = static_cast<std::uint32_t>(n + 1);
    for (int r = 0; r + 1 < rings; ++r) {
        for (int j = 0; j < n; ++j) {
            // With n = 3 the stride is 4, so ring 1 at j = 0 joins vertices 4, 5, 9 and 8. The
            // last column uses the extra seam vertex instead of wrapping back to the first.
            std::uint32_t a = first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(j);
            b.Quad(a, a + 1, a + 1 + stride, a + stride);
        }
    }
}

// Keeps the first of any points closer than about 1e-6. Each point is compared with all those kept
// so far, so the cost grows with the square of the count.
std::vector<Vec3> Distinct(const std::vector<Vec3>& points) {
    std::vector<Vec3> out;
    for (const Vec3& p : points) {
        bool seen = false;
        for (const Vec3& q : out) {
            if (glm::dot(p - q, p - q) < 1e-12f) {
                seen = true;
                break;
            }
        }
        if (!seen) out.push_back(p);
    }
    return out;
}

constexpr std::array<const char*, 6> kNames = {"Box", "Sphere", "Cylinder", "Capsule", "Plane", "Wedge"};

}  // namespace

// Six separate faces give 24 vertices and 36 indices for a cube of side 1.
MeshData PrimitiveMesh::Box() {
    MeshData m;
    Builder b(m);
    const float h = 0.5f;
    b.FlatQuad({h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h});      // +X
    b.FlatQuad({-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h});  // -X
    b.FlatQuad({-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h});      // +Y
    b.FlatQuad({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h});  // -Y
    b.FlatQuad({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h});      // +Z
    b.FlatQuad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h});  // -Z
    return m;
}

MeshData PrimitiveMesh::Wedge() {
    MeshData m;
    Builder b(m);
    const float h = 0.5f;
    b.FlatQuad({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h});  // bottom
    b.FlatQuad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h});  // back, full height
    // The centre of this face is the origin itself, so FlatQuad's outward test yields 0 and does
    // not flip. The corner order alone gives the normal (0, 1, 1) before scaling; reversing it
    // would turn the slope inwards.
    b.FlatQuad({-h, -h, h}, {h, -h, h}, {h, h, -h}, {-h, h, -h});    // slope
    b.FlatTriangle({h, -h, -h}, {h, -h, h}, {h, h, -h});             // +X side
    b.FlatTriangle({-h, -h, h}, {-h, -h, -h}, {-h, h, -h});          // -X side
    return m;
}

// Latitude rows run from the top pole to the bottom one. Sphere(3, 2) has 3 rows of 4 vertices and
// 6 triangles, since each quad touching a pole loses one half.
MeshData PrimitiveMesh::Sphere(int longitudes, int latitudes) {
    longitudes = std::max(3, longitudes);
    latitudes = std::max(2, latitudes);
    MeshData m;
    Builder b(m);
    for (int i = 0; i <= latitudes; ++i) {
        float theta = kPi * static_cast<float>(i) / static_cast<float>(latitudes);
        // The sine of a rounded pi is not exactly 0, so the last row is forced onto the axis; its
        // vertices then coincide.
        float s = i == latitudes ? 0.0f : std::sin(theta), c = std::cos(theta);
        for (int j = 0; j <= longitudes; ++j) {
            Vec3 n = RingDirection(j, longitudes, s, c);
            b.Vertex(n * 0.5f, n,
                     {static_cast<float>(j) / longitudes, 1.0f - static_cast<float>(i) / latitudes});
        }
    }
    JoinRings(b, 0, latitudes + 1, longitudes);
    return m;
}

MeshData PrimitiveMesh::Capsule(int longitudes, int capRings) {
    longitudes = std::max(3, longitudes);
    capRings = std::max(1, capRings);
    MeshData m;
    Builder b(m);
    const int rings = 2 * capRings + 2;  // the equator is doubled: one ring per hemisphere
    for (int r = 0; r < rings; ++r) {
        // With capRings = 2 the six rings use latitude steps 0, 1, 2, 2, 3, 4. The repeated step 2
        // is the equator, once at y = 0.5 and once at y = -0.5, and the quads between the two form
        // the straight side.
        int i = r <= capRings ? r : r - 1;  // latitude step 0 .. 2 * capRings
        float theta = kPi * static_cast<float>(i) / static_cast<float>(2 * capRings);
        float yOffset = r <= capRings ? 0.5f : -0.5f;
        float s = i == 2 * capRings ? 0.0f : std::sin(theta), c = std::cos(theta);
        float y = yOffset + 0.5f * c;
        for (int j = 0; j <= longitudes; ++j) {
            Vec3 n = RingDirection(j, longitudes, s, c);
            // The offset moves the position but not the normal, so shading stays smooth where the
            // caps meet the side. The whole shape spans y from -1 to 1.
            b.Vertex(n * 0.5f + Vec3(0, yOffset, 0), n,
                     {static_cast<float>(j) / longitudes, (y + 1.0f) * 0.5f});
        }
    }
    JoinRings(b, 0, rings, longitudes);
    return m;
}

MeshData PrimitiveMesh::Cylinder(int segments) {
    segments = std::max(3, segments);
    MeshData m;
    Builder b(m);
    // The side has its own two rings with horizontal normals. The caps below repeat the rim with
    // vertical normals, which gives a hard edge.
    for (float y : {1.0f, -1.0f}) {
        for (int j = 0; j <= segments; ++j) {
            Vec3 n = RingDirection(j, segments, 1.0f, 0.0f);
            b.Vertex(n * 0.5f + Vec3(0, y, 0), n, {static_cast<float>(j) / segments, (y + 1.0f) * 0.5f});
        }
    }
    JoinRings(b, 0, 2, segments);
    for (float y : {1.0f, -1.0f}) {
        Vec3 n(0, y, 0);
        std::uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
        std::uint32_t first = 0;
        for (int j = 0; j < segments; ++j) {
            Vec3 d = RingDirection(j, segments, 1.0f, 0.0f);
            // Maps the rim onto a circle in texture space: d.x and d.z run from -1 to 1, so the
            // coordinates run from 0 to 1.
            std::uint32_t v = b.Vertex(d * 0.5f + Vec3(0, y, 0), n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
            if (j == 0) first = v;
        }
        for (int j = 0; j < segments; ++j) {
            std::uint32_t a = first + static_cast<std::uint32_t>(j);
            // A cap rim has no seam vertex, so the last segment wraps to the first. Triangle turns
            // the winding round for the bottom cap.
            std::uint32_t c = first + static_cast<std::uint32_t>((j + 1) % segments);
            b.Triangle(centre, a, c);
        }
    }
    return m;
}

// Covers 10 by 10 units at y = 0 whatever the cell count; Plane(1) has 4 vertices and 2 triangles.
MeshData PrimitiveMesh::Plane(int cells) {
    cells = std::max(1, cells);
    MeshData m;
    Builder b(m);
    const Vec3 up(0, 1, 0);
    for (int i = 0; i <= cells; ++i) {
        for (int j = 0; j <= cells; ++j) {
            float u = static_cast<float>(j) / cells, v = static_cast<float>(i) / cells;
            b.Vertex({-5.0f + 10.0f * u, 0.0f, -5.0f + 10.0f * v}, up, {u, v});
        }
    }
    // Each grid row counts as a ring of cells + 1 vertices, which matches the stride JoinRings
    // assumes.
    JoinRings(b, 0, cells + 1, cells);
    return m;
}

// The first call builds all six meshes, and the returned reference stays valid until the program's
// statics are destroyed. kind is used as an index without a range check.
const MeshData& PrimitiveMesh::Get(PrimitiveKind kind) {
    static const std::array<MeshData, 6> meshes = {Box(), Sphere(), Cylinder(), Capsule(), Plane(), Wedge()};
    return meshes[static_cast<std::size_t>(kind)];
}

const std::vector<Vec3>& PrimitiveMesh::ConvexHullPoints(PrimitiveKind kind) {
    // Removing duplicates reduces the box from 24 vertices to 8 points and the wedge from 18 to 6.
    // Points that are not hull corners, such as the centres of the cylinder's caps, stay in the
    // set.
    static const std::array<std::vector<Vec3>, 6> hulls = [] {
        std::array<std::vector<Vec3>, 6> h;
        for (std::size_t k = 0; k < h.size(); ++k)
            h[k] = Distinct(Get(static_cast<PrimitiveKind>(k)).positions);
        // The plane's hull is its four corners.
        h[static_cast<std::size_t>(PrimitiveKind::Plane)] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
        return h;
    }();
    return hulls[static_cast<std::size_t>(kind)];
}

const char* PrimitiveMesh::Name(PrimitiveKind kind) {
    return kNames[static_cast<std::size_t>(kind)];
}

// Matches the whole name, case included. kind is written only on success.
bool PrimitiveMesh::FromName(const char* name, PrimitiveKind& kind) {
    if (name == nullptr) return false;
    for (std::size_t k = 0; k < kNames.size(); ++k) {
        if (std::strcmp(kNames[k], name) == 0) {
            kind = static_cast<PrimitiveKind>(k);
            return true;
        }
    }
    return false;
}

}  // namespace engine::math
