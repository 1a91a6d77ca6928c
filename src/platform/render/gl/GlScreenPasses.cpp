#include "platform/render/gl/GlScreenPasses.h"
#include "platform/core/Log.h"
#include "platform/math/Color.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/Material.h"
#include "platform/render/scene/ScreenPass.h"

namespace furrow {
namespace {

const char* kQuadVertex = R"(
layout(location = 0) in vec2 aCorner;
out vec2 vUV;
void main() {
    vUV = aCorner * 0.5 + 0.5;
    gl_Position = vec4(aCorner, 0.0, 1.0);
}
)";

// Water running down the screen: the picture is looked up through the
// normal map (red and green its slope), which is tiled over the screen and
// scrolled down; where the water is, the picture is also lightened a touch
// by the opacity. The weight fades the whole pass in and out.
const char* kStreaksFragment = R"(
precision highp float;
in vec2 vUV;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uScene;
uniform sampler2D uNormal;
uniform vec4 uOffsetScale;
uniform float uIntensity;
uniform float uAlpha;
uniform float uWeight;
void main() {
    vec2 nuv = vec2(vUV.x * uOffsetScale.z + uOffsetScale.x, vUV.y * uOffsetScale.w + uOffsetScale.y);
    vec3 n = texture(uNormal, nuv).rgb;
    vec2 slope = n.rg * 2.0 - 1.0;
    float wet = clamp(length(slope) * 3.0, 0.0, 1.0);
    vec3 base = texture(uScene, vUV).rgb;
    vec3 bent = texture(uScene, vUV + slope * 0.03 * uIntensity).rgb;
    vec3 c = mix(base, bent + vec3(uAlpha * 2.0), wet);
    fragColor = vec4(mix(base, c, clamp(uWeight, 0.0, 1.0)), 1.0);
}
)";

} // namespace

GlScreenPasses::~GlScreenPasses() {
    for (Target& t : targets_) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.tex) glDeleteTextures(1, &t.tex);
    }
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlScreenPasses::Init(std::string* error) {
    if (!streaks_.Build(kQuadVertex, kStreaksFragment, "", error)) return false;
    uScene_ = streaks_.Uniform("uScene");
    uNormal_ = streaks_.Uniform("uNormal");
    uOffsetScale_ = streaks_.Uniform("uOffsetScale");
    uIntensity_ = streaks_.Uniform("uIntensity");
    uAlpha_ = streaks_.Uniform("uAlpha");
    uWeight_ = streaks_.Uniform("uWeight");
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    return true;
}

void GlScreenPasses::Ensure(Target& t, int w, int h) {
    if (t.fbo && t.w == w && t.h == h) return;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.tex);
    }
    glBindTexture(GL_TEXTURE_2D, t.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex, 0);
    t.w = w;
    t.h = h;
}

GLuint GlScreenPasses::Apply(GLuint sourceFbo, int w, int h, const Camera& cam, GlTextureCache& textures,
                             uint64_t frame, int& drawn) {
    drawn = 0;
    ScreenPass::Showing(cam, passes_);
    if (passes_.empty() || !streaks_.id()) return sourceFbo;
    GLuint from = sourceFbo;
    int next = 0;
    glDisable(GL_SCISSOR_TEST);  // a camera's viewport may have left it on (it clips blits too)
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    for (ScreenPass* pass : passes_) {
        Material* m = pass->PassMaterial();
        if (m->shaderName() != "ShowerEffectShader") {
            static bool warned = false;
            if (!warned) Log::Warn("render: no screen pass for the shader '{}'", m->shaderName());
            warned = true;
            continue;
        }
        pass->OnRenderImage();
        // The picture so far into a texture the pass samples.
        Target& src = targets_[next];
        Ensure(src, w, h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, src.fbo);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        Target& dst = targets_[1 - next];
        Ensure(dst, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
        glViewport(0, 0, w, h);
        streaks_.Use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, src.tex);
        glUniform1i(uScene_, 0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, textures.Get(m->GetTexture("_NormalTex"), frame));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glUniform1i(uNormal_, 1);
        const Color os = m->GetColor("_OffsetScale");
        glUniform4f(uOffsetScale_, os.r, os.g, os.b, os.a);
        glUniform1f(uIntensity_, m->GetFloat("_Intensity"));
        glUniform1f(uAlpha_, m->GetFloat("_Alpha"));
        glUniform1f(uWeight_, pass->PassWeight());
        glBindVertexArray(vao_);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glActiveTexture(GL_TEXTURE0);
        from = dst.fbo;
        next = 1 - next;
        ++drawn;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    return from;
}

} // namespace furrow
