// Meshes read from the game's resources (the plant models): positions,
// optional vertex colours and triangles, checked before anything is kept.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/scene/Mesh.h"
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

namespace furrow {

namespace {
// Keyed by resource name without ".json". The transparent std::less<> lets Find look up a
// string_view without building a string.
std::map<std::string, std::shared_ptr<const Mesh>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> c;
    return c;
}
constexpr size_t kMaxVertices = 1u << 20;

// Finiteness is tested after narrowing to float, so a number that is finite only as a double is
// refused too. On false, `out` may be partly written.
bool Triple(const nlohmann::json& v, float out[3]) {
    if (!v.is_array() || v.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}
} // namespace

// Builds into a local mesh and returns null at the first fault, with the reason in `why` if given,
// so a half-read mesh never gets out.
std::shared_ptr<Mesh> Mesh::FromJson(std::string_view text, const std::string& name, std::string* why) {
    std::string error;
    auto doc = Resources::ParseText(text, name, &error);
    auto fail = [&](const std::string& w) {
        if (why) *why = name + ": " + w;
        return nullptr;
    };
    if (!doc) return fail(error);
    const nlohmann::json& j = *doc;
    if (!j.is_object() || !j.contains("positions") || !j["positions"].is_array())
        return fail("expected an object with \"positions\" and \"triangles\"");
    const auto& pos = j["positions"];
    if (pos.size() > kMaxVertices) return fail("more than " + std::to_string(kMaxVertices) + " positions");
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices.reserve(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        float p[3];
        if (!Triple(pos[i], p)) return fail("position " + std::to_string(i) + " is not three finite numbers");
        mesh->vertices.push_back({p[0], p[1], p[2]});
    }
    if (j.contains("colors")) {
        const auto& col = j["colors"];
        // Colours are matched to positions by index, so the counts must be equal. The key may be
        // left out, and then the mesh has no colours.
        if (!col.is_array() || col.size() != pos.size()) return fail("\"colors\" must give one colour per position");
        for (size_t i = 0; i < col.size(); ++i) {
            float c[3];
            if (!Triple(col[i], c)) return fail("colour " + std::to_string(i) + " is not three numbers");
            mesh->colors.push_back({c[0], c[1], c[2], 1.0f});
        }
    }
    if (!j.contains("triangles") || !j["triangles"].is_array() || j["triangles"].size() % 3 != 0)
        return fail("\"triangles\" must be a list of corner indices, three a triangle");
    for (const auto& t : j["triangles"]) {
        // The unsigned test refuses negative and fractional numbers. Comparing in 64 bits before
        // narrowing keeps 4294967296 from wrapping to corner 0; with 4 positions only 0 to 3 pass.
        if (!t.is_number_unsigned() || t.get<uint64_t>() >= pos.size())
            return fail("a triangle corner is not the index of a position");
        mesh->triangles.push_back(t.get<uint32_t>());
    }
    // The format carries no normals or texture coordinates: each vertex gets an upward normal and
    // a zero uv, which keeps these arrays as long as the vertices.
    mesh->normals.assign(mesh->vertices.size(), Vector3{0, 1, 0});
    mesh->uv.assign(mesh->vertices.size(), Vector2{});
    mesh->SetName(name);
    mesh->RecalculateBounds();
    return mesh;
}

// Looks among the primitives, then in the cache, then in the resources, so a primitive hides a
// resource of the same name. Failures aren't cached: asking again for a missing mesh reads and
// warns again.
std::shared_ptr<const Mesh> Mesh::Find(std::string_view name) {
    if (auto p = Primitive(name)) return p;
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string path(name);
    // A resource path only: LoadText refuses one that climbs out of the assets.
    std::optional<std::string> text = Resources::LoadText(path + ".json");
    if (!text) {
        Log::Warn("mesh '{}': neither a primitive nor a mesh resource", name);
        return nullptr;
    }
    std::string why;
    auto mesh = FromJson(*text, path, &why);
    if (!mesh) {
        Log::Warn("mesh {}", why);
        return nullptr;
    }
    std::shared_ptr<const Mesh> shared = mesh;
    cache.emplace(path, shared);
    return shared;
}

// Drops the cache's references only. A renderer holding a mesh keeps it alive, and the next Find
// loads a separate object.
void Mesh::ClearResourceCache() { Cache().clear(); }

FURROW_STATIC_RESET([] { Mesh::ClearResourceCache(); })

} // namespace furrow
