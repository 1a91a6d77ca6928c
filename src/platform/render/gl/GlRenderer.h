#pragma once
// Draws the scene with OpenGL 3.3 core (or ES 3.00): every enabled camera,
// render-texture cameras first, then the window's cameras into an off-screen
// picture at the quality's render scale (multisampled when anti-aliasing is
// on), scaled into the window. Sun shadows from a shadow map fitted around
// the main camera; sky, sun, ambient and fog from the hour; up to 16 lamps.
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/gl/GlPostEffects.h"
#include "platform/render/gl/GlScreenPasses.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/render/scene/DayNightLighting.h"
#include "platform/render/scene/DrawList.h"
#include "platform/render/scene/DrawListBuilder.h"
#include <epoxy/gl.h>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace furrow {

class Camera;
class Material;

struct RenderStats {
    int drawCalls = 0;
    size_t triangles = 0;
    size_t instances = 0;
    int cameras = 0;
    double drawListMs = 0;   // CPU time (this thread's) building the frame's draw lists
    double renderMs = 0;     // CPU time of the whole frame's rendering
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    // Compiles the shaders; false with the reason when the GL cannot run them.
    bool Init(std::string* error);
    // Draws a frame into the window's back buffer (window size in pixels).
    void RenderFrame(int windowWidth, int windowHeight);
    const RenderStats& stats() const { return stats_; }
    // The GL texture of a texture (HUD widgets showing a render texture).
    GLuint TextureHandle(const Texture* t);

private:
    struct SceneTarget {
        GLuint fbo = 0, color = 0, depth = 0;   // where cameras draw (maybe multisampled)
        GLuint resolveFbo = 0, resolveColor = 0; // single-sampled copy when multisampled
        int width = 0, height = 0, samples = 0;
    };
    struct Variant {
        GlProgram program;
        GLint viewProjection = -1, shadowMatrix = -1, color = -1, emission = -1, mainTex = -1, mainST = -1;
        GLint cameraPosition = -1, sunDirection = -1, sunColor = -1, ambientSky = -1, ambientGround = -1;
        GLint fogColor = -1, fog = -1, lightCount = -1, lampScale = -1, lightPosition = -1, lightColor = -1, lightDirection = -1;
        GLint receiveShadows = -1, shadowMap = -1, shadowTexel = -1, shadowTaps = -1;
        GLint control = -1, look = -1, splat[4] = {-1, -1, -1, -1}, splatOn = -1, lookScale = -1;
        GLint cover = -1, coverFade = -1, foliage = -1;
        uint64_t frameStamp = 0;  // the view whose uniforms it holds
    };
    enum VariantIndex { kLit, kUnlit, kField, kDepth, kVariantCount };

    bool BuildVariant(Variant& v, const std::string& defines, std::string* error);
    void EnsureSceneTarget(int w, int h, int samples);
    void RenderShadows(const Camera& main);
    void RenderCamera(const Camera& cam, int x, int y, int w, int h, const RenderTexture* into);
    void DrawBatches(const DrawList& list, size_t from, size_t to, Variant* only, const RenderTexture* into);
    void BindFrameUniforms(Variant& v, const DrawList& list);
    void BindMaterial(Variant& v, const Material& m, bool receiveShadows, const RenderTexture* into);
    void UploadInstances(const DrawList& list);
    void DrawSky(const DrawList& list);
    void DrawParticles(const DrawList& list);

    std::array<Variant, kVariantCount> variants_;
    GlProgram sky_, particles_;
    GLint skyInvVP_ = -1, skyCam_ = -1, skyTop_ = -1, skyHorizon_ = -1, skySunDir_ = -1, skySunColor_ = -1, skyFogColor_ = -1, skyFogOn_ = -1;
    GLint ptVP_ = -1, ptRight_ = -1, ptUp_ = -1, ptLight_ = -1, ptCam_ = -1, ptFogColor_ = -1, ptFog_ = -1;
    GLuint quadVao_ = 0, quadVbo_ = 0;
    GLuint particleVao_ = 0, particleBuffer_ = 0;
    size_t particleCapacity_ = 0;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    int shadowTaps_ = 1;
    bool shadowsOn_ = false;
    bool viewFog_ = false;  // the view being drawn has fog
    Matrix4x4 shadowMatrix_;
    SceneTarget scene_;
    GlPostEffects post_;
    GlScreenPasses screenPasses_;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    DrawListBuilder builder_;
    DrawList list_;
    FrameLighting lighting_;
    std::vector<Camera*> cameras_;
    RenderStats stats_;
    uint64_t frame_ = 0;
    uint64_t viewStamp_ = 0;
    const Material* boundMaterial_ = nullptr;
    Variant* boundVariant_ = nullptr;
};

} // namespace furrow
