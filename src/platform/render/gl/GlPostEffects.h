#pragma once
// The main camera's picture effects (SunShafts, ColorGrading) as passes
// over the finished scene picture, on the way into the window:
//   1. the scene picture is copied into a texture;
//   2. sun shafts: the bright pixels round the sun's place on screen go into
//      a half-size picture, which is blurred outward from the sun twice;
//   3. into the window: scene + shafts, then the grading (exposure, lift and
//      gain, contrast, saturation, vignette), scaled to the window's size.
// Without either effect enabled the renderer blits the picture as before.
#include "platform/render/gl/GlFullScreen.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/scene/DayNightLighting.h"
#include <epoxy/gl.h>
#include <string>

namespace furrow {

class Camera;

class GlPostEffects {
public:
    GlPostEffects() = default;
    ~GlPostEffects();
    bool Init(std::string* error);
    // True when the main camera has an effect to draw.
    static bool Wanted();
    // Draws the picture of `sourceFbo` (w x h) into the window (ww x wh)
    // through the effects of the main camera `cam`, lit by `light`.
    // Returns the passes drawn.
    int Apply(GLuint sourceFbo, int w, int h, int ww, int wh, const Camera& cam, const FrameLighting& light);

private:
    GlProgram bright_, radial_, composite_;
    GLint brSource_ = -1, brSun_ = -1, brThreshold_ = -1, brAspect_ = -1;
    GLint raSource_ = -1, raSun_ = -1, raStep_ = -1;
    GLint coScene_ = -1, coShafts_ = -1, coShaftsOn_ = -1, coShaftColor_ = -1, coExposure_ = -1, coLift_ = -1,
          coGain_ = -1, coContrast_ = -1, coSaturation_ = -1, coVignette_ = -1;
    GlFullScreenQuad quad_;
    GlColorTarget scene_, halfA_, halfB_;
};

} // namespace furrow
