/*
 * Supplies shared, read-only meshes: the primitives from a table built once, others through
 * Resources, whose files Parse turns into mesh data. Bounds are not cached; each call walks all
 * the positions.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "engine/assets/Resources.h"
#include "engine/render/AssetFile.h"

namespace engine {

math::Vec3 Mesh::boundsMin() const {
    if (data_.positions.empty()) return math::Vec3(0.0f);
    // Starts from a real vertex, not from zero, so a mesh lying wholly in positive space does not
    // get the origin pulled into its bounds.
    math::Vec3 lo = data_.positions.front();
    for (auto& p : data_.positions) lo = glm::min(lo, p);
    return lo;
}

math::Vec3 Mesh::boundsMax() const {
    if (data_.positions.empty()) return math::Vec3(0.0f);
    math::Vec3 hi = data_.positions.front();
    for (auto& p : data_.positions) hi = glm::max(hi, p);
    return hi;
}

std::shared_ptr<const Mesh> Mesh::Primitive(math::PrimitiveKind kind) {
    static std::array<std::shared_ptr<const Mesh>, 6> meshes;
    static std::once_flag once;
    // The first call builds all six primitives, even if threads arrive together; later calls only
    // index the table. The kind must therefore have a value from 0 to 5.
    std::call_once(once, [] {
        for (int i = 0; i < 6; ++i) {
            auto k = static_cast<math::PrimitiveKind>(i);
            meshes[static_cast<size_t>(i)] =
                std::make_shared<const Mesh>(math::PrimitiveMesh::Name(k), math::PrimitiveMesh::Get(k));
        }
    });
    return meshes[static_cast<size_t>(kind)];
}

std::shared_ptr<const Mesh> Mesh::Find(const std::string& nameOrPath) {
    math::PrimitiveKind kind;
    // Primitive names are tried first, so an asset whose path equals one cannot be reached through
    // here.
    if (math::PrimitiveMesh::FromName(nameOrPath.c_str(), kind)) return Primitive(kind);
    return Resources::Load<Mesh>(nameOrPath);
}

std::shared_ptr<const Mesh> Mesh::Parse(const std::string& path, const std::string& file,
                                        const std::string& content) {
    render::AssetFile f(file, content);
    const auto& j = f.root();
    f.OnlyMembers(j, "", {"positions", "indices", "normals", "uvs"});
    math::MeshData data;
    auto it = j.find("positions");
    if (it == j.end())
        f.Issue("/positions", "a mesh needs its positions");
    else
        f.Read(*it, "/positions", data.positions);
    it = j.find("indices");
    // Read as signed integers so that a negative index can be reported before the cast to uint32_t
    // would turn it into a huge one.
    std::vector<int> indices;
    if (it == j.end())
        f.Issue("/indices", "a mesh needs its triangle indices");
    else
        f.Read(*it, "/indices", indices);
    if (auto n = j.find("normals"); n != j.end()) f.Read(*n, "/normals", data.normals);
    if (auto u = j.find("uvs"); u != j.end()) f.Read(*u, "/uvs", data.uvs);
    // Ends the reading stage, so that missing or unreadable members are dealt with before the
    // checks below compare the arrays with each other.
    f.Finish();

    if (indices.size() % 3 != 0)
        f.Issue("/indices", std::to_string(indices.size()) + " indices are not whole triangles");
    for (size_t i = 0; i < indices.size(); ++i) {
        // With 4 positions the valid indices are 0 to 3. Only the first bad index is reported, to
        // keep one mistake from flooding the message.
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= data.positions.size()) {
            f.Issue("/indices/" + std::to_string(i),
                    "index " + std::to_string(indices[i]) + " is not one of the " +
                        std::to_string(data.positions.size()) + " positions");
            break;
        }
        data.indices.push_back(static_cast<uint32_t>(indices[i]));
    }
    // An empty array passes as if the member were absent.
    if (!data.normals.empty() && data.normals.size() != data.positions.size())
        f.Issue("/normals", "expected one normal per position");
    if (!data.uvs.empty() && data.uvs.size() != data.positions.size())
        f.Issue("/uvs", "expected one UV per position");
    f.Finish();
    return std::make_shared<const Mesh>(path, std::move(data));
}

}  // namespace engine
