/*
 * Resolves resource paths to shared textures: a path is looked up in one cache, and on a miss it
 * is checked and loaded from disk as a PNG picture or a JSON render target. Successful loads are
 * cached under the path as given, so later calls return the same object. Configured fields go
 * through the same Load, and a cleaner registered at startup drops entries held by nothing but the
 * cache.
 */
#include "platform/render/scene/Texture.h"
#include "platform/core/Config.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/render/scene/RenderTexture.h"
#include "platform/render/scene/Texture2D.h"
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

namespace furrow {
namespace fs = std::filesystem;
namespace {

// The std::less<> comparator lets Load search with a string_view without building a string first.
std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> cache;
    return cache;
}

// A resource path names a file below the assets folder and nothing else.
bool InsideAssets(const fs::path& p) {
    // The root name test catches Windows paths such as "C:grass", which are not absolute yet still
    // leave the assets folder.
    if (p.empty() || p.is_absolute() || p.has_root_name()) return false;
    // Backslashes are refused because only some platforms split on them; elsewhere "..\x" would
    // pass as one ordinary part.
    for (const auto& part : p)
        if (part == ".." || part == "." || part.string().find('\\') != std::string::npos) return false;
    return true;
}

std::shared_ptr<Texture> LoadPicture(const fs::path& file, std::string_view path) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 1x1 size is a placeholder: with keepSize false, LoadImage resizes the texture to the
    // picture.
    auto tex = Texture2D::Create(1, 1);
    if (!tex->LoadImage(bytes, false)) {
        Log::Warn("texture '{}': {} does not decode as a PNG", path, file.string());
        return nullptr;
    }
    return tex;
}

std::shared_ptr<Texture> LoadRenderTarget(const fs::path& file, std::string_view path) {
    std::string error;
    auto json = Resources::ParseFile(file, &error);
    if (!json) {
        Log::Warn("render texture '{}': {}", path, error);
        return nullptr;
    }
    Config cfg(*json, file.string(), nullptr);
    int w = 256, h = 256, depth = 24, aa = 1;
    cfg.Read("width", w);
    cfg.Read("height", h);
    cfg.Read("depth", depth);
    cfg.Read("antiAliasing", aa);
    // Must follow the reads above, since a field counts as known only once it has been read.
    for (auto& k : cfg.UnreadKeys()) cfg.Error("unknown field '" + k + "'");
    if (w < 1 || h < 1 || w > Texture2D::kMaxSize || h > Texture2D::kMaxSize) cfg.Error("size out of range");
    // Errors are gathered first, so one load reports every problem in the description.
    if (!cfg.errors().empty()) {
        for (auto& e : cfg.errors()) Log::Warn("render texture '{}': {}", path, e);
        return nullptr;
    }
    auto rt = RenderTexture::Create(w, h, depth);
    rt->SetAntiAliasing(aa);
    return rt;
}
} // namespace

Texture::Texture(int w, int h) : width_(w), height_(h) {
    // Atomic, so textures made on different threads get different ids. Counting starts at 1, so 0
    // is not handed out at first.
    static std::atomic<uint64_t> next{1};
    id_ = next++;
}

std::shared_ptr<Texture> Texture::Load(std::string_view path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    fs::path rel(path);
    if (!InsideAssets(rel)) {
        Log::Warn("texture '{}': not a resource path", path);
        return nullptr;
    }
    fs::path base = Resources::Root() / rel;
    std::shared_ptr<Texture> tex;
    // A literal ".png" path is tried first, then the suffixes are appended, not substituted:
    // "grass.v2" looks for "grass.v2.png". A PNG wins over a JSON of the same name.
    if (rel.extension() == ".png" && fs::is_regular_file(base)) tex = LoadPicture(base, path);
    else if (fs::path png = base.string() + ".png"; fs::is_regular_file(png)) tex = LoadPicture(png, path);
    else if (fs::path js = base.string() + ".json"; fs::is_regular_file(js)) tex = LoadRenderTarget(js, path);
    else Log::Warn("texture '{}': no {}.png or .json under {}", path, rel.string(), Resources::Root().string());
    // Failures are not cached, so the next request looks on disk again.
    if (!tex) return nullptr;
    tex->SetName(std::string(path));
    cache.emplace(std::string(path), tex);
    return tex;
}

bool Texture::Read(Config& cfg, const char* key, std::shared_ptr<Texture>& out) {
    const nlohmann::json* v = cfg.Raw(key);
    if (!v) return false;
    // An explicit null clears the field and counts as read, unlike an absent key, which leaves it
    // as it was.
    if (v->is_null()) { out.reset(); return true; }
    if (!v->is_string()) {
        cfg.Error(std::string(key) + ": expected a texture resource path");
        return false;
    }
    auto tex = Load(v->get<std::string>());
    if (!tex) {
        cfg.Error(std::string(key) + ": texture '" + v->get<std::string>() + "' not found");
        return false;
    }
    // Assigned only on success, so a failed read keeps the caller's previous texture.
    out = std::move(tex);
    return true;
}

void Texture::ClearCache() { Cache().clear(); }

std::size_t Texture::CachedCount() { return Cache().size(); }

std::size_t Texture::UnloadUnused() {
    // A count of 1 means the cache is the sole owner.
    return std::erase_if(Cache(), [](const auto& e) { return e.second.use_count() <= 1; });
}

namespace {
const bool kCleaner = Resources::AddUnusedAssetsCleaner([] { return Texture::UnloadUnused(); });
} // namespace

FURROW_PROBE("resources.textures", [] {
    return std::optional<ProbeValue>(static_cast<double>(Texture::CachedCount()));
})

} // namespace furrow
