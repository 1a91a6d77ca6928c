/*
 * Looks materials up by name in one process-wide map and adds those it lacks.
 */
#include "platform/physics/PhysicMaterial.h"
#include <map>
#include <memory>

namespace furrow {

PhysicMaterial* PhysicMaterial::Get(std::string_view name) {
    // std::less<> lets find take the string_view without building a std::string.
    static std::map<std::string, std::unique_ptr<PhysicMaterial>, std::less<>> materials;
    auto it = materials.find(name);
    if (it != materials.end()) return it->second.get();
    auto m = std::make_unique<PhysicMaterial>(std::string(name));
    PhysicMaterial* p = m.get();
    materials.emplace(std::string(name), std::move(m));
    return p;
}

} // namespace furrow
