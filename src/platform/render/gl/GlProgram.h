#pragma once
// A linked GLSL program built from our shader sources, with the #version line
// of the running GL (3.3 core or ES 3.00) and a variant's #defines in front,
// and its uniform locations looked up once.
#include <epoxy/gl.h>
#include <string>

namespace furrow {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (and the compiler's log) when a stage does not compile or link.
    bool Build(const char* vertex, const char* fragment, const std::string& defines, std::string* log);
    GLuint id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

    // True for an OpenGL ES context (phones), or when FURROW_GLSL_ES is set:
    // sources get "#version 300 es".
    static bool IsEs();

private:
    GLuint id_ = 0;
};

} // namespace furrow
