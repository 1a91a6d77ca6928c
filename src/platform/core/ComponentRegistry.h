#pragma once
// Maps the component type names used in scene and prefab files to C++ types.
// Register a type once, in its source file:
//
//     FURROW_COMPONENT(MainGameplay)
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Register(const std::string& name, Factory f);
    static bool Has(std::string_view name);
    static std::unique_ptr<Component> Create(std::string_view name);
    static std::vector<std::string> Names();
    // The registered name of a component's type ("" when it was made in code
    // and its type was never registered).
    static const std::string* NameOf(const std::type_info& type);
};

template <typename T> struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name);
};

} // namespace furrow

#define FURROW_COMPONENT_CAT2(a, b) a##b
#define FURROW_COMPONENT_CAT(a, b) FURROW_COMPONENT_CAT2(a, b)
#define FURROW_COMPONENT(Type) \
    static ::furrow::ComponentRegistrar<Type> FURROW_COMPONENT_CAT(furrow_registrar_, __LINE__){#Type};

#include "platform/core/FrameCallbacks.h"
#include <typeinfo>
namespace furrow {
void RegisterComponentType(const std::string& name, const std::type_info& type, ComponentRegistry::Factory f);
template <typename T> ComponentRegistrar<T>::ComponentRegistrar(const char* name) {
    RegisterComponentType(name, typeid(T), [] {
        std::unique_ptr<Component> c(new T());
        NoteFrameCallbacksOf<T>(c.get());
        return c;
    });
}
} // namespace furrow
