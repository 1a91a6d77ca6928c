#include "platform/render/gl/GlScreenPasses.h"
#include "platform/core/Log.h"
#include "platform/math/Color.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/Material.h"
#include "platform/render/scene/ScreenPass.h"

namespace furrow {
namespace {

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
    for (GlColorTarget& t : targets_) t.Release();
    quad_.Release();
}

bool GlScreenPasses::Init(std::string* error) {
    if (!streaks_.Build(kFullScreenVertex, kStreaksFragment, "", error)) return false;
    uScene_ = streaks_.Uniform("uScene");
    uNormal_ = streaks_.Uniform("uNormal");
    uOffsetScale_ = streaks_.Uniform("uOffsetScale");
    uIntensity_ = streaks_.Uniform("uIntensity");
    uAlpha_ = streaks_.Uniform("uAlpha");
    uWeight_ = streaks_.Uniform("uWeight");
    quad_.Init();
    return true;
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
        GlColorTarget& src = targets_[next];
        src.Ensure(w, h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, src.fbo);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        GlColorTarget& dst = targets_[1 - next];
        dst.Ensure(w, h);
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
        quad_.Draw();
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
