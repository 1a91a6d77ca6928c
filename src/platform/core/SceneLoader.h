#pragma once
// Builds objects from scene and prefab files. Objects are built unactivated:
// nothing is awakened until the whole file has been built and every component
// configured, so a file with an error leaves no trace.
//
// An object entry:
//   { "name": "Tractor", "tag": "Car", "layer": 8, "active": true,
//     "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z],
//     "prefab": "Vehicles/tractor0",          (optional: build that prefab here)
//     "components": [ { "type": "Vehicle", "max_speed": 30, "hitch": "Tractor/Hitch" } ],
//     "children": [ ...entries... ] }
// A scene file is { "objects": [ ...entries... ] }; a prefab file is one entry.
// References are paths of object names from a root of the same file (or of
// the same prefab), optionally ending in "#Type" to pick a component.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace furrow {

class GameObject;
class Transform;
struct Prefab;

class SceneLoader {
public:
    static bool BuildScene(const nlohmann::json& doc, const std::string& file,
                           std::vector<GameObject*>& roots, std::string& error);
    static GameObject* BuildPrefab(const Prefab& prefab, Transform* parent, std::string& error);
};

} // namespace furrow
