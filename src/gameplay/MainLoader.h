#pragma once
// Keeps prefabs a scene needs loaded for as long as it lives, so that
// making them later costs no loading. The lists are text resources of
// names separated by commas (the text ends with one):
//   at creation  "prefabs_levels" -> "PrefabsLevels/" + name, into `prefabs`
//   Reload       "MapsTXT/map"    -> "Prefabs/" + name: the held prefabs
//                whose name (the last part of the path) is not in the list
//                are let go, unused assets unloaded, the missing ones loaded
//   LoadVegetation "forest"       -> "Vegetation/" + name, into `vegPrefabs`
// Blanks round a name are trimmed and empty entries skipped; a name that is
// not a plain resource name is refused with a log line.
//
// Scene file: { "type": "MainLoader" }; Reload and LoadVegetation are scene
// actions ("MainLoader" "Reload" / "LoadVegetation").
#include "platform/core/Behaviour.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

struct Prefab;

class MainLoader : public Behaviour {
public:
    std::vector<std::shared_ptr<const Prefab>> prefabs;
    std::vector<std::shared_ptr<const Prefab>> vegPrefabs;
    std::vector<std::string> pf;
    bool done = false;

    void Reload();
    void LoadVegetation();

    // The names of a list text: split at commas, trimmed, empty ones and
    // unsafe ones left out.
    static std::vector<std::string> Names(std::string_view text, std::string_view list);

    void Awake() override;

private:
    static std::string_view NameOf(const Prefab& p);
    static bool Holds(const std::vector<std::shared_ptr<const Prefab>>& list, std::string_view name);
    void LoadInto(std::string_view list, std::string_view folder, std::vector<std::shared_ptr<const Prefab>>& into);
};

} // namespace furrow
