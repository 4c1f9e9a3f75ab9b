/*
 * Collects coloured quads on the CPU as plain triangles and streams them to one vertex buffer. A
 * round is Clear, Add for each quad, Upload once, then Draw for the ranges wanted; quads added
 * after Upload are not in the buffer yet.
 */
#include "frontend/QuadBatch.h"

namespace frontend {

QuadBatch::QuadBatch() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    // The pointers refer to the buffer by name, so they stay valid when Upload gives it new
    // storage.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

size_t QuadBatch::Add(const std::array<glm::vec2, 4>& c, const std::array<glm::vec2, 4>& uv,
                      const glm::vec4& color) {
    return Add(std::array<glm::vec3, 4>{glm::vec3(c[0], 0.0f), glm::vec3(c[1], 0.0f), glm::vec3(c[2], 0.0f),
                                        glm::vec3(c[3], 0.0f)},
               uv, color);
}

size_t QuadBatch::Add(const std::array<glm::vec3, 4>& c, const std::array<glm::vec2, 4>& uv,
                      const glm::vec4& color) {
    const size_t first = vertices_.size();
    // Two triangles share the diagonal from corner 0 to 2. A quad takes 6 vertices, so the second
    // quad starts at index 6.
    for (size_t i : {0u, 1u, 2u, 0u, 2u, 3u}) vertices_.push_back({c[i], uv[i], color});
    return first;
}

void QuadBatch::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > capacity_) {
        // Twice the need leaves room to grow: 21600 bytes reserve 43200, and later uploads up to
        // that size reuse the storage.
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
}

void QuadBatch::Draw(size_t first, size_t count) const {
    if (!count) return;
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

}  // namespace frontend
