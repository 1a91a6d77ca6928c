#pragma once
// Content under assets/ by the game's own resource paths ("Vehicles/tractor0",
// "Plante/wheat", "Maps/Map0"): prefabs and scenes are JSON files, text
// resources are .txt files.
#include <filesystem>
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
    static const Prefab* Load(std::string_view path);
    static std::optional<std::string> LoadText(std::string_view path);
    // The file a scene name maps to: "Gameplay" -> Scenes/Gameplay.json,
    // "Maps/Map0" -> Maps/Map0.json.
    static std::optional<std::filesystem::path> SceneFile(std::string_view name);
    static void ClearCache();

    // Parses a JSON file, naming the file, line and column on failure.
    static std::shared_ptr<const nlohmann::json> ParseFile(const std::filesystem::path& file, std::string* error);
};

// Creates a copy of a prefab in the active scene (or under parent).
GameObject* Instantiate(const Prefab* prefab, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);
// Destroys an object (and its children) or a component at the end of the frame.
class Object;
void Destroy(Object* object);

} // namespace furrow
