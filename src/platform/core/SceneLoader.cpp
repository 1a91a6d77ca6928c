/*
 * Turns scene and prefab JSON into object trees in two passes. BuildEntry first creates the
 * objects and components recursively and queues each component with its JSON entry; ConfigureAll
 * then configures the queue, when every object a reference may name exists. Errors are collected
 * rather than thrown, so one load can report several, and the second pass runs only if the first
 * had none. Each prefab gets a scope of its own, in which the references of its components are
 * resolved.
 */
#include "platform/core/SceneLoader.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include <algorithm>
#include <nlohmann/json.hpp>

namespace furrow {
using nlohmann::json;

namespace {

constexpr int kMaxPrefabDepth = 16;

// The name of an entry for messages and references ("?" where it has none
// or it is not a text; the entry's own check reports that).
std::string NameOf(const json& e) {
    if (!e.is_object()) return "?";
    auto it = e.find("name");
    return it != e.end() && it->is_string() ? it->get<std::string>() : std::string("?");
}

// Names are kept apart from the objects because an entry may rename a prefab's root. If the prefab
// calls its root "Tractor" and the entry says "Red", references inside the prefab still start with
// "Tractor".
struct Scope {
    std::vector<std::pair<std::string, GameObject*>> roots;  // original root names
};

// `entry` points into the parsed JSON, which must outlive ConfigureAll. The scope is held as an
// index because the scopes vector may reallocate while it grows.
struct PendingConfig {
    Component* component;
    const json* entry;
    std::string where;
    size_t scope;
};

class Builder {
public:
    std::vector<Scope> scopes;
    std::vector<PendingConfig> pending;
    std::vector<std::string> errors;
    // Shares ownership of the JSON of nested prefabs, since pending entries point into it until
    // ConfigureAll is done.
    std::vector<std::shared_ptr<const json>> keepAlive;
    std::vector<std::string> prefabChain;  // prefabs being built, outermost first

    void Fail(const std::string& m) { errors.push_back(m); }

    // Returns null only before an object has been created for the entry, so a null result leaves
    // nothing to clean up. Later faults are recorded with Fail and building goes on with the
    // object.
    GameObject* BuildEntry(const json& e, Transform* parent, size_t scope, const std::string& path,
                           const std::string& file, int depth) {
        std::string here = file + ": object '" + path + "'";
        if (!e.is_object()) { Fail(here + ": an object entry must be a JSON object"); return nullptr; }
        static const char* kKeys[] = {"name", "tag", "layer", "active", "static", "position", "rotation", "scale",
                                      "components", "children", "prefab", "comment"};
        for (auto it = e.begin(); it != e.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys) known = known || it.key() == k;
            if (!known) Fail(here + ": unknown key '" + it.key() + "'");
        }
        GameObject* go = nullptr;
        if (e.contains("prefab")) {
            if (!e["prefab"].is_string()) { Fail(here + ": 'prefab' must be a resource path"); return nullptr; }
            const std::string path = e["prefab"].get<std::string>();
            // Depth grows only on entering a prefab; children pass it on unchanged. Starting from
            // 0, sixteen prefabs may nest inside one another and the seventeenth is refused.
            if (depth >= kMaxPrefabDepth) { Fail(here + ": prefabs nested too deep"); return nullptr; }
            // The chain holds only the prefabs now being built, so the same prefab may appear many
            // times side by side, but not within itself.
            if (std::find(prefabChain.begin(), prefabChain.end(), path) != prefabChain.end()) {
                Fail(here + ": prefab '" + path + "' includes itself");
                return nullptr;
            }
            const Prefab* p = Resources::Load(path);
            if (!p) { Fail(here + ": prefab '" + path + "' could not be loaded"); return nullptr; }
            keepAlive.push_back(p->root);
            // The index is taken before the push and used again after the recursion; a reference
            // to the scope could dangle once nested prefabs add theirs.
            size_t inner = scopes.size();
            scopes.push_back({});
            const json& root = *p->root;
            std::string rootName = NameOf(root);
            prefabChain.push_back(path);
            go = BuildEntry(root, parent, inner, rootName, p->file, depth + 1);
            prefabChain.pop_back();
            if (!go) return nullptr;
            scopes[inner].roots.emplace_back(rootName, go);
            // Set after the recursion, so when a prefab's root is itself a prefab entry, the outer
            // path replaces the inner one.
            go->SetPrefabPath(p->path);
        } else {
            if (!e.contains("name")) { Fail(here + ": an object needs a \"name\""); return nullptr; }
            if (!e["name"].is_string()) { Fail(here + ": 'name' must be a string"); return nullptr; }
            go = Engine::Get().CreateObject(e["name"].get<std::string>(), parent, false);
        }
        // Runs after the prefab's root has been built with its own fields, so the entry's values
        // override those of the prefab and absent keys leave them as they were. Components and
        // children listed here are added to what the prefab brought, and resolve in the outer
        // scope.
        ApplyObjectFields(e, go, here);
        if (e.contains("components")) {
            const json& cs = e["components"];
            if (!cs.is_array()) Fail(here + ": 'components' must be an array");
            else
                for (const json& c : cs) {
                    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                        Fail(here + ": a component entry needs a \"type\"");
                        continue;
                    }
                    std::string type = c["type"].get<std::string>();
                    auto comp = ComponentRegistry::Create(type);
                    if (!comp) { Fail(here + ": unknown component type '" + type + "'"); continue; }
                    Component* raw = go->AddComponent(std::move(comp));
                    // Configuring waits because a reference may name an object further down the
                    // file.
                    pending.push_back({raw, &c, here + " component '" + type + "'", scope});
                }
        }
        if (e.contains("children")) {
            const json& ch = e["children"];
            if (!ch.is_array()) Fail(here + ": 'children' must be an array");
            else
                for (const json& c : ch) {
                    // The result is not needed: a child that fails has recorded its error, and its
                    // siblings are still built.
                    BuildEntry(c, go->transform(), scope, path + "/" + NameOf(c), file, depth);
                }
        }
        return go;
    }

    void ApplyObjectFields(const json& e, GameObject* go, const std::string& here) {
        // Returns true only for a key that is present and valid, so a missing or malformed vector
        // leaves the transform's value alone. One bad element refuses all three.
        auto vec = [&](const char* key, Vector3& out) {
            if (!e.contains(key)) return false;
            const json& v = e[key];
            float f[3];
            if (!v.is_array() || v.size() != 3 || !Config::Number(v[0], f[0]) || !Config::Number(v[1], f[1]) ||
                !Config::Number(v[2], f[2])) {
                Fail(here + ": '" + key + "' must be [x, y, z] of numbers within the range of a float");
                return false;
            }
            out = {f[0], f[1], f[2]};
            return true;
        };
        if (e.contains("name")) {
            if (e["name"].is_string()) go->SetName(e["name"].get<std::string>());
            else Fail(here + ": 'name' must be a string");
        }
        if (e.contains("tag")) {
            if (e["tag"].is_string()) go->SetTag(e["tag"].get<std::string>());
            else Fail(here + ": 'tag' must be a string");
        }
        if (e.contains("layer")) {
            long long layer = 0;
            if (Config::Integer(e["layer"], 0, 31, layer)) go->SetLayer(static_cast<int>(layer));
            else Fail(here + ": 'layer' must be an integer 0 to 31");
        }
        if (e.contains("active")) {
            if (e["active"].is_boolean()) go->SetActive(e["active"].get<bool>());
            else Fail(here + ": 'active' must be true or false");
        }
        // Scenery that never moves: the renderer's culling places it once.
        if (e.contains("static")) {
            if (e["static"].is_boolean()) go->SetStatic(e["static"].get<bool>());
            else Fail(here + ": 'static' must be true or false");
        }
        Vector3 v;
        if (vec("position", v)) go->transform()->SetLocalPosition(v);
        if (vec("rotation", v)) go->transform()->SetLocalRotation(Quaternion::Euler(v));
        if (vec("scale", v)) go->transform()->SetLocalScale(v);
    }

    // "Tractor/Hitch" picks a root named "Tractor" and searches for "Hitch" below it. If two roots
    // share the name, the second is tried when the path is not found under the first.
    GameObject* Resolve(size_t scope, std::string_view path) {
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (auto& [n, go] : scopes[scope].roots) {
            if (n != first) continue;
            if (slash == std::string_view::npos) return go;
            if (Transform* t = go->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    }

    // Unread keys are asked for after Configure, because whatever the component did not read
    // counts as an unknown field. Asking earlier would report fields that are in use.
    void ConfigureAll() {
        for (auto& p : pending) {
            Config cfg(*p.entry, p.where, [this, s = p.scope](std::string_view path) { return Resolve(s, path); });
            p.component->Configure(cfg);
            for (auto& e : cfg.errors()) Fail(e);
            for (auto& k : cfg.UnreadKeys()) Fail(p.where + ": unknown field '" + k + "'");
        }
    }

    // Lists at most ten errors: with 13, ten are written out and "(3 more)" follows.
    std::string JoinedErrors() const {
        std::string out;
        for (size_t i = 0; i < errors.size() && i < 10; ++i) out += (i ? "\n  " : "") + errors[i];
        if (errors.size() > 10) out += "\n  (" + std::to_string(errors.size() - 10) + " more)";
        return out;
    }
};

} // namespace

// On failure the objects built so far stay in `roots` and are not destroyed here, unlike in
// BuildPrefab.
bool SceneLoader::BuildScene(const json& doc, const std::string& file, std::vector<GameObject*>& roots, std::string& error) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = file + ": a scene file is an object with an \"objects\" array";
        return false;
    }
    Builder b;
    b.scopes.push_back({});
    for (const json& e : doc["objects"]) {
        GameObject* go = b.BuildEntry(e, nullptr, 0, NameOf(e), file, 0);
        if (!go) continue;
        roots.push_back(go);
        // A scene registers the final name of the object, so a prefab renamed by its entry is
        // referenced by the new name.
        b.scopes[0].roots.emplace_back(go->name(), go);
    }
    // Skipped after a build error, since references to objects that were not built would only add
    // follow-on errors.
    if (b.errors.empty()) b.ConfigureAll();
    if (!b.errors.empty()) {
        error = b.JoinedErrors();
        return false;
    }
    return true;
}

GameObject* SceneLoader::BuildPrefab(const Prefab& prefab, Transform* parent, std::string& error) {
    Builder b;
    b.scopes.push_back({});
    const json& root = *prefab.root;
    std::string rootName = NameOf(root);
    // Starting the chain with the prefab's own path catches a direct self-inclusion at the first
    // nested entry.
    b.prefabChain.push_back(prefab.path);
    GameObject* go = b.BuildEntry(root, parent, 0, rootName, prefab.file, 0);
    if (go) {
        b.scopes[0].roots.emplace_back(rootName, go);
        go->SetPrefabPath(prefab.path);
    }
    if (b.errors.empty()) b.ConfigureAll();
    if (!b.errors.empty()) {
        error = b.JoinedErrors();
        // Destroying the root takes back the partly built tree; `go` is null if the root entry
        // itself was refused.
        if (go) Engine::Get().DestroyImmediate(go);
        return nullptr;
    }
    return go;
}

} // namespace furrow
