/*
 * Draws light shafts and colour grading over a finished picture. Apply copies the source's colour
 * into scene_, makes the shafts in two half-size targets if the sun is well placed, and then
 * combines both into framebuffer 0. Init must have succeeded before Apply, since it builds the
 * programs, looks up their uniforms and makes the quad. Either effect may be missing: neutral
 * values then stand in for it in the composite.
 */
#include "platform/render/gl/GlPostEffects.h"
#include "platform/core/Transform.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/ImageEffects.h"
#include <algorithm>
#include <cmath>

namespace furrow {
namespace {

// The sky round the sun: brightness above the threshold, fading with the
// distance from the sun's place on screen.
const char* kBrightFragment = R"(
precision highp float;
in vec2 vUV;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uSource;
uniform vec2 uSun;
uniform float uThreshold;
uniform float uAspect;
void main() {
    vec3 c = texture(uSource, vUV).rgb;
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    float bright = clamp((luma - uThreshold) / max(1.0 - uThreshold, 0.001), 0.0, 1.0);
    vec2 d = (vUV - uSun) * vec2(uAspect, 1.0);
    float near = clamp(1.0 - length(d) / 0.55, 0.0, 1.0);
    fragColor = vec4(c * bright * near * near, 1.0);
}
)";

// Streaks: each pixel gathers samples along the way to the sun.
const char* kRadialFragment = R"(
precision highp float;
in vec2 vUV;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uSource;
uniform vec2 uSun;
uniform float uStep;
void main() {
    const int kSamples = 24;
    vec2 delta = (uSun - vUV) * uStep / float(kSamples);
    vec2 uv = vUV;
    vec3 sum = vec3(0.0);
    float weight = 1.0, total = 0.0;
    for (int i = 0; i < kSamples; ++i) {
        sum += texture(uSource, uv).rgb * weight;
        total += weight;
        weight *= 0.94;
        uv += delta;
    }
    fragColor = vec4(sum / total, 1.0);
}
)";

// Shafts are added before exposure, so they are graded with the scene. Lift acts on the dark end
// and gain on the bright: with exposure 1, black becomes uLift and white becomes uGain. Contrast
// pivots on 0.5, so 0.75 at contrast 1.2 gives 0.8. The vignette starts 0.3 from the centre in vUV
// units and is full at 0.75; a corner, at 0.707, gets about 90% of it. Values may leave 0..1 on
// the way, as the clamp comes last.
const char* kCompositeFragment = R"(
precision highp float;
in vec2 vUV;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uScene;
uniform sampler2D uShafts;
uniform float uShaftsOn;
uniform vec3 uShaftColor;
uniform float uExposure;
uniform vec3 uLift;
uniform vec3 uGain;
uniform float uContrast;
uniform float uSaturation;
uniform float uVignette;
void main() {
    vec3 c = texture(uScene, vUV).rgb;
    if (uShaftsOn > 0.5) c += texture(uShafts, vUV).rgb * uShaftColor;
    c *= uExposure;
    c = c * uGain + uLift * (1.0 - c);
    c = (c - 0.5) * uContrast + 0.5;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    float shade = 1.0 - uVignette * clamp((length(vUV - 0.5) - 0.3) / 0.45, 0.0, 1.0);
    c = clamp((vec3(luma) + (c - vec3(luma)) * uSaturation) * shade, 0.0, 1.0);
    fragColor = vec4(c, 1.0);
}
)";

} // namespace

GlPostEffects::~GlPostEffects() {
    scene_.Release();
    halfA_.Release();
    halfB_.Release();
    quad_.Release();
}

bool GlPostEffects::Init(std::string* error) {
    std::string log;
    // The chain stops at the first program that fails to build, and then no uniform is looked up
    // and no quad is made.
    if (!bright_.Build(kFullScreenVertex, kBrightFragment, "", &log) || !radial_.Build(kFullScreenVertex, kRadialFragment, "", &log) ||
        !composite_.Build(kFullScreenVertex, kCompositeFragment, "", &log)) {
        if (error) *error = "picture effects: " + log;
        return false;
    }
    brSource_ = bright_.Uniform("uSource");
    brSun_ = bright_.Uniform("uSun");
    brThreshold_ = bright_.Uniform("uThreshold");
    brAspect_ = bright_.Uniform("uAspect");
    raSource_ = radial_.Uniform("uSource");
    raSun_ = radial_.Uniform("uSun");
    raStep_ = radial_.Uniform("uStep");
    coScene_ = composite_.Uniform("uScene");
    coShafts_ = composite_.Uniform("uShafts");
    coShaftsOn_ = composite_.Uniform("uShaftsOn");
    coShaftColor_ = composite_.Uniform("uShaftColor");
    coExposure_ = composite_.Uniform("uExposure");
    coLift_ = composite_.Uniform("uLift");
    coGain_ = composite_.Uniform("uGain");
    coContrast_ = composite_.Uniform("uContrast");
    coSaturation_ = composite_.Uniform("uSaturation");
    coVignette_ = composite_.Uniform("uVignette");
    quad_.Init();
    return true;
}

bool GlPostEffects::Wanted() { return SunShafts::OnMainCamera() || ColorGrading::OnMainCamera(); }

// w x h is the size of the source, ww x wh that of the viewport in framebuffer 0; the composite
// stretches one to the other. Returns the quads drawn: 1, or 4 with shafts. Depth writes are on
// again at the end, but depth test, blending and culling stay off, and framebuffer 0 stays bound.
int GlPostEffects::Apply(GLuint sourceFbo, int w, int h, int ww, int wh, const Camera& cam, const FrameLighting& light) {
    SunShafts* shafts = SunShafts::OnMainCamera();
    ColorGrading* grade = ColorGrading::OnMainCamera();
    int passes = 0;
    // Ensure may bind its own framebuffer for both reading and drawing, so it has to run before
    // the two binds below.
    scene_.Ensure(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sourceFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.fbo);
    // The passes sample the picture as a texture, hence the copy. Both rectangles are the same
    // size, so nothing is scaled.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);

    // Where the sun stands on the screen; no shafts when it is behind the
    // camera, below the horizon or far outside the picture.
    bool shaftsOn = false;
    float sunU = 0.5f, sunV = 0.5f, strength = 0;
    if (shafts && light.daylight > 0.05f) {
        Vector3 towardSun = Vector3{-light.sunDirection.x, -light.sunDirection.y, -light.sunDirection.z}.normalized();
        // Points along this ray all project to the same place on screen; half the far distance
        // keeps the point inside the clip range.
        Vector3 far = cam.transform()->position() + towardSun * (cam.farClipPlane * 0.5f);
        Vector3 vp = cam.WorldToViewportPoint(far);
        // How far the sun lies past the nearest edge, in picture widths or heights, negative
        // inside. At vp = (1.3, 0.5) it is 0.3, which halves the strength; inside the picture the
        // clamp holds the factor at 1.
        float outside = std::max(std::max(-vp.x, vp.x - 1), std::max(-vp.y, vp.y - 1));
        if (vp.z > 0 && towardSun.y > -0.05f && outside < 0.6f) {
            sunU = vp.x;
            sunV = vp.y;
            strength = shafts->intensity * std::clamp(1 - outside / 0.6f, 0.0f, 1.0f) * light.daylight;
            shaftsOn = strength > 0.001f;
        }
    }
    if (shaftsOn) {
        // A picture one pixel wide or high would otherwise ask for a target of size 0.
        const int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
        halfA_.Ensure(hw, hh);
        halfB_.Ensure(hw, hh);
        glViewport(0, 0, hw, hh);
        glBindFramebuffer(GL_FRAMEBUFFER, halfA_.fbo);
        bright_.Use();
        glUniform1i(brSource_, 0);
        glUniform2f(brSun_, sunU, sunV);
        glUniform1f(brThreshold_, shafts->threshold);
        // Scales horizontal distance to picture heights, so the glow round the sun is a circle:
        // 1920 x 1080 gives about 1.78.
        glUniform1f(brAspect_, static_cast<float>(w) / static_cast<float>(std::max(1, h)));
        glBindTexture(GL_TEXTURE_2D, scene_.tex);
        quad_.Draw();
        radial_.Use();
        glUniform1i(raSource_, 0);
        glUniform2f(raSun_, sunU, sunV);
        glUniform1f(raStep_, shafts->length);
        // A texture can't be read while it is drawn into, so the passes alternate: halfA_ to
        // halfB_ here, then back to halfA_, which holds the result.
        glBindFramebuffer(GL_FRAMEBUFFER, halfB_.fbo);
        glBindTexture(GL_TEXTURE_2D, halfA_.tex);
        quad_.Draw();
        // The first pass leaves gaps of 1/24 of the length between its samples; this shorter one,
        // about 8 such gaps long, smooths them over.
        glUniform1f(raStep_, shafts->length * 0.35f);
        glBindFramebuffer(GL_FRAMEBUFFER, halfA_.fbo);
        glBindTexture(GL_TEXTURE_2D, halfB_.tex);
        quad_.Draw();
        passes += 3;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, ww, wh);
    composite_.Use();
    glUniform1i(coScene_, 0);
    glUniform1i(coShafts_, 1);
    glUniform1f(coShaftsOn_, shaftsOn ? 1.0f : 0.0f);
    // strength goes in through the colour, so the shafts texture itself doesn't depend on it.
    Color tint = shafts ? shafts->tint : Color::white();
    glUniform3f(coShaftColor_, tint.r * strength, tint.g * strength, tint.b * strength);
    // Without grading the composite passes the colours through.
    glUniform1f(coExposure_, grade ? grade->exposure : 1.0f);
    const Vector3 lift = grade ? grade->lift : Vector3{0, 0, 0}, gain = grade ? grade->gain : Vector3{1, 1, 1};
    glUniform3f(coLift_, lift.x, lift.y, lift.z);
    glUniform3f(coGain_, gain.x, gain.y, gain.z);
    glUniform1f(coContrast_, grade ? grade->contrast : 1.0f);
    glUniform1f(coSaturation_, grade ? grade->saturation : 1.0f);
    glUniform1f(coVignette_, grade ? grade->vignette : 0.0f);
    glActiveTexture(GL_TEXTURE1);
    // With shafts off halfA_ may have no texture yet, so the scene fills unit 1; the shader
    // doesn't sample it then.
    glBindTexture(GL_TEXTURE_2D, shaftsOn ? halfA_.tex : scene_.tex);
    // Back to unit 0, which the scene sampler reads and which stays active on return.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_.tex);
    quad_.Draw();
    ++passes;
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    return passes;
}

} // namespace furrow
