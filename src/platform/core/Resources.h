#pragma once
// Content under assets/ by the game's own resource paths ("Vehicles/tractor0",
// "Plante/wheat", "Maps/Map0"): prefabs and scenes are JSON files, text
// resources are .txt files.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <nlohmann/json_fwd.hpp>

namespace furrow {

class GameObject;
class Transform;
struct Vector3;
struct Quaternion;

// A parsed prefab: one root object entry.
struct Prefab {
    std::string path;      // resource path
    std::string file;      // file it came from, for messages
    std::shared_ptr<const nlohmann::json> root;
};

class Resources {
public:
    // The folder resources are read from (default: the build's assets/).
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // A prefab by resource path, parsed once and cached; null (with a log
    // line naming the file and the place) when absent or malformed.
    //
    // The cache shares its prefabs: the pointer Load gives stays valid while
    // the prefab is cached, and UnloadUnusedAssets drops a prefab nobody
    // holds. Objects made from a prefab hold it while they live; keep a
    // LoadShared handle to hold one across frames without an object.
    static const Prefab* Load(std::string_view path);
    // The same without the log line: the reason goes to `why`.
    static const Prefab* Load(std::string_view path, std::string* why);
    static std::shared_ptr<const Prefab> LoadShared(std::string_view path);
    static std::shared_ptr<const Prefab> LoadShared(std::string_view path, std::string* why);
    // The cached prefab of that path (no load), or null.
    static std::shared_ptr<const Prefab> Held(std::string_view path);
    // Prefabs in the cache now.
    static std::size_t CachedPrefabCount();
    static std::optional<std::string> LoadText(std::string_view path);
    // The file a scene name maps to: "Gameplay" -> Scenes/Gameplay.json,
    // "Maps/Map0" -> Maps/Map0.json.
    static std::optional<std::filesystem::path> SceneFile(std::string_view name);
    static void ClearCache();

    // Drops every cached asset nobody holds any more (prefabs here; textures,
    // materials and sounds through the caches that register with
    // AddUnusedAssetsCleaner), then hands freed memory back to the system.
    // Returns how many assets went.
    static std::size_t UnloadUnusedAssets();
    // A cache of another kind: drops what nobody holds, returns how many.
    static bool AddUnusedAssetsCleaner(std::function<std::size_t()> clean);

    // Parses a JSON file, naming the file, line and column on failure. A
    // number beyond a double and nesting deeper than kMaxJsonDepth are
    // failures too; nothing throws.
    static std::shared_ptr<const nlohmann::json> ParseFile(const std::filesystem::path& file, std::string* error);
    // The same for a text in memory; `name` stands for the file in messages.
    static std::shared_ptr<const nlohmann::json> ParseText(std::string_view text, const std::string& name,
                                                           std::string* error);
    static constexpr int kMaxJsonDepth = 128;
};

// Creates a copy of a prefab in the active scene (or under parent).
GameObject* Instantiate(const Prefab* prefab, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);
// A prefab by resource path, built at a pose: null where it is missing or
// does not build, with the reason logged and given in `why` (the file, the
// object and the field), for callers that decide what the game does
// without it.
GameObject* InstantiateResource(std::string_view path, const Vector3& position, const Quaternion& rotation,
                                std::string* why = nullptr);
// Destroys an object (and its children) or a component at the end of the frame.
class Object;
void Destroy(Object* object);

} // namespace furrow
