/*
 * Holds the look of a surface and reads it from JSON. Built-in property names go to fixed members,
 * other names to small lists searched in order, and the named setters raise revision_ so that a
 * change can be noticed. Load turns a resource path into a material through Configure and keeps it
 * in one process-wide cache, so callers with the same path share an object. Read serves component
 * fields: a path goes through Load, while an inline object becomes a separate, uncached material.
 */
#include "platform/render/scene/Material.h"
#include "platform/core/Config.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/scene/Texture.h"
#include <map>
#include <nlohmann/json.hpp>

namespace furrow {
namespace {

// Built on first use, so it is ready even for code that runs during static initialisation.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> cache;
    return cache;
}

// "_Look2" -> 2, "_Splat0" -> 0; -1 otherwise.
int SlotOf(std::string_view name, std::string_view prefix) {
    // Exactly one character may follow the prefix: "_Look12" fails here on length and "_Look4" on
    // the digit range below, so both end up as ordinary named properties.
    if (name.size() != prefix.size() + 1 || name.substr(0, prefix.size()) != prefix) return -1;
    char c = name.back();
    return c >= '0' && c <= '3' ? c - '0' : -1;
}

bool Contains(std::string_view hay, std::string_view needle) { return hay.find(needle) != std::string_view::npos; }
} // namespace

Material::Material(std::string shader) {
    looks_ = {Color(0.56f, 0.63f, 0.35f), Color(0.42f, 0.29f, 0.17f), Color(0.33f, 0.23f, 0.14f), Color(0.60f, 0.75f, 0.29f)};
    SetShader(std::move(shader));
}

ShaderKind Material::KindOfShader(std::string_view n) {
    // The order decides names that match more than once: "Unlit/Transparent" is Transparent
    // because that test precedes Unlit, and a name with "Terrain" in it is FieldGround whatever
    // else it contains.
    if (n == "FieldGround" || Contains(n, "Terrain")) return ShaderKind::FieldGround;
    if (Contains(n, "Transparent")) return ShaderKind::Transparent;
    if (Contains(n, "Unlit")) return ShaderKind::Unlit;
    return ShaderKind::Lit;
}

void Material::SetShader(std::string name) {
    shader_ = std::move(name);
    kind_ = KindOfShader(shader_);
    ++revision_;
}

int Material::renderQueue() const {
    // A negative renderQueue_ means none was set, so the queue follows the shader; an explicit
    // value, 0 included, wins over it.
    if (renderQueue_ >= 0) return renderQueue_;
    return kind_ == ShaderKind::Transparent ? 3000 : 2000;
}

std::shared_ptr<Material> Material::Clone() const {
    // Textures stay shared with the original, since only the pointers are copied. The copy does
    // not enter the cache.
    auto m = std::make_shared<Material>(shader_);
    m->CopyPropertiesFromMaterial(*this);
    m->name_ = name_ + " (Instance)";
    return m;
}

void Material::CopyPropertiesFromMaterial(const Material& o) {
    if (&o == this) return;
    shader_ = o.shader_;
    kind_ = o.kind_;
    color_ = o.color_;
    emission_ = o.emission_;
    mainTex_ = o.mainTex_;
    mainTextureScale = o.mainTextureScale;
    mainTextureOffset = o.mainTextureOffset;
    control_ = o.control_;
    splats_ = o.splats_;
    looks_ = o.looks_;
    lookScale_ = o.lookScale_;
    renderQueue_ = o.renderQueue_;
    doubleSided = o.doubleSided;
    colors_ = o.colors_;
    textures_ = o.textures_;
    floats_ = o.floats_;
    // Raised rather than copied: the source's number could equal the old one here and hide the
    // change. name_ also stays this material's own.
    ++revision_;
}

void Material::SetColor(std::string_view name, const Color& c) {
    ++revision_;
    if (name == "_Color") { color_ = c; return; }
    if (name == "_EmissionColor") { emission_ = c; return; }
    if (int i = SlotOf(name, "_Look"); i >= 0) { looks_[static_cast<size_t>(i)] = c; return; }
    for (auto& p : colors_) if (p.name == name) { p.value = c; return; }
    colors_.push_back({std::string(name), c});
}

Color Material::GetColor(std::string_view name) const {
    if (name == "_Color") return color_;
    if (name == "_EmissionColor") return emission_;
    if (int i = SlotOf(name, "_Look"); i >= 0) return looks_[static_cast<size_t>(i)];
    for (auto& p : colors_) if (p.name == name) return p.value;
    return Color::clear();
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
    ++revision_;
    if (name == "_MainTex") { mainTex_ = std::move(t); return; }
    if (name == "_Control") { control_ = std::move(t); return; }
    if (int i = SlotOf(name, "_Splat"); i >= 0) { splats_[static_cast<size_t>(i)] = std::move(t); return; }
    for (auto& p : textures_) if (p.name == name) { p.value = std::move(t); return; }
    // A null texture under a new name is stored too, so HasProperty then reports true while
    // GetTexture returns null.
    textures_.push_back({std::string(name), std::move(t)});
}

std::shared_ptr<Texture> Material::GetTextureShared(std::string_view name) const {
    if (name == "_MainTex") return mainTex_;
    if (name == "_Control") return control_;
    if (int i = SlotOf(name, "_Splat"); i >= 0) return splats_[static_cast<size_t>(i)];
    for (auto& p : textures_) if (p.name == name) return p.value;
    return nullptr;
}

// The raw pointer lasts only while this material or another owner keeps the texture; replacing the
// property can end it.
Texture* Material::GetTexture(std::string_view name) const { return GetTextureShared(name).get(); }

void Material::SetFloat(std::string_view name, float v) {
    ++revision_;
    if (name == "_LookScale") { lookScale_ = v; return; }
    for (auto& p : floats_) if (p.name == name) { p.value = v; return; }
    floats_.push_back({std::string(name), v});
}

float Material::GetFloat(std::string_view name) const {
    if (name == "_LookScale") return lookScale_;
    for (auto& p : floats_) if (p.name == name) return p.value;
    return 0.0f;
}

bool Material::HasProperty(std::string_view name) const {
    if (name == "_Color" || name == "_EmissionColor" || name == "_MainTex" || name == "_Control" ||
        name == "_LookScale" || SlotOf(name, "_Look") >= 0 || SlotOf(name, "_Splat") >= 0)
        return true;
    for (auto& p : colors_) if (p.name == name) return true;
    for (auto& p : textures_) if (p.name == name) return true;
    for (auto& p : floats_) if (p.name == name) return true;
    return false;
}

void Material::Configure(Config& cfg) {
    std::string shader = shader_;
    // Goes through SetShader so that kind_ is worked out again together with the name.
    if (cfg.Read("shader", shader)) SetShader(shader);
    cfg.Read("name", name_);
    cfg.Read("color", color_);
    cfg.Read("emission", emission_);
    Texture::Read(cfg, "texture", mainTex_);
    cfg.Read("tiling", mainTextureScale);
    cfg.Read("offset", mainTextureOffset);
    Texture::Read(cfg, "control", control_);
    static const char* kLooks[] = {"look0", "look1", "look2", "look3"};
    static const char* kSplats[] = {"splat0", "splat1", "splat2", "splat3"};
    for (size_t i = 0; i < 4; ++i) {
        cfg.Read(kLooks[i], looks_[i]);
        Texture::Read(cfg, kSplats[i], splats_[i]);
    }
    cfg.Read("lookScale", lookScale_);
    cfg.Read("renderQueue", renderQueue_);
    cfg.Read("doubleSided", doubleSided);
    ++revision_;
}

std::shared_ptr<Material> Material::Load(std::string_view path) {
    auto& cache = Cache();
    // Only successes are cached: a missing or malformed file is looked up, and logged, again on
    // each call.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto file = Resources::SceneFile(path);
    if (!file) {
        Log::Warn("material '{}': no {}.json under {}", path, path, Resources::Root().string());
        return nullptr;
    }
    std::string error;
    auto json = Resources::ParseFile(*file, &error);
    if (!json) {
        Log::Warn("material '{}': {}", path, error);
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->SetName(std::string(path));
    Config cfg(*json, file->string(), nullptr);
    m->Configure(cfg);
    // Must follow Configure, which reads the keys. A misspelt key such as "colour" becomes an
    // error and so refuses the whole file.
    for (auto& k : cfg.UnreadKeys()) cfg.Error("unknown field '" + k + "'");
    if (!cfg.errors().empty()) {
        for (auto& e : cfg.errors()) Log::Warn("material '{}': {}", path, e);
        return nullptr;
    }
    cache.emplace(std::string(path), m);
    return m;
}

void Material::ClearCache() { Cache().clear(); }

std::size_t Material::UnloadUnused() {
    // A use count of 1 is the cache's own pointer, so nobody else holds that material.
    return std::erase_if(Cache(), [](const auto& e) { return e.second.use_count() <= 1; });
}

namespace {
// The constant exists for its initialiser, which registers UnloadUnused during static
// initialisation.
const bool kCleaner = Resources::AddUnusedAssetsCleaner([] { return Material::UnloadUnused(); });
} // namespace

namespace {
// One material entry: a path or an inline object; errors go to cfg.
std::shared_ptr<Material> ReadOne(Config& cfg, const nlohmann::json& v, const std::string& what) {
    if (v.is_string()) {
        auto m = Material::Load(v.get<std::string>());
        if (!m) cfg.Error(what + ": material '" + v.get<std::string>() + "' not found or malformed");
        return m;
    }
    if (v.is_object()) {
        auto m = std::make_shared<Material>();
        Config inner(v, cfg.where() + "." + what, nullptr);
        m->Configure(inner);
        for (auto& k : inner.UnreadKeys()) cfg.Error(what + ": unknown field '" + k + "'");
        for (auto& e : inner.errors()) cfg.Error(e);
        // Returned even when errors were reported, so Read still stores the material and the
        // caller learns of the trouble from cfg.
        return m;
    }
    cfg.Error(what + ": expected a material path or object");
    return nullptr;
}
} // namespace

bool Material::Read(Config& cfg, const char* key, std::shared_ptr<Material>& out) {
    const nlohmann::json* v = cfg.Raw(key);
    if (!v) return false;
    // An explicit null clears the field and counts as read; a missing key or a failed entry leaves
    // out untouched.
    if (v->is_null()) { out.reset(); return true; }
    auto m = ReadOne(cfg, *v, key);
    if (!m) return false;
    out = std::move(m);
    return true;
}

bool Material::Read(Config& cfg, const char* key, std::vector<std::shared_ptr<Material>>& out) {
    const nlohmann::json* v = cfg.Raw(key);
    if (!v) return false;
    if (!v->is_array()) {
        cfg.Error(std::string(key) + ": expected a list of materials");
        return false;
    }
    std::vector<std::shared_ptr<Material>> list;
    for (size_t i = 0; i < v->size(); ++i) {
        auto m = ReadOne(cfg, (*v)[i], std::string(key) + "[" + std::to_string(i) + "]");
        // One failed entry drops the whole list and leaves out as it was. A null entry fails here
        // too, unlike a null for the single field.
        if (!m) return false;
        list.push_back(std::move(m));
    }
    out = std::move(list);
    return true;
}

} // namespace furrow
