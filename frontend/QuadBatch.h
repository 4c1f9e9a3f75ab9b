#pragma once
// QuadBatch: quads (positions, uv, colour) collected for a frame, uploaded in one go and drawn in
// ranges, each range with its own program settings. The UI's are in screen pixels (z 0), the
// world's (particles, text meshes) in world space.
#include <epoxy/gl.h>

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace frontend {

class QuadBatch {
  public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    void Clear() { vertices_.clear(); }
    // Corners lower-left, upper-left, upper-right, lower-right with their uvs; returns the index
    // of the quad's first vertex.
    size_t Add(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uvs,
               const glm::vec4& color);
    size_t Add(const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& uvs,
               const glm::vec4& color);
    size_t size() const { return vertices_.size(); }
    void Upload();
    // Draws the vertices [first, first + count) as triangles.
    void Draw(size_t first, size_t count) const;

  private:
    std::vector<Vertex> vertices_;
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
};

}  // namespace frontend
