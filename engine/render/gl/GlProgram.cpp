/*
 * Compiles a vertex and a fragment shader and links them into one GL program. A new program
 * replaces the old one only once linking has succeeded, so a failed build leaves the previous
 * program usable. Every GL call here needs a current context, the destructor's included.
 */
#include "engine/render/gl/GlProgram.h"

#include <algorithm>
#include <vector>

namespace engine::gl {
namespace {

GLuint compile(GLenum type, const char* source, std::string* log) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one byte, so that the buffer is a valid empty string when there is no log.
        std::vector<char> buf(static_cast<size_t>(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, buf.data());
        *log = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + buf.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

bool Program::build(const std::string& name, const char* vs, const char* fs, std::string* error) {
    std::string log;
    const GLuint v = compile(GL_VERTEX_SHADER, vs, &log);
    // Skipped after a vertex shader failure, so the log keeps the message of the shader that
    // failed.
    const GLuint f = v ? compile(GL_FRAGMENT_SHADER, fs, &log) : 0;
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (error) *error = "shader " + name + ": " + log;
        return false;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buf(static_cast<size_t>(std::max(len, 1)));
        glGetProgramInfoLog(p, len, nullptr, buf.data());
        glDeleteProgram(p);
        if (error) *error = "shader " + name + ": link: " + buf.data();
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = p;
    return true;
}

}  // namespace engine::gl
