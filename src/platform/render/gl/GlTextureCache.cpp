/*
 * Keeps one GL entry per texture id and brings it up to date when the texture is asked for. Get is
 * the way in for sampling: it stamps the entry with the frame, then either uploads pixels whose
 * revision has moved on or passes a render texture to TargetOf, which builds its framebuffer.
 * Evict later drops entries by that stamp. All of it, the destructor included, makes GL calls and
 * so needs the context to be current, and Init must run before white_ can stand in for a null
 * texture.
 */
#include "platform/render/gl/GlTextureCache.h"
#include "platform/core/Log.h"
#include "platform/render/scene/RenderTexture.h"
#include "platform/render/scene/Texture2D.h"

namespace furrow {

GlTextureCache::~GlTextureCache() { Clear(); }

void GlTextureCache::Init() {
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// For a render texture e.tex is the same GL name as target.color, so deleting e.tex frees the
// colour texture too; deleting target.color as well would free one name twice.
void GlTextureCache::Clear() {
    for (auto& [id, e] : entries_) {
        if (e.tex) glDeleteTextures(1, &e.tex);
        if (e.target.fbo) glDeleteFramebuffers(1, &e.target.fbo);
        if (e.target.depth) glDeleteRenderbuffers(1, &e.target.depth);
    }
    entries_.clear();
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
}

// Works on whatever is bound to GL_TEXTURE_2D, so the caller binds first. The filters avoid
// mipmaps because just level 0 is ever filled; GL's default minifying filter would treat larger
// textures as incomplete.
void GlTextureCache::ApplySampling(const Texture& t) {
    GLint wrap = t.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    GLint filter = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void GlTextureCache::Upload(Texture2D& t, Entry& e) {
    const int w = t.width(), h = t.height();
    bool fresh = !e.tex || e.width != w || e.height != h;
    int x = 0, y = 0, rw = w, rh = h;
    bool changed = t.TakeAppliedRect(x, y, rw, rh);
    // New or resized storage has no earlier contents to patch, so the whole picture replaces the
    // applied area.
    if (fresh) { x = 0; y = 0; rw = w; rh = h; }
    if (!e.tex) glGenTextures(1, &e.tex);
    glBindTexture(GL_TEXTURE_2D, e.tex);
    ApplySampling(t);
    if (fresh || changed) {
        // Packs the area tightly as RGBA bytes: a 64 x 32 stamp takes 8192 bytes, whatever the
        // size of the full picture it is read from.
        scratch_.resize(static_cast<size_t>(rw) * static_cast<size_t>(rh) * 4);
        const auto& px = t.pixels();
        for (int j = 0; j < rh; ++j)
            for (int i = 0; i < rw; ++i) {
                Color32 c = px[static_cast<size_t>(y + j) * static_cast<size_t>(w) + static_cast<size_t>(x + i)].ToColor32();
                uint8_t* d = &scratch_[(static_cast<size_t>(j) * static_cast<size_t>(rw) + static_cast<size_t>(i)) * 4];
                d[0] = c.r; d[1] = c.g; d[2] = c.b; d[3] = c.a;
            }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (fresh) glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
        else glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, rw, rh, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
        uploadedBytes += scratch_.size();
    }
    e.width = w;
    e.height = h;
    e.revision = t.revision();
}

GLuint GlTextureCache::Get(Texture* t, uint64_t frame) {
    if (!t) return white_;
    Entry& e = entries_[t->id()];
    e.lastUsed = frame;
    // This test must come before the cast to Texture2D below; a render texture has no pixels to
    // upload.
    if (t->isRenderTexture()) {
        const Target& target = TargetOf(static_cast<RenderTexture&>(*t), frame);
        return target.color ? target.color : white_;
    }
    if (!e.tex || e.revision != t->revision()) Upload(static_cast<Texture2D&>(*t), e);
    return e.tex;
}

// The returned reference points into entries_. It survives later insertions, but not the eviction
// of this entry or Clear.
const GlTextureCache::Target& GlTextureCache::TargetOf(RenderTexture& rt, uint64_t frame) {
    Entry& e = entries_[rt.id()];
    e.lastUsed = frame;
    e.isTarget = true;
    Target& tg = e.target;
    if (tg.fbo && tg.width == rt.width() && tg.height == rt.height()) return tg;
    if (!tg.fbo) {
        glGenFramebuffers(1, &tg.fbo);
        glGenTextures(1, &tg.color);
        glGenRenderbuffers(1, &tg.depth);
        // Shares the colour texture's name with the entry, which is how Clear and Evict come to
        // delete it.
        e.tex = tg.color;
    }
    tg.width = rt.width();
    tg.height = rt.height();
    glBindTexture(GL_TEXTURE_2D, tg.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tg.width, tg.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampling(rt);
    glBindRenderbuffer(GL_RENDERBUFFER, tg.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, tg.width, tg.height);
    glBindFramebuffer(GL_FRAMEBUFFER, tg.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tg.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, tg.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render texture '{}' ({}x{}): framebuffer incomplete", rt.name(), tg.width, tg.height);
    // A fresh target shows black until a camera draws into it.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Leaves the window's framebuffer bound after a rebuild, while the early return above leaves
    // the binding alone; callers must bind what they draw into.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return tg;
}

void GlTextureCache::Evict(uint64_t frame, uint64_t frames) {
    // Ids are gathered first because erasing inside the loop would invalidate its iterator. With
    // frames = 300 at frame 1000, an entry last used at 699 goes and one used at 700 stays.
    dead_.clear();
    for (auto& [id, e] : entries_)
        if (frame - e.lastUsed > frames) dead_.push_back(id);
    for (uint64_t id : dead_) {
        Entry& e = entries_[id];
        if (e.tex) glDeleteTextures(1, &e.tex);
        if (e.target.fbo) glDeleteFramebuffers(1, &e.target.fbo);
        if (e.target.depth) glDeleteRenderbuffers(1, &e.target.depth);
        entries_.erase(id);
    }
}

} // namespace furrow
