#pragma once
// Plain geometry of the built-in primitive shapes, shared by physics (hulls, triangle meshes) and
// rendering. All shapes are centred on the origin in their own space:
// - Box: the unit cube, [-0.5, 0.5] on every axis.
// - Sphere: radius 0.5.
// - Cylinder: radius 0.5, height 2 along Y (y in [-1, 1]), with flat caps.
// - Capsule: radius 0.5, height 2 along Y overall (hemispheres centred at y = +-0.5).
// - Plane: 10 x 10 in XZ at y = 0, facing +Y, built of 10 x 10 quads.
// - Wedge: a ramp on the unit box footprint: the bottom face is y = -0.5 over x, z in [-0.5, 0.5];
//   the back face (z = -0.5) is full height, up to y = 0.5; the slope falls from that top edge to
//   the bottom front edge (z = +0.5, y = -0.5). Its bounds are the unit cube's.
//
// Triangles: indices in threes; for every triangle (a, b, c), Cross(b - a, c - a) points out of
// the shape (along the face normal). Normals are unit vertex normals (flat shapes get their own
// vertices per face, so edges stay hard); UVs run 0..1 across each face or around the shape.
#include <cstdint>
#include <vector>

#include "engine/math/Types.h"

namespace engine::math {

enum class PrimitiveKind { Box, Sphere, Cylinder, Capsule, Plane, Wedge };

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;

    std::size_t TriangleCount() const { return indices.size() / 3; }
};

class PrimitiveMesh {
  public:
    // The shared geometry of a kind, built once (thread-safe) and never changed.
    static const MeshData& Get(PrimitiveKind kind);
    // Points whose convex hull is the shape (the mesh's distinct vertex positions; the corners for
    // box, wedge and plane).
    static const std::vector<Vec3>& ConvexHullPoints(PrimitiveKind kind);
    // The kind's name as written in content ("Box", "Sphere", ...), and back; false when unknown.
    static const char* Name(PrimitiveKind kind);
    static bool FromName(const char* name, PrimitiveKind& kind);

    static MeshData Box();
    static MeshData Sphere(int longitudes = 24, int latitudes = 16);
    static MeshData Cylinder(int segments = 24);
    static MeshData Capsule(int longitudes = 24, int capRings = 8);
    static MeshData Plane(int cells = 10);
    static MeshData Wedge();
};

}  // namespace engine::math
