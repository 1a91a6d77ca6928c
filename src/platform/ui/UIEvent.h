#pragma once
// A list of callbacks that a scene wires up (a panel's onShow, say). Each
// entry names an object, a component type on it and an action of that type:
//
//   "onShow": [ { "target": "Menu/Garage", "component": "GameObject", "method": "SetActive", "arg": true },
//               { "target": "Menu", "component": "MainMenu", "method": "RefreshGarage" } ]
//
// Actions are registered by the component types that offer them
// (UIEvent::RegisterAction), with an optional argument (bool, number or
// text). "GameObject" offers "SetActive" (bool); the sliding panels offer
// "Show" and "Hide" (bool: animated).
#include "platform/core/Ref.h"
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class Component;
class Config;
class GameObject;

struct UIEventArg {
    bool b = false;
    float number = 0;
    std::string text;
};

class UIEvent {
public:
    // Called with the target object, the component of the named type on it
    // (null for "GameObject") and the configured argument.
    using Action = void (*)(GameObject& target, Component* component, const UIEventArg& arg);
    static bool RegisterAction(std::string_view componentType, std::string_view method, Action action);
    static Action FindAction(std::string_view componentType, std::string_view method);

    // A callback from code.
    void Add(std::function<void()> f);
    // Runs every entry in order; entries whose target is gone are skipped.
    void Invoke() const;
    size_t size() const { return entries_.size(); }
    // True when one of the entries calls the action of that name (of any
    // component type).
    bool Calls(std::string_view method) const;
    void Clear() { entries_.clear(); }

    // Reads the list under `key` from a component's scene entry.
    bool Configure(Config& cfg, const char* key);

private:
    struct Entry {
        Ref<GameObject> target;
        std::string componentType;  // "GameObject": the object itself
        std::string method;
        Action action = nullptr;
        UIEventArg arg;
        std::function<void()> code;
    };
    std::vector<Entry> entries_;
};

} // namespace furrow

#define FURROW_UI_ACTION_CAT2(a, b) a##b
#define FURROW_UI_ACTION_CAT(a, b) FURROW_UI_ACTION_CAT2(a, b)
// Registers a scene-callable action: FURROW_UI_ACTION("FlyPanel", "Show", fn)
#define FURROW_UI_ACTION(type, method, fn) \
    static bool FURROW_UI_ACTION_CAT(furrow_ui_action_, __LINE__) = ::furrow::UIEvent::RegisterAction(type, method, fn);

namespace furrow {
// The action that calls a component's method with no argument, or with the
// configured bool.
template <typename T, void (T::*Method)()>
void UIEventMethod(GameObject&, Component* c, const UIEventArg&) {
    (static_cast<T*>(c)->*Method)();
}
template <typename T, void (T::*Method)(bool)>
void UIEventMethodBool(GameObject&, Component* c, const UIEventArg& arg) {
    (static_cast<T*>(c)->*Method)(arg.b);
}
} // namespace furrow

// Makes a public method of a registered component type callable from a
// scene by its own name: FURROW_UI_METHOD(AnimalsManagement, BuyCows) lets
// { "component": "AnimalsManagement", "method": "BuyCows" } call it. The type
// is named in the scene as it is registered (FURROW_COMPONENT).
#define FURROW_UI_METHOD(T, method) FURROW_UI_ACTION(#T, #method, (&::furrow::UIEventMethod<T, &T::method>))
#define FURROW_UI_METHOD_BOOL(T, method) FURROW_UI_ACTION(#T, #method, (&::furrow::UIEventMethodBool<T, &T::method>))
