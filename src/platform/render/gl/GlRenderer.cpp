/*
 * Draws a whole frame with OpenGL: the sun's shadow map first, then the cameras that draw into
 * textures, then the window's cameras into an offscreen picture that is resolved, run through the
 * effects and scaled into the window. Each view builds its draw list into the shared list_,
 * uploads the instances and draws the batches by shader variant. viewStamp_ tells a variant when
 * its per-view uniforms are stale, while boundVariant_ and boundMaterial_ save repeated binds.
 * Init must succeed before RenderFrame, and the GL context must be current for both and for the
 * destructor.
 */
#include "platform/render/gl/GlRenderer.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/gl/GlShaderSources.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/GroundCover.h"
#include "platform/render/scene/Material.h"
#include "platform/render/scene/Mesh.h"
#include "platform/render/scene/QualitySettings.h"
#include "platform/render/scene/RenderDevice.h"
#include "platform/render/scene/RenderSettings.h"
#include "platform/render/scene/RenderTexture.h"
#include "platform/render/scene/Screen.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace furrow {
namespace {
using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }
// This thread's processor time: what building a draw list costs, however
// busy the machine is.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds both become milliseconds: 2 s and 500000 ns give 2000.5.
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
void Set3(GLint loc, const Vector3& v) { glUniform3f(loc, v.x, v.y, v.z); }
void Set3(GLint loc, const Color& c) { glUniform3f(loc, c.r, c.g, c.b); }
void Set4(GLint loc, const Color& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }
// The four splat textures take units 3 to 6, so the cover starts at 7.
constexpr GLint kUnitMain = 0, kUnitShadow = 1, kUnitControl = 2, kUnitSplat = 3, kUnitCover = 7;
} // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    meshes_.Clear();
    textures_.Clear();
    GLuint buffers[] = {quadVbo_, particleBuffer_, instanceBuffer_};
    // GL skips the name 0 in these calls, so names that Init never made need no check.
    glDeleteBuffers(3, buffers);
    GLuint vaos[] = {quadVao_, particleVao_};
    glDeleteVertexArrays(2, vaos);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (scene_.fbo) glDeleteFramebuffers(1, &scene_.fbo);
    if (scene_.resolveFbo) glDeleteFramebuffers(1, &scene_.resolveFbo);
    GLuint rbs[] = {scene_.color, scene_.depth, scene_.resolveColor};
    glDeleteRenderbuffers(3, rbs);
}

// Builds one variant of the scene shader and looks up its uniforms. A uniform the variant doesn't
// use gives location -1, which GL ignores when it is set, so one list of names serves all
// variants.
bool GlRenderer::BuildVariant(Variant& v, const std::string& defines, std::string* error) {
    std::string log;
    if (!v.program.Build(GlShaderSources::sceneVertex, GlShaderSources::sceneFragment, defines, &log)) {
        if (error) *error = "scene shader (" + defines + "): " + log;
        return false;
    }
    const GlProgram& p = v.program;
    v.viewProjection = p.Uniform("uViewProjection");
    v.shadowMatrix = p.Uniform("uShadowMatrix");
    v.color = p.Uniform("uColor");
    v.emission = p.Uniform("uEmission");
    v.mainTex = p.Uniform("uMainTex");
    v.mainST = p.Uniform("uMainST");
    v.cameraPosition = p.Uniform("uCameraPosition");
    v.sunDirection = p.Uniform("uSunDirection");
    v.sunColor = p.Uniform("uSunColor");
    v.ambientSky = p.Uniform("uAmbientSky");
    v.ambientGround = p.Uniform("uAmbientGround");
    v.fogColor = p.Uniform("uFogColor");
    v.fog = p.Uniform("uFog");
    v.lightCount = p.Uniform("uLightCount");
    v.lampScale = p.Uniform("uLampScale");
    v.lightPosition = p.Uniform("uLightPosition");
    v.lightColor = p.Uniform("uLightColor");
    v.lightDirection = p.Uniform("uLightDirection");
    v.receiveShadows = p.Uniform("uReceiveShadows");
    v.shadowMap = p.Uniform("uShadowMap");
    v.shadowTexel = p.Uniform("uShadowTexel");
    v.shadowTaps = p.Uniform("uShadowTaps");
    v.control = p.Uniform("uControl");
    v.look = p.Uniform("uLook");
    const char* splats[] = {"uSplat0", "uSplat1", "uSplat2", "uSplat3"};
    for (int i = 0; i < 4; ++i) v.splat[i] = p.Uniform(splats[i]);
    v.splatOn = p.Uniform("uSplatOn");
    v.lookScale = p.Uniform("uLookScale");
    v.cover = p.Uniform("uCover");
    v.coverFade = p.Uniform("uCoverFade");
    v.foliage = p.Uniform("uFoliage");
    // glUniform writes to the program in use, so Use comes first. The sampler units stay with the
    // program until the next link and need setting only here.
    p.Use();
    glUniform1i(v.mainTex, kUnitMain);
    glUniform1i(v.shadowMap, kUnitShadow);
    glUniform1i(v.control, kUnitControl);
    for (int i = 0; i < 4; ++i) glUniform1i(v.splat[i], kUnitSplat + i);
    glUniform1i(v.cover, kUnitCover);
    return true;
}

// Stops at the first shader that fails and passes its message on through `error`; the steps after
// it are then not run.
bool GlRenderer::Init(std::string* error) {
    if (!BuildVariant(variants_[kLit], "#define LIT\n", error)) return false;
    if (!BuildVariant(variants_[kUnlit], "#define UNLIT\n", error)) return false;
    if (!BuildVariant(variants_[kField], "#define LIT\n#define FIELD\n", error)) return false;
    if (!BuildVariant(variants_[kDepth], "#define DEPTH_ONLY\n", error)) return false;
    std::string log;
    if (!sky_.Build(GlShaderSources::skyVertex, GlShaderSources::skyFragment, "", &log)) {
        if (error) *error = "sky shader: " + log;
        return false;
    }
    skyInvVP_ = sky_.Uniform("uInverseViewProjection");
    skyCam_ = sky_.Uniform("uCameraPosition");
    skyTop_ = sky_.Uniform("uSkyTop");
    skyHorizon_ = sky_.Uniform("uSkyHorizon");
    skySunDir_ = sky_.Uniform("uSunDirection");
    skySunColor_ = sky_.Uniform("uSunColor");
    skyFogColor_ = sky_.Uniform("uFogColor");
    skyFogOn_ = sky_.Uniform("uFogOn");
    if (!particles_.Build(GlShaderSources::particleVertex, GlShaderSources::particleFragment, "", &log)) {
        if (error) *error = "particle shader: " + log;
        return false;
    }
    ptVP_ = particles_.Uniform("uViewProjection");
    ptRight_ = particles_.Uniform("uCameraRight");
    ptUp_ = particles_.Uniform("uCameraUp");
    ptLight_ = particles_.Uniform("uLight");
    ptCam_ = particles_.Uniform("uCameraPosition");
    ptFogColor_ = particles_.Uniform("uFogColor");
    ptFog_ = particles_.Uniform("uFog");

    // The corners of clip space in triangle strip order, shared by the sky and the particles.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleVao_);
    // A vertex array remembers the buffer bound at the time of each glVertexAttribPointer.
    // Attribute 0 therefore keeps reading the quad's corners, while 1 and 2 read the particle
    // buffer bound after it.
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(DrawParticle), nullptr);
    // A divisor of 1 moves on once per particle, while attribute 0 walks the four corners for each
    // of them.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(DrawParticle), reinterpret_cast<const void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);

    glGenBuffers(1, &instanceBuffer_);
    textures_.Init();
    const GLubyte* name = glGetString(GL_RENDERER);
    RenderDevice::Set(name ? reinterpret_cast<const char*>(name) : "");
    return post_.Init(error) && screenPasses_.Init(error);
}

GLuint GlRenderer::TextureHandle(const Texture* t) {
    // Uploading a picture changes its pending area, nothing a reader sees.
    return textures_.Get(const_cast<Texture*>(t), frame_);
}

// Makes the scene picture and the single-sample picture it resolves into, or gives them new
// storage when the size or sample count changes. The GL names are made once and kept. A rebuild
// leaves resolveFbo bound, so the caller has to bind its own target afterwards.
void GlRenderer::EnsureSceneTarget(int w, int h, int samples) {
    if (scene_.fbo && scene_.width == w && scene_.height == h && scene_.samples == samples) return;
    if (!scene_.fbo) {
        glGenFramebuffers(1, &scene_.fbo);
        glGenRenderbuffers(1, &scene_.color);
        glGenRenderbuffers(1, &scene_.depth);
        glGenFramebuffers(1, &scene_.resolveFbo);
        glGenRenderbuffers(1, &scene_.resolveColor);
    }
    scene_.width = w;
    scene_.height = h;
    scene_.samples = samples;
    glBindRenderbuffer(GL_RENDERBUFFER, scene_.color);
    // With 0 samples this makes ordinary single-sample storage, so one call serves both cases.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, scene_.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene_.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("scene picture {}x{} with {} samples: framebuffer incomplete", w, h, samples);
    glBindRenderbuffer(GL_RENDERBUFFER, scene_.resolveColor);
    // The same format as the scene's colour, because OpenGL ES refuses to resolve between
    // different formats.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene_.resolveColor);
}

void GlRenderer::RenderFrame(int windowWidth, int windowHeight) {
    const auto start = Clock::now();
    ++frame_;
    stats_ = {};
    lighting_ = DayNightLighting::Current();
    boundMaterial_ = nullptr;
    boundVariant_ = nullptr;
    glFrontFace(GL_CW);  // our meshes wind clockwise seen from the front
    glCullFace(GL_BACK);

    GroundCover::Get().Refresh();
    cameras_.clear();
    // Both loops below draw in the order of this list, which matters where the rects of two
    // cameras overlap.
    Camera::GetAllCameras(cameras_);
    stats_.cameras = static_cast<int>(cameras_.size());
    Camera* main = Camera::main();
    // RenderShadows returns early without touching this flag, so it has to be cleared here, or
    // views would go on using an old shadow map.
    shadowsOn_ = false;
    if (main) RenderShadows(*main);

    // Mirrors and the minimap first, so the window's cameras can show them.
    for (Camera* cam : cameras_) {
        RenderTexture* rt = cam->targetTexture().get();
        if (!rt) continue;
        const auto& target = textures_.TargetOf(*rt, frame_);
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        // The rect holds fractions of the target: an x of 0.5 on a target 256 wide gives 128.
        // Width and height are kept to at least 1, as RenderCamera divides by the height.
        int x = static_cast<int>(cam->rect.x * static_cast<float>(target.width));
        int y = static_cast<int>(cam->rect.y * static_cast<float>(target.height));
        RenderCamera(*cam, x, y, std::max(1, cam->pixelWidth()), std::max(1, cam->pixelHeight()), rt);
        rt->MarkRendered();
    }

    const float scale = Screen::renderScale();
    // A window of 1920x1080 at a scale of 0.75 gives a scene picture of 1440x810. The floor of 1
    // keeps the storage valid for a window of no size.
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowWidth) * scale)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowHeight) * scale)));
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int samples = std::min(QualitySettings::antiAliasing(), static_cast<int>(maxSamples));
    // One sample counts as none: 0 is passed on, and the resolve step below is skipped.
    EnsureSceneTarget(sw, sh, samples > 1 ? samples : 0);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(0, 0, sw, sh);
    // glClear leaves the depth alone while the depth mask is off. This clear also blackens the
    // parts of the picture that no camera's rect covers.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* cam : cameras_) {
        // A mirror without its picture draws nowhere, never into the window.
        if (cam->targetTexture() || cam->targetOnly) continue;
        const ViewportRect& r = cam->rect;
        // Scaled by the scene picture, not the window: with sw at 1440, a rect with x 0.5 and
        // width 0.5 gives x 720 and w 720.
        int x = static_cast<int>(r.x * static_cast<float>(sw)), y = static_cast<int>(r.y * static_cast<float>(sh));
        int w = std::max(1, static_cast<int>(r.width * static_cast<float>(sw)));
        int h = std::max(1, static_cast<int>(r.height * static_cast<float>(sh)));
        RenderCamera(*cam, x, y, w, h, nullptr);
    }

    // Into the window, scaled up when rendering below the window's size.
    GLuint from = scene_.fbo;
    // GL can't resolve samples and change the size in one blit, so the picture is first resolved
    // at its own size, and the later steps read from resolveFbo.
    if (scene_.samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.resolveFbo);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        from = scene_.resolveFbo;
    }
    if (main) {
        // The main camera's screen passes (water streaks) on the picture.
        int passes = 0;
        // The passes return the framebuffer that now holds the picture, so what follows must read
        // from `from` and not from scene_.
        from = screenPasses_.Apply(from, sw, sh, *main, textures_, frame_, passes);
        stats_.drawCalls += passes;
    }
    if (main && GlPostEffects::Wanted()) {
        // The main camera's sun shafts and colour grading on the way in.
        stats_.drawCalls += post_.Apply(from, sw, sh, windowWidth, windowHeight, *main, lighting_);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Equal sizes are copied pixel for pixel; only a change of size needs the linear filter.
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                          sw == windowWidth && sh == windowHeight ? GL_NEAREST : GL_LINEAR);
    }
    // Leaves the window bound with its full viewport and no program or vertex array, so drawing
    // after this doesn't build on the last pass's state.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glBindVertexArray(0);
    glUseProgram(0);

    // Only frame numbers that divide by 300 pay for this sweep.
    if (frame_ % 300 == 0) {
        meshes_.Evict(frame_, 600);
        textures_.Evict(frame_, 600);
    }
    // Time on the clock until the GL calls have returned. The GPU may still be working, and
    // drawListMs counts processor time instead, so the two can't simply be subtracted.
    stats_.renderMs = MsSince(start);
}

// Draws the depth of the opaque batches as the sun sees them, and keeps the texture, matrix and
// tap count for BindFrameUniforms. With shadows off, or daylight below 0.05, it returns early and
// shadowsOn_ stays false.
void GlRenderer::RenderShadows(const Camera& main) {
    if (!QualitySettings::shadows() || lighting_.daylight < 0.05f) return;
    const QualitySettings::Shadows quality = QualitySettings::shadowQuality();
    const int size = quality.mapSize;
    shadowTaps_ = quality.taps;
    // Storage is remade only when the quality setting asks for another size; the texture and
    // framebuffer names are kept.
    if (shadowSize_ != size) {
        if (!shadowTex_) {
            glGenTextures(1, &shadowTex_);
            glGenFramebuffers(1, &shadowFbo_);
        }
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // In this mode a lookup returns the result of comparing a depth with the map, not the
        // stored depth, so the shader has to read it through a shadow sampler.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        shadowSize_ = size;
    }
    const DrawView v = DrawView::SunShadowOf(main, lighting_.sunDirection);
    const double t0 = ThreadMs();
    builder_.Build(v, list_);
    stats_.drawListMs += ThreadMs() - t0;
    // Copied out because the next view's Build overwrites list_, while the camera views still need
    // this matrix.
    shadowMatrix_ = list_.viewProjection;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Both sides of a mesh cast shadows here. DrawBatches leaves culling alone when it is given a
    // variant, and RenderCamera turns it on again for itself.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the sun, more on steep slopes, so that a lit surface
    // doesn't shadow itself.
    glPolygonOffset(1.5f, 3.0f);
    ++viewStamp_;
    UploadInstances(list_);
    // Stops at opaqueCount, so the blended batches behind it cast no shadow.
    DrawBatches(list_, 0, list_.opaqueCount, &variants_[kDepth], nullptr);
    glDisable(GL_POLYGON_OFFSET_FILL);
    stats_.triangles += list_.triangles;
    shadowsOn_ = true;
}

// Fills instanceBuffer_, which DrawBatches reads by byte offset, so it must run with the same list
// before DrawBatches does.
void GlRenderer::UploadInstances(const DrawList& list) {
    const size_t bytes = list.instances.size() * sizeof(DrawInstance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Grows to at least double and never shrinks: from 1000 bytes, a need of 1200 gives 2000 and a
    // need of 5000 gives 5000.
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // A fresh store each view: the GPU may still read the last one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ ? instanceCapacity_ : 64), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.instances.data());
    stats_.instances += list.instances.size();
}

// Draws one camera into the framebuffer the caller has bound, within x, y, w, h. Opaque batches
// come first, then the sky, then particles and blended batches. `into` is the texture being drawn,
// or null for the window's picture. h must not be 0.
void GlRenderer::RenderCamera(const Camera& cam, int x, int y, int w, int h, const RenderTexture* into) {
    const double t0 = ThreadMs();
    builder_.Build(DrawView::Of(cam, static_cast<float>(w) / static_cast<float>(h)), list_);
    stats_.drawListMs += ThreadMs() - t0;
    // Makes every variant's stamp stale, so each reloads its per-view uniforms when first used in
    // this view.
    ++viewStamp_;
    // Fog belongs to views of the world under the sky. A camera that clears
    // to a colour of its own (the minimap looking down on its marker plane
    // from 200 m and more) would see its whole picture fade into the fog.
    viewFog_ = RenderSettings::fog && cam.clearFlags == CameraClearFlags::Skybox;
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor. Without it, one camera's clear would
    // wipe the pictures of the others.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
        glClearColor(lighting_.skyHorizon.r, lighting_.skyHorizon.g, lighting_.skyHorizon.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::SolidColor:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    // Keeps the colours already there and draws over them, whatever depth they had.
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);

    UploadInstances(list_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    DrawBatches(list_, 0, list_.opaqueCount, nullptr, into);
    // After the opaque batches, so that the depth test drops the sky's pixels behind them before
    // they are shaded.
    if (cam.clearFlags == CameraClearFlags::Skybox) DrawSky(list_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended things are still hidden by opaque ones in front, but write no depth, so they can't
    // cut holes in each other.
    glDepthMask(GL_FALSE);
    DrawParticles(list_);
    DrawBatches(list_, list_.opaqueCount, list_.batches.size(), nullptr, into);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Each particle is a quad of two triangles.
    stats_.triangles += list_.triangles + list_.particles.size() * 2;
}

// Loads what holds for a whole view: matrices, sun, fog, lamps and shadow map. DrawBatches calls
// it when a variant's stamp is behind viewStamp_. The variant's program must already be in use, as
// glUniform writes to the current one.
void GlRenderer::BindFrameUniforms(Variant& v, const DrawList& list) {
    v.frameStamp = viewStamp_;
    glUniformMatrix4fv(v.viewProjection, 1, GL_FALSE, list.viewProjection.m);
    glUniformMatrix4fv(v.shadowMatrix, 1, GL_FALSE, shadowMatrix_.m);
    // The depth variant takes nothing but the matrices.
    if (&v == &variants_[kDepth]) return;
    Set3(v.cameraPosition, list.cameraPosition);
    Set3(v.sunDirection, lighting_.sunDirection.normalized());
    Set3(v.sunColor, lighting_.sunColor);
    Set3(v.ambientSky, lighting_.ambientSky);
    Set3(v.ambientGround, lighting_.ambientGround);
    Set3(v.fogColor, lighting_.fogColor);
    glUniform3f(v.fog, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, viewFog_ ? 1.0f : 0.0f);
    float pos[16 * 4], col[16 * 4], dir[16 * 4];
    // The arrays hold 16 lamps of four floats each: a list of 20 sends its first 16 and drops the
    // rest.
    const int n = static_cast<int>(std::min<size_t>(list.lights.size(), 16));
    for (int i = 0; i < n; ++i) {
        const DrawLight& l = list.lights[static_cast<size_t>(i)];
        float* p = &pos[i * 4]; float* c = &col[i * 4]; float* d = &dir[i * 4];
        // The fourth number of a position carries the lamp's range, and that of a colour its
        // cosOuter.
        p[0] = l.position.x; p[1] = l.position.y; p[2] = l.position.z; p[3] = l.range;
        c[0] = l.color.r; c[1] = l.color.g; c[2] = l.color.b; c[3] = l.cosOuter;
        d[0] = l.direction.x; d[1] = l.direction.y; d[2] = l.direction.z; d[3] = 0;
    }
    glUniform1i(v.lightCount, n);
    glUniform1f(v.lampScale, lighting_.lampScale());
    if (n > 0) {
        glUniform4fv(v.lightPosition, n, pos);
        glUniform4fv(v.lightColor, n, col);
        glUniform4fv(v.lightDirection, n, dir);
    }
    glActiveTexture(GL_TEXTURE0 + kUnitShadow);
    glBindTexture(GL_TEXTURE_2D, shadowsOn_ ? shadowTex_ : 0);
    // The size of one shadow texel in texture coordinates: a map of 2048 gives 1/2048, about
    // 0.00049.
    float texel = shadowsOn_ ? 1.0f / static_cast<float>(shadowSize_) : 0.0f;
    glUniform2f(v.shadowTexel, texel, texel);
    glUniform1i(v.shadowTaps, shadowTaps_);
}

// Loads a material's uniforms and textures into the variant in use. The control, look, splat and
// cover inputs are set for field ground only.
void GlRenderer::BindMaterial(Variant& v, const Material& m, bool receiveShadows, const RenderTexture* into) {
    // GL leaves the result undefined when a texture is read while it is being drawn into, so plain
    // white takes its place.
    auto tex = [&](Texture* t) -> GLuint {
        // A camera never samples the picture it is drawing.
        if (t && into && t->id() == into->id()) return textures_.white();
        return textures_.Get(t, frame_);
    };
    Set4(v.color, m.color());
    Set4(v.emission, m.emission());
    glUniform1f(v.foliage, m.doubleSided && m.kind() != ShaderKind::FieldGround ? 1.0f : 0.0f);
    glUniform1f(v.receiveShadows, receiveShadows ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0 + kUnitMain);
    glBindTexture(GL_TEXTURE_2D, tex(m.mainTexture()));
    glUniform4f(v.mainST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
    if (m.kind() == ShaderKind::FieldGround) {
        glActiveTexture(GL_TEXTURE0 + kUnitControl);
        glBindTexture(GL_TEXTURE_2D, tex(m.controlTexture()));
        // Four looks in one flat array: look 2 fills places 8 to 11.
        float looks[16];
        for (int i = 0; i < 4; ++i) {
            const Color& c = m.looks()[static_cast<size_t>(i)];
            looks[i * 4] = c.r; looks[i * 4 + 1] = c.g; looks[i * 4 + 2] = c.b; looks[i * 4 + 3] = c.a;
        }
        glUniform4fv(v.look, 4, looks);
        float on[4];
        for (int i = 0; i < 4; ++i) {
            Texture* s = m.lookTexture(i);
            // Tells the shader which of the four looks has a texture of its own.
            on[i] = s ? 1.0f : 0.0f;
            glActiveTexture(GL_TEXTURE0 + kUnitSplat + i);
            glBindTexture(GL_TEXTURE_2D, tex(s));
        }
        glUniform4f(v.splatOn, on[0], on[1], on[2], on[3]);
        glUniform1f(v.lookScale, m.lookScale());
        // The crop's tint: fainter among the detailed plants near the camera,
        // full in the low-detail band and past it, where no plant is drawn.
        Texture* cover = m.GetTexture("_Cover");
        glActiveTexture(GL_TEXTURE0 + kUnitCover);
        glBindTexture(GL_TEXTURE_2D, cover ? tex(cover) : textures_.white());
        const QualitySettings::Crops crops = QualitySettings::crops();
        // A crops.detail of 50 sends 50 and 80 as the two middle numbers. The first is 0 without a
        // cover texture, when white is bound in its place.
        glUniform4f(v.coverFade, cover ? 1.0f : 0.0f, crops.detail, crops.detail * 1.6f, 0.6f);
        // Without a control texture the whole ground shows look 0.
        if (!m.controlTexture()) {
            glActiveTexture(GL_TEXTURE0 + kUnitControl);
            glBindTexture(GL_TEXTURE_2D, textures_.white());
        }
    }
    // RenderShadows binds its texture without choosing a unit, so unit 0 is left active here.
    glActiveTexture(GL_TEXTURE0);
}

// Draws the batches from `from` up to, but not including, `to`, with one instanced call each. With
// `only` set, that variant draws them all, and materials and culling are left alone. Otherwise the
// material's kind picks the variant, and culling must be on at the start; it is on again at the
// end.
void GlRenderer::DrawBatches(const DrawList& list, size_t from, size_t to, Variant* only, const RenderTexture* into) {
    boundMaterial_ = nullptr;
    boundVariant_ = nullptr;
    bool culling = true;
    for (size_t i = from; i < to; ++i) {
        const DrawBatch& b = list.batches[i];
        if (b.count == 0) continue;
        const Material& m = *b.material;
        Variant* v = only;
        if (!v) v = m.kind() == ShaderKind::FieldGround ? &variants_[kField]
                  : m.kind() == ShaderKind::Unlit     ? &variants_[kUnlit]
                                                      : &variants_[kLit];
        if (v != boundVariant_) {
            v->program.Use();
            boundVariant_ = v;
            // Uniforms belong to a program, so after a switch the same material has to be loaded
            // again.
            boundMaterial_ = nullptr;
        }
        // The stamp is kept per variant, so a second call within the same view doesn't load these
        // again.
        if (v->frameStamp != viewStamp_) BindFrameUniforms(*v, list);
        if (!only && (boundMaterial_ != &m)) {
            BindMaterial(*v, m, b.receiveShadows, into);
            boundMaterial_ = &m;
        }
        if (!only) {
            bool wantCull = !m.doubleSided;
            if (wantCull != culling) {
                if (wantCull) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
                culling = wantCull;
            }
            // Set for each batch, because two batches can share a material and differ in this, and
            // BindMaterial is skipped for the second.
            glUniform1f(v->receiveShadows, b.receiveShadows ? 1.0f : 0.0f);
        }
        const GlMeshCache::Entry& e = meshes_.Get(*b.mesh, frame_);
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // The attributes are pointed at the batch's first instance, since GL 3.3 and ES 3.0 have
        // no draw call that takes a first instance.
        const size_t base = static_cast<size_t>(b.first) * sizeof(DrawInstance);
        // Attributes 4 to 7 start 0, 16, 32 and 48 bytes into an instance, and attribute 8 starts
        // at 64. Their divisors and enabled state must come from the mesh's vertex array, as
        // nothing here sets them.
        for (GLuint a = 0; a < 4; ++a)
            glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                                  reinterpret_cast<const void*>(base + a * 4 * sizeof(float)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                              reinterpret_cast<const void*>(base + 16 * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, e.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
    }
    if (!culling) glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// Draws the sky as one quad, using the inverse of the view's matrix. It expects the state
// RenderCamera sets for opaque batches and puts that state back at the end.
void GlRenderer::DrawSky(const DrawList& list) {
    sky_.Use();
    // The sky's program is in use now, so the remembered variant no longer holds.
    boundVariant_ = nullptr;
    Matrix4x4 inv = list.viewProjection.inverse();
    glUniformMatrix4fv(skyInvVP_, 1, GL_FALSE, inv.m);
    Set3(skyCam_, list.cameraPosition);
    Set3(skyTop_, lighting_.skyTop);
    Set3(skyHorizon_, lighting_.skyHorizon);
    Set3(skySunDir_, lighting_.sunDirection.normalized());
    // At a daylight of 0.05 or less the sun's colour goes in as black.
    Set3(skySunColor_, lighting_.daylight > 0.05f ? lighting_.sunColor : Color{0, 0, 0, 1});
    Set3(skyFogColor_, lighting_.fogColor);
    // Agrees with viewFog_, because RenderCamera draws the sky only for cameras that clear to it.
    glUniform1f(skyFogOn_, RenderSettings::fog ? 1.0f : 0.0f);
    // The cleared depth is 1, so GL_LESS would reject a sky drawn at the far plane. GL_LEQUAL lets
    // it through there, and nearer surfaces still win.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // The quad's corners run counter-clockwise, which counts as the back under GL_CW, so culling
    // could drop it.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats_.drawCalls;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

// Draws all the particles of the view as quads in one instanced call. It sets neither blending nor
// the depth mask, so RenderCamera must have done that before.
void GlRenderer::DrawParticles(const DrawList& list) {
    if (list.particles.empty()) return;
    const size_t bytes = list.particles.size() * sizeof(DrawParticle);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // Grows like the instance buffer, and the store is likewise made anew for each view.
    if (bytes > particleCapacity_) particleCapacity_ = std::max(bytes, particleCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.particles.data());
    particles_.Use();
    boundVariant_ = nullptr;
    glUniformMatrix4fv(ptVP_, 1, GL_FALSE, list.viewProjection.m);
    const Matrix4x4& v = list.view;
    // The first two rows of a view matrix's rotation are the camera's right and up in the world,
    // which lets the quads face the camera.
    glUniform3f(ptRight_, v.at(0, 0), v.at(0, 1), v.at(0, 2));
    glUniform3f(ptUp_, v.at(1, 0), v.at(1, 1), v.at(1, 2));
    Color light = lighting_.ambientSky + lighting_.sunColor * 0.6f;
    // The cap keeps particles from glaring at noon: ambient 0.5 plus 0.6 of a sun of 1.3 makes
    // 1.28, which is cut to 1.2.
    glUniform3f(ptLight_, std::min(light.r, 1.2f), std::min(light.g, 1.2f), std::min(light.b, 1.2f));
    Set3(ptCam_, list.cameraPosition);
    Set3(ptFogColor_, lighting_.fogColor);
    glUniform3f(ptFog_, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, viewFog_ ? 1.0f : 0.0f);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.particles.size()));
    ++stats_.drawCalls;
    glBindVertexArray(0);
    // DrawBatches runs next for the blended batches and takes culling to be on.
    glEnable(GL_CULL_FACE);
}

} // namespace furrow
