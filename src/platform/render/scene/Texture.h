#pragma once
// A picture the renderer can sample: a Texture2D (pixels on the CPU, uploaded
// when applied) or a RenderTexture (a camera draws into it). Textures are
// shared by pointer: materials, cameras and HUD widgets hold
// std::shared_ptr<Texture>.
//
// Content names textures by resource path:
//   "Textures/grass"          -> assets/Textures/grass.png      (a Texture2D)
//   "RenderTextures/mirror_l" -> assets/RenderTextures/mirror_l.json
//                                {"width": 256, "height": 128}  (a RenderTexture)
// The same path always gives the same texture, so a camera in a vehicle
// prefab and a HUD widget in the gameplay scene can share one mirror image.
#include "platform/core/Object.h"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace furrow {

class Config;

enum class TextureWrapMode { Clamp, Repeat };
enum class FilterMode { Point, Bilinear };

class Texture : public Object {
public:
    ~Texture() override = default;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    // Addressing of pixels outside the picture, both for sampling and for
    // Texture2D::GetPixel/SetPixel. Clamp by default: a brush at the edge of a
    // field never paints the opposite edge.
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    FilterMode filterMode = FilterMode::Bilinear;

    virtual bool isRenderTexture() const = 0;

    // Unique for the life of the process; the renderer keys its GPU copies on it.
    uint64_t id() const { return id_; }
    // Grows whenever the picture's size or pixels change (Texture2D::Apply).
    uint32_t revision() const { return revision_; }

    // A texture by resource path (see above); null with a log line when it
    // does not exist or does not decode.
    static std::shared_ptr<Texture> Load(std::string_view path);
    // Reads a configured texture field: a resource path string, or null.
    static bool Read(Config& cfg, const char* key, std::shared_ptr<Texture>& out);
    // Forgets the loaded resource textures (a new engine starts fresh).
    static void ClearCache();
    // Resource textures cached now; dropping those nobody else holds
    // (Resources::UnloadUnusedAssets does it) returns how many went.
    static std::size_t CachedCount();
    static std::size_t UnloadUnused();

protected:
    Texture(int w, int h);
    void Resized(int w, int h) { width_ = w; height_ = h; ++revision_; }
    void Touch() { ++revision_; }

private:
    int width_ = 0, height_ = 0;
    std::string name_;
    uint64_t id_ = 0;
    uint32_t revision_ = 1;
};

} // namespace furrow
