#pragma once
// A linked GLSL program with its uniform locations looked up once. Include only from
// the GL backend (it pulls in epoxy, which must come before any other GL header).
#include <epoxy/gl.h>

#include <string>

namespace engine::gl {

class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    // Compiles and links; on failure returns false with the compiler's log in `error`.
    bool build(const std::string& name, const char* vertexSource, const char* fragmentSource, std::string* error);
    GLuint id() const { return id_; }
    // -1 for a uniform the program does not use (setting it is then a no-op in GL).
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void use() const { glUseProgram(id_); }

private:
    GLuint id_ = 0;
};

}  // namespace engine::gl
