/*
 * Finds prefabs, texts and scenes under one root folder, parses the JSON ones, and turns prefabs
 * into live objects. A prefab request goes through the cache, the path check, the file and the
 * parser, and only a prefab that passes all of these is cached. Failures travel back as a null
 * result with a reason, which is either logged or handed to the caller. The root and the cache are
 * shared state: changing the root empties the cache, and unloading relies on the reference counts
 * of the cached prefabs.
 */
#include "platform/core/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/core/SceneLoader.h"
#include <fstream>
#include <map>
#include <malloc.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace furrow {
namespace fs = std::filesystem;
namespace {

fs::path& RootPath() {
    // The lambda runs once, on first use, so a later change to the environment variable has no
    // effect; SetRoot still replaces the value.
    static fs::path root = [] {
        if (const char* env = std::getenv("FURROW_ASSETS")) return fs::path(env);
        return fs::path(FURROW_ASSETS_DIR);
    }();
    return root;
}

// The transparent comparator lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<Prefab>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Prefab>, std::less<>> cache;
    return cache;
}

std::vector<std::function<std::size_t()>>& Cleaners() {
    static std::vector<std::function<std::size_t()>> c;
    return c;
}

// Resource paths are names inside assets/: no "..", no absolute paths.
bool SafeResourcePath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The test is <= so that a trailing slash is seen: for "a/" the second round starts at 2, the
    // size, and yields an empty part, which is refused. "a//b" fails in the same way, while
    // "Maps/Map0" passes as "Maps" and "Map0".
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

FURROW_PROBE("resources.prefabs", [] {
    return std::optional<ProbeValue>(static_cast<double>(Resources::CachedPrefabCount()));
})

void Resources::SetRoot(fs::path root) {
    RootPath() = std::move(root);
    // Prefabs parsed under the old root would otherwise still answer for the same paths. Pointers
    // got from Load outlive this only where a shared handle holds the prefab.
    ClearCache();
}

const fs::path& Resources::Root() { return RootPath(); }

void Resources::ClearCache() { Cache().clear(); }

namespace {

// "FILE:LINE:COLUMN" of a byte offset in a text.
std::string Place(std::string_view text, const std::string& name, size_t offset) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') { ++line; col = 1; } else ++col;
    }
    return name + ":" + std::to_string(line) + ":" + std::to_string(col);
}

// Offset of the bracket that opens level `depth` + 1 (outside texts).
size_t TooDeepAt(std::string_view text, int depth) {
    // The parser's events carry no position when a container opens, so the text is scanned again
    // for the place. With depth 2, "[[[" gives offset 2. Brackets inside strings do not count, and
    // the character after a backslash is skipped so that an escaped quote does not end the string.
    int level = 0;
    bool inText = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inText) {
            if (c == '\\') ++i;
            else if (c == '"') inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '{' || c == '[') {
            if (++level > depth) return i;
        } else if (c == '}' || c == ']') {
            --level;
        }
    }
    return text.size();
}

// Builds the document from the parser's events, so that every failure (a
// syntax error, a number beyond a double, too deep a nesting) comes back
// as a place and a reason instead of an exception.
class DomBuilder {
public:
    using json = nlohmann::json;
    explicit DomBuilder(int maxDepth) : maxDepth_(maxDepth) {}

    bool null() { return Put(json(nullptr)); }
    bool boolean(bool v) { return Put(json(v)); }
    bool number_integer(json::number_integer_t v) { return Put(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(json(v)); }
    bool number_float(json::number_float_t v, const std::string&) { return Put(json(v)); }
    bool string(json::string_t& v) { return Put(json(std::move(v))); }
    bool binary(json::binary_t& v) { return Put(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool key(json::string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const json::exception& e) {
        // The place of the last character the parser read.
        failed_ = true;
        // The position counts the bytes read, so the last one is at position - 1; zero is kept
        // apart because the unsigned value would wrap.
        errorAt_ = position > 0 ? position - 1 : 0;
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..."
        if (size_t p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        // The parser's own line and column go as well, because ParseText puts a place in front. A
        // message of another form, such as a number out of range, keeps its text.
        if (what.rfind("parse error at line", 0) == 0)
            if (size_t p = what.find(": "); p != std::string::npos) what = what.substr(p + 2);
        reason_ = what;
        return false;
    }

    json root;
    bool tooDeep() const { return tooDeep_; }
    bool failed() const { return failed_; }
    size_t errorAt() const { return errorAt_; }
    const std::string& reason() const { return reason_; }

private:
    // Stores a value where the parser stands and returns its address, which Open keeps on the
    // stack. These addresses stay valid although arrays reallocate, because only the innermost
    // open container grows, and none of its children are on the stack at that moment.
    json* Insert(json&& v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        // The key is used up here, before a nested object can overwrite key_. For a duplicate key
        // the slot already exists and the last value wins.
        json& slot = top[key_];
        slot = std::move(v);
        return &slot;
    }
    bool Put(json&& v) {
        Insert(std::move(v));
        return true;
    }
    bool Open(json&& v) {
        // With a limit of 128, the stack may hold 128 open containers and the next one is refused.
        // Returning false stops the parser without a parse_error call, hence the separate flag.
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        stack_.push_back(Insert(std::move(v)));
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    int maxDepth_;
    std::vector<json*> stack_;
    std::string key_;
    bool tooDeep_ = false, failed_ = false;
    size_t errorAt_ = 0;
    std::string reason_;
};

} // namespace

std::shared_ptr<const nlohmann::json> Resources::ParseText(std::string_view text, const std::string& name,
                                                           std::string* error) {
    DomBuilder dom(kMaxJsonDepth);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &dom);
    } catch (const std::exception& e) {
        // Nothing in the parser throws once events report their errors;
        // this keeps any surprise a load error all the same.
        if (error) *error = name + ": " + e.what();
        return nullptr;
    }
    // The flags are checked along with the parser's result, so a half-built document is never
    // returned.
    if (ok && !dom.failed() && !dom.tooDeep()) return std::make_shared<const nlohmann::json>(std::move(dom.root));
    if (error) {
        if (dom.tooDeep())
            *error = Place(text, name, TooDeepAt(text, kMaxJsonDepth)) + ": nested deeper than " +
                     std::to_string(kMaxJsonDepth) + " levels";
        else
            *error = Place(text, name, dom.errorAt()) + ": " + dom.reason();
    }
    return nullptr;
}

std::shared_ptr<const nlohmann::json> Resources::ParseFile(const fs::path& file, std::string* error) {
    auto text = ReadFile(file);
    if (!text) {
        if (error) *error = file.string() + ": cannot be read";
        return nullptr;
    }
    return ParseText(*text, file.string(), error);
}

// The temporary handle ends with this statement; the cache's own reference is what keeps the
// returned pointer valid.
const Prefab* Resources::Load(std::string_view path) { return LoadShared(path).get(); }

const Prefab* Resources::Load(std::string_view path, std::string* why) { return LoadShared(path, why).get(); }

std::shared_ptr<const Prefab> Resources::LoadShared(std::string_view path) {
    std::string error;
    auto p = LoadShared(path, &error);
    if (!p) Log::Error("{}", error);
    return p;
}

std::shared_ptr<const Prefab> Resources::Held(std::string_view path) {
    auto& cache = Cache();
    auto it = cache.find(path);
    return it == cache.end() ? nullptr : it->second;
}

std::size_t Resources::CachedPrefabCount() { return Cache().size(); }

bool Resources::AddUnusedAssetsCleaner(std::function<std::size_t()> clean) {
    // Nothing takes a cleaner out again, so whatever it refers to must stay valid for later
    // UnloadUnusedAssets calls.
    Cleaners().push_back(std::move(clean));
    return true;
}

std::size_t Resources::UnloadUnusedAssets() {
    std::size_t dropped = 0;
    // A prefab only the cache holds goes; a dropped material may let go of
    // its textures, so the cleaners run until nothing more goes.
    for (bool more = true; more;) {
        std::size_t before = dropped;
        // A count of 1 means that only the cache's own handle is left. If a pass drops 2 prefabs
        // and the cleaners 3, dropped goes from 0 to 5 and another pass follows; a pass that
        // leaves it at 5 ends the loop. A cleaner must therefore report 0 once it has nothing to
        // drop, or the loop would not end.
        dropped += std::erase_if(Cache(), [](const auto& e) { return e.second.use_count() == 1; });
        for (auto& clean : Cleaners()) dropped += clean();
        more = dropped != before;
    }
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
    Log::Info("resources: {} unused assets unloaded; {} prefabs cached", dropped, Cache().size());
    return dropped;
}

std::shared_ptr<const Prefab> Resources::LoadShared(std::string_view path, std::string* why) {
    auto& cache = Cache();
    // A hit skips the path check, which holds because only paths that passed it are ever inserted.
    // Failures are not cached, so a missing file is looked for again on the next call.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto fail = [&](const std::string& reason) -> std::shared_ptr<const Prefab> {
        if (why) *why = "resource '" + std::string(path) + "' " + reason;
        return nullptr;
    };
    if (!SafeResourcePath(path)) return fail("is not a plain name under assets/");
    fs::path file = Root() / (std::string(path) + ".json");
    if (!fs::exists(file)) return fail("not found (" + file.string() + ")");
    std::string error;
    auto doc = ParseFile(file, &error);
    if (!doc) return fail("not loaded: " + error);
    // The order matters: operator[] on a const json needs a key that exists, so contains must come
    // first.
    if (!doc->is_object() || !doc->contains("name") || !(*doc)["name"].is_string())
        return fail("not loaded: " + file.string() + ": a prefab file is one object entry with a \"name\"");
    auto p = std::make_shared<Prefab>();
    p->path = std::string(path);
    p->file = file.string();
    p->root = std::move(doc);
    cache.emplace(std::string(path), p);
    return p;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (!SafeResourcePath(path)) return std::nullopt;
    fs::path base = Root() / std::string(path);
    // A path with an extension is read as it stands if that file exists. Otherwise ".txt" is
    // appended, not swapped in: a missing "notes.md" leads to "notes.md.txt".
    if (base.has_extension() && fs::exists(base)) return ReadFile(base);
    fs::path txt = base;
    txt += ".txt";
    return ReadFile(txt);
}

std::optional<fs::path> Resources::SceneFile(std::string_view name) {
    if (!SafeResourcePath(name)) return std::nullopt;
    fs::path direct = Root() / (std::string(name) + ".json");
    fs::path scenes = Root() / "Scenes" / (std::string(name) + ".json");
    // A slash decides only which place is tried first. "Gameplay" tries Scenes/Gameplay.json and
    // then Gameplay.json; "Maps/Map0" tries Maps/Map0.json and then Scenes/Maps/Map0.json.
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
    // The pose is set before Activate, so the object is already in place when the engine activates
    // it.
    go->transform()->SetPositionAndRotation(position, rotation);
    Engine::Get().Activate(go);
    return go;
}

GameObject* InstantiateResource(std::string_view path, const Vector3& position, const Quaternion& rotation,
                                std::string* why) {
    std::string error;
    const Prefab* prefab = Resources::Load(path, &error);
    GameObject* go = prefab ? SceneLoader::BuildPrefab(*prefab, nullptr, error) : nullptr;
    if (!go) {
        // A load failure already names the resource in its text, so only a build failure gets the
        // prefix. On success `why` is left untouched.
        if (prefab) error = "instantiate '" + std::string(path) + "' failed: " + error;
        Log::Error("{}", error);
        if (why) *why = error;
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
    // No pose is set here, so the object is activated with the one BuildPrefab gave it.
    Engine::Get().Activate(go);
    return go;
}

void Destroy(Object* object) { Engine::Get().Destroy(object); }

} // namespace furrow
