#include "platform/core/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace furrow {
namespace fs = std::filesystem;
namespace {

fs::path& RootPath() {
    static fs::path root = [] {
        if (const char* env = std::getenv("FURROW_ASSETS")) return fs::path(env);
        return fs::path(FURROW_ASSETS_DIR);
    }();
    return root;
}

std::map<std::string, std::unique_ptr<Prefab>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<Prefab>, std::less<>> cache;
    return cache;
}

// Resource paths are names inside assets/: no "..", no absolute paths.
bool SafeResourcePath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        std::string_view part = p.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part == ".." || part == "." || part.empty()) return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace

void Resources::SetRoot(fs::path root) {
    RootPath() = std::move(root);
    ClearCache();
}

const fs::path& Resources::Root() { return RootPath(); }

void Resources::ClearCache() { Cache().clear(); }

std::shared_ptr<const nlohmann::json> Resources::ParseFile(const fs::path& file, std::string* error) {
    auto text = ReadFile(file);
    if (!text) {
        if (error) *error = file.string() + ": cannot be read";
        return nullptr;
    }
    try {
        return std::make_shared<const nlohmann::json>(nlohmann::json::parse(*text));
    } catch (const nlohmann::json::parse_error& e) {
        size_t line = 1, col = 1;
        for (size_t i = 0; i < e.byte && i < text->size(); ++i) {
            if ((*text)[i] == '\n') { ++line; col = 1; } else ++col;
        }
        if (error) {
            std::string what = e.what();
            size_t p = what.find("]: ");
            *error = file.string() + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " +
                     (p == std::string::npos ? what : what.substr(p + 3));
        }
        return nullptr;
    }
}

const Prefab* Resources::Load(std::string_view path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    if (!SafeResourcePath(path)) {
        Log::Error("resource path '{}' is not a plain name under assets/", path);
        return nullptr;
    }
    fs::path file = Root() / (std::string(path) + ".json");
    if (!fs::exists(file)) {
        Log::Error("resource '{}' not found ({})", path, file.string());
        return nullptr;
    }
    std::string error;
    auto doc = ParseFile(file, &error);
    if (!doc) {
        Log::Error("resource '{}' not loaded: {}", path, error);
        return nullptr;
    }
    if (!doc->is_object() || !doc->contains("name")) {
        Log::Error("resource '{}' not loaded: {}: a prefab file is one object entry with a name", path, file.string());
        return nullptr;
    }
    auto p = std::make_unique<Prefab>();
    p->path = std::string(path);
    p->file = file.string();
    p->root = std::move(doc);
    const Prefab* raw = p.get();
    cache.emplace(std::string(path), std::move(p));
    return raw;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (!SafeResourcePath(path)) return std::nullopt;
    fs::path base = Root() / std::string(path);
    if (base.has_extension() && fs::exists(base)) return ReadFile(base);
    fs::path txt = base;
    txt += ".txt";
    return ReadFile(txt);
}

std::optional<fs::path> Resources::SceneFile(std::string_view name) {
    if (!SafeResourcePath(name)) return std::nullopt;
    fs::path direct = Root() / (std::string(name) + ".json");
    fs::path scenes = Root() / "Scenes" / (std::string(name) + ".json");
    bool nested = name.find('/') != std::string_view::npos;
    const fs::path& first = nested ? direct : scenes;
    const fs::path& second = nested ? scenes : direct;
    if (fs::is_regular_file(first)) return first;
    if (fs::is_regular_file(second)) return second;
    return std::nullopt;
}

GameObject* Instantiate(const Prefab* prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    if (!prefab) return nullptr;
    std::string error;
    GameObject* go = SceneLoader::BuildPrefab(*prefab, parent, error);
    if (!go) {
        Log::Error("instantiate '{}' failed: {}", prefab->path, error);
        return nullptr;
    }
    go->transform()->SetPositionAndRotation(position, rotation);
    Engine::Get().Activate(go);
    return go;
}

GameObject* Instantiate(const Prefab* prefab, Transform* parent) {
    if (!prefab) return nullptr;
    std::string error;
    GameObject* go = SceneLoader::BuildPrefab(*prefab, parent, error);
    if (!go) {
        Log::Error("instantiate '{}' failed: {}", prefab->path, error);
        return nullptr;
    }
    Engine::Get().Activate(go);
    return go;
}

void Destroy(Object* object) { Engine::Get().Destroy(object); }

} // namespace furrow
