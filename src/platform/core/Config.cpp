/*
 * Turns one JSON entry into typed fields. A Read goes through Find, which marks the key as used,
 * and then through the ReadElement for its type, which checks the value and converts it. Failures
 * are collected in errors_ rather than thrown, so one pass can report several of them. UnreadKeys
 * compares the entry with the used keys afterwards, so it means something only once the component
 * has read its fields.
 */
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace furrow {

using nlohmann::json;

// Only a reference to the entry is kept, so the JSON document must outlive this object.
Config::Config(const json& entry, std::string where, Resolver resolve)
    : entry_(entry), where_(std::move(where)), resolve_(std::move(resolve)) {
    // Counted as used from the start, so that UnreadKeys does not report it.
    used_.push_back("type");
}

bool Config::Has(const char* key) const { return entry_.is_object() && entry_.contains(key); }

const json* Config::Find(const char* key) {
    if (!entry_.is_object()) return nullptr;
    auto it = entry_.find(key);
    if (it == entry_.end()) return nullptr;
    // Marked as soon as the key is present, before its value is checked. A value of the wrong type
    // is thus reported once, not again as an unread field.
    used_.emplace_back(key);
    return &*it;
}

const json* Config::Raw(const char* key) { return Find(key); }

const json* Config::FindArray(const char* key, size_t& count) {
    const json* v = Find(key);
    if (!v) return nullptr;
    if (!v->is_array()) {
        Error(std::string(key) + ": expected an array");
        return nullptr;
    }
    count = v->size();
    return v;
}

// There is no bounds check: the index must be below the count that FindArray gave.
const json& Config::Item(const json& array, size_t index) { return array[index]; }

void Config::Error(const std::string& message) { errors_.push_back(where_ + ": " + message); }

// Looks at the top level of the entry only; keys inside nested objects are not checked.
std::vector<std::string> Config::UnreadKeys() const {
    std::vector<std::string> out;
    if (!entry_.is_object()) return out;
    for (auto it = entry_.begin(); it != entry_.end(); ++it)
        if (std::find(used_.begin(), used_.end(), it.key()) == used_.end()) out.push_back(it.key());
    return out;
}

bool Config::Number(const json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // Tested as a double before narrowing: 1e39 is a valid double but does not fit a float. On
    // failure `out` keeps its value.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
    out = static_cast<float>(d);
    return true;
}

bool Config::Integer(const json& v, long long min, long long max, long long& out) {
    // Large unsigned values are compared as unsigned first. Read as signed, 18446744073709551615
    // would become -1 and could pass a range that allows negatives. Use `out` only when the result
    // is true.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (max < 0 || u > static_cast<std::uint64_t>(max)) return false;
        out = static_cast<long long>(u);
        return out >= min;
    }
    if (!v.is_number_integer()) return false;
    const auto n = v.get<std::int64_t>();
    if (n < min || n > max) return false;
    out = n;
    return true;
}

bool Config::ReadElement(const json& v, const std::string& what, bool& out) {
    long long n = 0;
    if (v.is_boolean()) { out = v.get<bool>(); return true; }
    // The integers 0 and 1 also count as booleans; 2 or 1.0 is an error.
    if (Integer(v, 0, 1, n)) { out = n != 0; return true; }
    Error(what + ": expected true or false");
    return false;
}

bool Config::ReadElement(const json& v, const std::string& what, int& out) {
    long long n = 0;
    // True for signed and unsigned integers but not for 3.0, which is stored as a float and gets
    // the error at the end.
    if (v.is_number_integer()) {
        if (!Integer(v, INT32_MIN, INT32_MAX, n)) { Error(what + ": integer out of range"); return false; }
        out = static_cast<int>(n);
        return true;
    }
    Error(what + ": expected an integer");
    return false;
}

bool Config::ReadElement(const json& v, const std::string& what, float& out) {
    if (Number(v, out)) return true;
    Error(what + (v.is_number() ? ": number beyond the range of a float" : ": expected a number"));
    return false;
}

bool Config::ReadElement(const json& v, const std::string& what, std::string& out) {
    if (v.is_string()) { out = v.get<std::string>(); return true; }
    Error(what + ": expected a string");
    return false;
}

// `out` must have room for maxN values. It may be partly written on failure, which is why the
// callers read into local arrays first.
static bool Numbers(const json& v, size_t minN, size_t maxN, float* out) {
    if (!v.is_array() || v.size() < minN || v.size() > maxN) return false;
    for (size_t i = 0; i < v.size(); ++i)
        if (!Config::Number(v[i], out[i])) return false;
    return true;
}

bool Config::ReadElement(const json& v, const std::string& what, Vector2& out) {
    float f[2];
    if (!Numbers(v, 2, 2, f)) { Error(what + ": expected [x, y]"); return false; }
    out = {f[0], f[1]};
    return true;
}

bool Config::ReadElement(const json& v, const std::string& what, Vector3& out) {
    float f[3];
    if (!Numbers(v, 3, 3, f)) { Error(what + ": expected [x, y, z]"); return false; }
    out = {f[0], f[1], f[2]};
    return true;
}

bool Config::ReadElement(const json& v, const std::string& what, Quaternion& out) {
    float f[3];
    if (!Numbers(v, 3, 3, f)) { Error(what + ": expected Euler angles [x, y, z]"); return false; }
    out = Quaternion::Euler(f[0], f[1], f[2]);
    return true;
}

// Returns -1 for a character that is not a hex digit.
static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Config::ReadElement(const json& v, const std::string& what, Color& out) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {0, 0, 0, 1};
            bool ok = true;
            // Takes two digits at a time after the '#'. For "#ff8000" i is 0, 2 and 4, giving 255,
            // 128 and 0, or 1, about 0.502 and 0; alpha keeps its 1. Nine characters add a fourth
            // round for alpha.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = Hex(s[i + 1]), lo = Hex(s[i + 2]);
                if (hi < 0 || lo < 0) { ok = false; break; }
                c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) { out = {c[0], c[1], c[2], c[3]}; return true; }
        }
        Error(what + ": expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return false;
    }
    float f[4] = {0, 0, 0, 1};
    // Three or four numbers are accepted, with alpha 1 when left out. They are not clamped to
    // 0..1.
    if (!Numbers(v, 3, 4, f)) { Error(what + ": expected a colour [r, g, b(, a)]"); return false; }
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

GameObject* Config::ResolveObject(const json& v, const std::string& what, std::string* componentType) {
    if (!v.is_string()) { Error(what + ": expected a reference path"); return nullptr; }
    std::string path = v.get<std::string>();
    size_t hash = path.find('#');
    // "Root/Horn#AudioSource" splits into the path "Root/Horn" and the type "AudioSource". Without
    // a '#' the type string is left untouched.
    if (hash != std::string::npos) {
        if (componentType) *componentType = path.substr(hash + 1);
        path = path.substr(0, hash);
    }
    GameObject* go = resolve_ ? resolve_(path) : nullptr;
    if (!go) Error(what + ": no object '" + path + "' in this file");
    return go;
}

bool Config::ReadReference(const json& v, const std::string& what, GameObject*& go, std::string& type) {
    go = nullptr;
    // Null is a valid way to say "no reference", so it succeeds with `go` null. The caller must
    // tell this from a failed lookup by the result.
    if (v.is_null()) return true;
    go = ResolveObject(v, what, &type);
    return go != nullptr;
}

// Call only after the reference has resolved: `v` must be a string here, or get would throw.
void Config::NoComponentError(const json& v, const std::string& what) {
    Error(what + ": object '" + v.get<std::string>() + "' has no component of the expected type");
}

Component* Config::PickComponent(GameObject* go, const std::string& type) {
    // Compares exact registered names, so naming a base class does not find a derived component.
    // The first match wins.
    for (auto& c : go->components())
        if (c->typeName() == type) return c.get();
    return nullptr;
}

} // namespace furrow

namespace furrow {
// Defines the Read overload for a type. The result is true only when the key is present and its
// value was accepted; a wrong value adds an error and returns false.
#define FURROW_CONFIG_READ(T)                                  \
    bool Config::Read(const char* key, T& out) {               \
        const json* v = Find(key);                             \
        if (!v) return false;                                  \
        return ReadElement(*v, key, out);                      \
    }
FURROW_CONFIG_READ(bool)
FURROW_CONFIG_READ(int)
FURROW_CONFIG_READ(float)
FURROW_CONFIG_READ(std::string)
FURROW_CONFIG_READ(Vector2)
FURROW_CONFIG_READ(Vector3)
FURROW_CONFIG_READ(Quaternion)
FURROW_CONFIG_READ(Color)
#undef FURROW_CONFIG_READ
} // namespace furrow
