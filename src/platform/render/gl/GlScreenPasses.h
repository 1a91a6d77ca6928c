#pragma once
// The main camera's screen passes (platform/render/scene/ScreenPass) on the
// scene picture, before its image effects: each pass draws the picture of
// the source framebuffer through its shader into a target of the same size,
// and the last target goes on as the picture.
#include "platform/render/gl/GlFullScreen.h"
#include "platform/render/gl/GlProgram.h"
#include <epoxy/gl.h>
#include <cstdint>
#include <string>
#include <vector>

namespace furrow {

class Camera;
class GlTextureCache;
class ScreenPass;

class GlScreenPasses {
public:
    GlScreenPasses() = default;
    ~GlScreenPasses();
    bool Init(std::string* error);
    // The framebuffer holding the picture after the passes of `cam` (the
    // source itself when none shows); `drawn` counts the passes drawn.
    GLuint Apply(GLuint sourceFbo, int w, int h, const Camera& cam, GlTextureCache& textures, uint64_t frame,
                 int& drawn);

private:
    GlProgram streaks_;
    GLint uScene_ = -1, uNormal_ = -1, uOffsetScale_ = -1, uIntensity_ = -1, uAlpha_ = -1, uWeight_ = -1;
    GlFullScreenQuad quad_;
    GlColorTarget targets_[2];  // the picture before and after a pass, in turn
    std::vector<ScreenPass*> passes_;
};

} // namespace furrow
