/*
 * Packs engine mesh data into GL buffers and keeps one uploaded copy per living mesh. A caller
 * asks MeshCache::Of for a mesh and calls Draw on the result; DropUnused later deletes the copies
 * whose mesh has gone. The cache holds its meshes weakly, so it never keeps one alive. Building,
 * drawing and dropping need the GL context current.
 */
#include "frontend/GpuMesh.h"

#include <vector>

#include "engine/render/Mesh.h"

namespace frontend {

GpuMesh::GpuMesh(const engine::math::MeshData& mesh) {
    std::vector<float> vertices;
    vertices.reserve(mesh.positions.size() * 8);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const auto& p = mesh.positions[i];
        // Short normal or uv arrays are filled up with an upward normal and uv 0, so every vertex
        // has 8 floats.
        const auto n = i < mesh.normals.size() ? mesh.normals[i] : engine::math::Vec3(0, 1, 0);
        const auto uv = i < mesh.uvs.size() ? mesh.uvs[i] : engine::math::Vec2(0);
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    indexCount_ = static_cast<GLsizei>(mesh.indices.size());
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    // The vertex array records the element buffer and attribute pointers set while it is bound, so
    // it is bound first.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    // Byte offsets into the 32-byte vertex: the normal starts at 12, the uv at 24.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &ebo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::Draw() const {
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

const GpuMesh& MeshCache::Of(const std::shared_ptr<const engine::Mesh>& mesh) {
    Entry& e = meshes_[mesh.get()];
    // A new mesh at the address of a freed one gets buffers of its own.
    if (!e.gpu || e.mesh.expired()) {
        e.mesh = mesh;
        e.gpu = std::make_unique<GpuMesh>(mesh->data());
    }
    // The reference holds until DropUnused erases the entry.
    return *e.gpu;
}

void MeshCache::DropUnused() {
    std::erase_if(meshes_, [](const auto& entry) { return entry.second.mesh.expired(); });
}

}  // namespace frontend
