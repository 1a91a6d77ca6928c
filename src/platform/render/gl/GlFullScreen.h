#pragma once
// What the passes over the whole picture share (the picture effects and the
// screen passes): the vertex stage of a quad covering the screen (it hands
// the fragment stage vUV, 0..1 across the picture), that quad, and colour
// targets the size of the picture.
#include <epoxy/gl.h>

namespace furrow {

extern const char* const kFullScreenVertex;

// A colour texture with its framebuffer.
struct GlColorTarget {
    GLuint fbo = 0, tex = 0;
    int w = 0, h = 0;
    // Made, or sized again, to w x h (linear filtering, clamped at the edges).
    void Ensure(int width, int height);
    void Release();
};

// Two triangles over the whole screen, drawn with kFullScreenVertex.
struct GlFullScreenQuad {
    GLuint vao = 0, vbo = 0;
    void Init();
    void Draw() const;
    void Release();
};

} // namespace furrow
