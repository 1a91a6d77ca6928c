/*
 * Keeps a table from type names to factories and another from C++ types back to names.
 * FURROW_COMPONENT fills both during static initialisation; Create later builds a component by
 * name and stamps that name on it.
 */
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include <map>
#include <typeindex>
#include <unordered_map>

namespace furrow {
namespace {
struct Entry {
    ComponentRegistry::Factory factory;
    // Points at the key inside byName. Map nodes do not move, so it stays good as entries are
    // added.
    const std::string* name = nullptr;
};
struct Tables {
    std::map<std::string, Entry, std::less<>> byName;
    std::unordered_map<std::type_index, const std::string*> byType;
};
// Built on first use, because registrars in other source files may run before this file's own
// statics are set up.
Tables& T() { static Tables t; return t; }
} // namespace

void RegisterComponentType(const std::string& name, const std::type_info& type, ComponentRegistry::Factory f) {
    auto& t = T();
    auto [it, fresh] = t.byName.emplace(name, Entry{std::move(f), nullptr});
    // The first registration stands; the second factory is discarded.
    if (!fresh) {
        Log::Error("component type '{}' registered twice", name);
        return;
    }
    it->second.name = &it->first;
    t.byType[std::type_index(type)] = &it->first;
}

// Fills only the name table, so NameOf does not learn the type from this call. Create still stamps
// the name.
bool ComponentRegistry::Register(const std::string& name, Factory f) {
    if (Has(name)) return false;
    T().byName.emplace(name, Entry{std::move(f), nullptr});
    auto it = T().byName.find(name);
    it->second.name = &it->first;
    return true;
}

bool ComponentRegistry::Has(std::string_view name) { return T().byName.find(name) != T().byName.end(); }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto it = T().byName.find(name);
    if (it == T().byName.end()) return nullptr;
    auto c = it->second.factory();
    if (c) c->typeName_ = it->second.name;
    return c;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [n, e] : T().byName) out.push_back(n);
    return out;
}

const std::string* ComponentRegistry::NameOf(const std::type_info& type) {
    auto it = T().byType.find(std::type_index(type));
    return it == T().byType.end() ? nullptr : it->second;
}

} // namespace furrow
