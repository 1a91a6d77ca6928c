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
    // The same without the log line: the reason goes to `why`.
    static const Prefab* Load(std::string_view path, std::string* why);
    static std::optional<std::string> LoadText(std::string_view path);
    // The file a scene name maps to: "Gameplay" -> Scenes/Gameplay.json,
    // "Maps/Map0" -> Maps/Map0.json.
    static std::optional<std::filesystem::path> SceneFile(std::string_view name);
    static void ClearCache();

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
