#pragma once
// The renderer's shaders. Written once for both OpenGL 3.3 core (desktop)
// and OpenGL ES 3.00 (phones): GlProgram puts the right #version line and
// the variant's #defines in front.
namespace furrow {

struct GlShaderSources {
    // Meshes: every variant of the scene shader (LIT, UNLIT, FIELD, SHADOWS, DEPTH_ONLY).
    static const char* sceneVertex;
    static const char* sceneFragment;
    // Sky gradient with the sun disc, drawn at the far plane behind everything.
    static const char* skyVertex;
    static const char* skyFragment;
    // Camera-facing particle squares.
    static const char* particleVertex;
    static const char* particleFragment;
};

} // namespace furrow
