#pragma once
// Reads the configured fields of a component from its entry in a scene or
// prefab file. Every field a component reads is marked as used; fields that
// no component reads are reported as errors, so a misspelt field in a content
// file never passes silently.
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include <nlohmann/json_fwd.hpp>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace furrow {

class GameObject;
class Component;
class Transform;

class Config {
public:
    using Resolver = std::function<GameObject*(std::string_view path)>;
    Config(const nlohmann::json& entry, std::string where, Resolver resolve);

    bool Has(const char* key) const;

    // Each Read leaves `out` as it is when the key is absent; a value of the
    // wrong type is an error. Returns true when the key was present.
    bool Read(const char* key, bool& out);
    bool Read(const char* key, int& out);
    bool Read(const char* key, float& out);
    bool Read(const char* key, std::string& out);
    bool Read(const char* key, Vector2& out);
    bool Read(const char* key, Vector3& out);     // [x, y, z]
    bool Read(const char* key, Quaternion& out);  // Euler degrees [x, y, z]
    bool Read(const char* key, Color& out);       // [r, g, b(, a)] in 0..1 or "#rrggbb(aa)"
    template <typename T> bool Read(const char* key, std::vector<T>& out);
    // A reference: "Root/Child/Object" inside the same file, optionally
    // followed by "#Type" to pick a component of that type.
    template <typename T> bool Read(const char* key, Ref<T>& out);

    // The raw entry, for components with structured data of their own.
    const nlohmann::json* Raw(const char* key);
    // An object by reference path inside the same file (null, with an error
    // naming `what`, when there is none); for references inside raw entries.
    GameObject* Resolve(const nlohmann::json& path, const std::string& what) { return ResolveObject(path, what, nullptr); }

    // Checked reads of raw values, for components with structured data:
    // false unless the value is a number that fits (an integer in range, a
    // finite number within a float).
    static bool Number(const nlohmann::json& v, float& out);
    static bool Integer(const nlohmann::json& v, long long min, long long max, long long& out);

    void Error(const std::string& message);
    // Fields present in the entry that nothing read.
    std::vector<std::string> UnreadKeys() const;
    const std::vector<std::string>& errors() const { return errors_; }
    const std::string& where() const { return where_; }

private:
    const nlohmann::json* Find(const char* key);
    // The array under `key` and its length; null when absent, or (with an
    // error) when the entry is not an array.
    const nlohmann::json* FindArray(const char* key, size_t& count);
    static const nlohmann::json& Item(const nlohmann::json& array, size_t index);
    bool ReadElement(const nlohmann::json& v, const std::string& what, bool& out);
    bool ReadElement(const nlohmann::json& v, const std::string& what, int& out);
    bool ReadElement(const nlohmann::json& v, const std::string& what, float& out);
    bool ReadElement(const nlohmann::json& v, const std::string& what, std::string& out);
    bool ReadElement(const nlohmann::json& v, const std::string& what, Vector2& out);
    bool ReadElement(const nlohmann::json& v, const std::string& what, Vector3& out);
    bool ReadElement(const nlohmann::json& v, const std::string& what, Quaternion& out);
    bool ReadElement(const nlohmann::json& v, const std::string& what, Color& out);
    template <typename T> bool ReadElement(const nlohmann::json& v, const std::string& what, Ref<T>& out);
    // The object a reference entry names, and the "#Type" after it: false
    // (with an error) when it names nothing; true with `go` null for null.
    bool ReadReference(const nlohmann::json& v, const std::string& what, GameObject*& go, std::string& type);
    void NoComponentError(const nlohmann::json& v, const std::string& what);
    GameObject* ResolveObject(const nlohmann::json& v, const std::string& what, std::string* componentType);
    Component* PickComponent(GameObject* go, const std::string& type);

    const nlohmann::json& entry_;
    std::string where_;
    Resolver resolve_;
    std::vector<std::string> used_;
    std::vector<std::string> errors_;
};

} // namespace furrow

// The templates below use only what the non-template readers give them, so
// that the JSON type stays out of every source that reads its fields; a
// source that works on raw entries includes <nlohmann/json.hpp> itself.
#include "platform/core/GameObject.h"
#include "platform/core/Component.h"

namespace furrow {

template <typename T> bool Config::ReadElement(const nlohmann::json& v, const std::string& what, Ref<T>& out) {
    GameObject* go = nullptr;
    std::string type;
    if (!ReadReference(v, what, go, type)) return false;
    if (!go) { out.reset(); return true; }
    if constexpr (std::is_same_v<T, GameObject>) {
        out = Ref<GameObject>(go);
        return true;
    } else {
        T* found = nullptr;
        if (!type.empty()) found = dynamic_cast<T*>(PickComponent(go, type));
        else found = go->GetComponent<T>();
        if (!found) {
            NoComponentError(v, what);
            return false;
        }
        out = Ref<T>(found);
        return true;
    }
}

template <typename T> bool Config::Read(const char* key, Ref<T>& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return false;
    return ReadElement(*v, key, out);
}

template <typename T> bool Config::Read(const char* key, std::vector<T>& out) {
    size_t count = 0;
    const nlohmann::json* v = FindArray(key, count);
    if (!v) return false;
    std::vector<T> items;
    items.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        T item{};
        if (!ReadElement(Item(*v, i), std::string(key) + "[" + std::to_string(i) + "]", item)) return false;
        items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
}

} // namespace furrow
