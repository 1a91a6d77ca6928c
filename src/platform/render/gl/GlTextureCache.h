#pragma once
// GPU copies of textures. A Texture2D is uploaded when first drawn and then
// only the area applied since (a field's painted stamp, not the whole
// picture); a RenderTexture gets a framebuffer with a colour texture and a
// depth buffer that cameras draw into.
#include <epoxy/gl.h>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace furrow {

class RenderTexture;
class Texture;
class Texture2D;

class GlTextureCache {
public:
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    ~GlTextureCache();
    void Init();
    // The texture to sample; a white 1 x 1 texture for null.
    GLuint Get(Texture* t, uint64_t frame);
    // The framebuffer of a render texture, made or resized as needed.
    const Target& TargetOf(RenderTexture& rt, uint64_t frame);
    GLuint white() const { return white_; }
    void Evict(uint64_t frame, uint64_t frames);
    void Clear();
    // Bytes uploaded by the last frames (stats).
    size_t uploadedBytes = 0;

private:
    struct Entry {
        GLuint tex = 0;
        int width = 0, height = 0;
        uint32_t revision = 0;
        uint64_t lastUsed = 0;
        Target target;
        bool isTarget = false;
    };
    void Upload(Texture2D& t, Entry& e);
    void ApplySampling(const Texture& t);
    std::unordered_map<uint64_t, Entry> entries_;
    std::vector<uint8_t> scratch_;
    std::vector<uint64_t> dead_;
    GLuint white_ = 0;
};

} // namespace furrow
