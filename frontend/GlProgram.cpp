/*
 * Compiles a vertex and a fragment shader, links them and caches uniform locations. A constructor
 * that throws never reaches the destructor, so the failure paths free the GL objects made so far
 * before the exception leaves. All of it needs a current GL context.
 */
#include "frontend/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace frontend {

namespace {
GLuint Compile(const std::string& name, GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // Holds at least one zeroed char, so a log of length 0 still reads as a terminated string.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(s, length, nullptr, log.data());
        glDeleteShader(s);
        throw std::runtime_error("shader " + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 ": " + log.data());
    }
    return s;
}
}  // namespace

GlProgram::GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource)
    : name_(name) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Once attached, the shaders are only marked for deletion and go when the program does, so
    // their ids need not be kept.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(id_, length, nullptr, log.data());
        glDeleteProgram(id_);
        throw std::runtime_error("shader " + name + " (link): " + log.data());
    }
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

GLint GlProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    GLint at = glGetUniformLocation(id_, uniform);
    // A missing uniform is cached as -1 too; GL ignores writes to that location, so Set on a
    // uniform the linker dropped does nothing.
    locations_.emplace(uniform, at);
    return at;
}

}  // namespace frontend
