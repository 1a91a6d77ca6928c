/*
 * Compiles a vertex and a fragment shader behind a shared head of #version line and defines, and
 * links them into one GL program. The new program replaces the held one only after a successful
 * link, so a failed Build leaves the old one usable. Messages are appended to the caller's log,
 * marked with their stage.
 */
#include "platform/render/gl/GlProgram.h"
#include <cstdlib>
#include <vector>

namespace furrow {
namespace {
// The compiler's or linker's message about a shader or program.
template <typename GetIv, typename GetLog> std::string InfoLog(GLuint object, GetIv getiv, GetLog getlog) {
    GLint len = 0;
    getiv(object, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so an object without a log still gives a terminated string.
    std::vector<char> buf(static_cast<size_t>(len > 1 ? len : 1));
    getlog(object, len, nullptr, buf.data());
    return buf.data();
}

GLuint Compile(GLenum stage, const std::string& source, std::string* log) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (log) *log += std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::IsEs() {
    // FURROW_GLSL_ES=1 builds the phone's shader dialect on a desktop GL that
    // accepts it (OpenGL 4.3 or ES3 compatibility), to check the shaders there.
    static const bool forced = std::getenv("FURROW_GLSL_ES") != nullptr;
    // Needs a current GL context, which epoxy asks for its kind.
    return forced || !epoxy_is_desktop_gl();
}

bool GlProgram::Build(const char* vertex, const char* fragment, const std::string& defines, std::string* log) {
    const std::string head = std::string(IsEs() ? "#version 300 es\n" : "#version 330 core\n") + defines;
    GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, log);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, head + fragment, log) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL keeps a deleted shader while it is attached, so both go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (log) *log += "link: " + InfoLog(p, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(p);
        return false;
    }
    // Uniform locations of the old program don't carry over; look them up again.
    if (id_) glDeleteProgram(id_);
    id_ = p;
    return true;
}

} // namespace furrow
