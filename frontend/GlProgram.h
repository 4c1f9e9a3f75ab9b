/*
 * Wraps a linked shader program whose GL id belongs to this object. Set writes to whichever
 * program is current, so Use has to come first; the driver is asked for a location on a name's
 * first Set, and later ones take it from the map.
 */
#pragma once
// GlProgram: one linked GLSL 3.30 program with its uniforms looked up by name once.
#include <epoxy/gl.h>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <unordered_map>

namespace frontend {

class GlProgram {
  public:
    // Compiles and links; throws std::runtime_error with the driver's log, naming `name`.
    GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    // A copy would delete the same program twice; declaring this also rules out moves.
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(id_); }
    GLint Location(const char* uniform);

    // The argument's type picks the GL call: samplers need an int, and a float uniform needs 1.0f
    // rather than 1, since GL rejects glUniform1i on it.
    void Set(const char* uniform, int v) { glUniform1i(Location(uniform), v); }
    void Set(const char* uniform, float v) { glUniform1f(Location(uniform), v); }
    void Set(const char* uniform, const glm::vec2& v) { glUniform2f(Location(uniform), v.x, v.y); }
    void Set(const char* uniform, const glm::vec3& v) { glUniform3f(Location(uniform), v.x, v.y, v.z); }
    void Set(const char* uniform, const glm::vec4& v) { glUniform4f(Location(uniform), v.x, v.y, v.z, v.w); }
    void Set(const char* uniform, const glm::mat3& m) {
        // glm stores columns first, as GL expects, hence no transpose.
        glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, &m[0][0]);
    }
    void Set(const char* uniform, const glm::mat4& m) {
        glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, &m[0][0]);
    }

  private:
    std::string name_;
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace frontend
