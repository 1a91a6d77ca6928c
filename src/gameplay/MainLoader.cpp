/*
 * Turns comma-separated lists of names into shared prefab pointers that the component holds on to.
 * Names parses and filters a list, Holds keeps a name from being loaded twice, and Resources does
 * the loading. Awake and LoadVegetation only add to their vectors, while Reload also drops what
 * its list no longer names. Awake and Reload both work on `prefabs` and set `done` at the end,
 * even if a list or a prefab failed to load.
 */
#include "gameplay/MainLoader.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/ui/UIEvent.h"
#include <algorithm>

namespace furrow {

FURROW_COMPONENT(MainLoader)
FURROW_UI_METHOD(MainLoader, Reload)
FURROW_UI_METHOD(MainLoader, LoadVegetation)

namespace {
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A name inside one folder: letters, digits, '_', '-' and '.', not "." or "..".
bool PlainName(std::string_view n) {
    if (n.empty() || n.size() > 64 || n == "." || n == "..") return false;
    for (char c : n)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}
} // namespace

std::vector<std::string> MainLoader::Names(std::string_view text, std::string_view list) {
    std::vector<std::string> out;
    size_t start = 0;
    // `start` may equal the size: "a,b," yields "a", "b" and then an empty piece at 4, which is
    // skipped before the loop breaks.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string_view n = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        while (!n.empty() && Blank(n.front())) n.remove_prefix(1);
        while (!n.empty() && Blank(n.back())) n.remove_suffix(1);
        if (!n.empty()) {
            if (PlainName(n)) out.emplace_back(n);
            else Log::Warn("loader: '{}' in '{}' is not a plain resource name; skipped", n.substr(0, 80), list);
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

// The name of a held prefab: the last part of its resource path.
std::string_view MainLoader::NameOf(const Prefab& p) {
    // The result is a view into the prefab's own path, so it must not outlive the prefab.
    std::string_view path = p.path;
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool MainLoader::Holds(const std::vector<std::shared_ptr<const Prefab>>& list, std::string_view name) {
    return std::any_of(list.begin(), list.end(), [&](const auto& p) { return p && NameOf(*p) == name; });
}

void MainLoader::LoadInto(std::string_view list, std::string_view folder, std::vector<std::shared_ptr<const Prefab>>& into) {
    auto text = Resources::LoadText(list);
    if (!text) {
        Log::Warn("loader: no text resource '{}'", list);
        return;
    }
    for (const std::string& name : Names(*text, list)) {
        if (Holds(into, name)) continue;
        // A prefab that fails to load is left out, so no null is added here.
        if (auto p = Resources::LoadShared(std::string(folder) + name)) into.push_back(std::move(p));
    }
}

void MainLoader::Awake() {
    LoadInto("prefabs_levels", "PrefabsLevels/", prefabs);
    done = true;
}

void MainLoader::Reload() {
    done = false;
    auto text = Resources::LoadText("MapsTXT/map");
    // A missing text leaves `pf` empty, and the erase below then drops every held prefab.
    pf = text ? Names(*text, "MapsTXT/map") : std::vector<std::string>{};
    std::erase_if(prefabs, [this](const std::shared_ptr<const Prefab>& p) {
        return !p || std::find(pf.begin(), pf.end(), NameOf(*p)) == pf.end();
    });
    // Runs after the erase, so the dropped prefabs are no longer referenced from `prefabs`.
    Resources::UnloadUnusedAssets();
    for (const std::string& name : pf) {
        // The folder is not compared: a prefab that Awake took from "PrefabsLevels/" counts as
        // held under the same name.
        if (Holds(prefabs, name)) continue;
        if (auto p = Resources::LoadShared("Prefabs/" + name)) prefabs.push_back(std::move(p));
    }
    done = true;
}

void MainLoader::LoadVegetation() { LoadInto("forest", "Vegetation/", vegPrefabs); }

} // namespace furrow
