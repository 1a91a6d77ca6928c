/*
 * Links scene entries to registered functions and runs them. Registration fills one table keyed by
 * type and method; Configure looks each entry up there once and stores the function pointer, while
 * Invoke searches the target for the component on every call. An action must therefore be
 * registered before a scene that names it is read, or its entry is dropped. Callbacks from code
 * share the same list and run in their place among the scene's entries.
 */
#include "platform/ui/UIEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include <map>
#include <nlohmann/json.hpp>

namespace furrow {

namespace {
std::map<std::string, UIEvent::Action, std::less<>>& Actions() {
    // Registrations run while static objects of several source files are set up, in no fixed order
    // between files, so the table is created by whichever comes first.
    static std::map<std::string, UIEvent::Action, std::less<>> actions;
    return actions;
}
std::string ActionKey(std::string_view type, std::string_view method) {
    std::string k(type);
    k += '.';
    k += method;
    return k;
}
Component* FindByType(GameObject& go, std::string_view type) {
    // The name must match exactly, and the first match wins when an object has several components
    // of the type.
    for (auto& c : go.components())
        if (c->typeName() == type) return c.get();
    return nullptr;
}

// Without a configured argument arg.b is false, so the entry deactivates its target.
void SetActiveAction(GameObject& go, Component*, const UIEventArg& arg) { go.SetActive(arg.b); }
FURROW_UI_ACTION("GameObject", "SetActive", SetActiveAction)
} // namespace

bool UIEvent::RegisterAction(std::string_view type, std::string_view method, Action action) {
    Actions()[ActionKey(type, method)] = action;
    // The result only gives the registration macro a value to initialise its static variable with.
    return true;
}

UIEvent::Action UIEvent::FindAction(std::string_view type, std::string_view method) {
    auto& a = Actions();
    auto it = a.find(ActionKey(type, method));
    return it == a.end() ? nullptr : it->second;
}

void UIEvent::Add(std::function<void()> f) {
    Entry e;
    e.code = std::move(f);
    entries_.push_back(std::move(e));
}

bool UIEvent::Calls(std::string_view method) const {
    // Entries from code have no method name and are left out.
    for (const Entry& e : entries_)
        if (!e.code && e.method == method) return true;
    return false;
}

void UIEvent::Invoke() const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.code) { e.code(); continue; }
        GameObject* go = e.target.get();
        if (!go || !e.action) continue;
        Component* c = nullptr;
        if (e.componentType != "GameObject") {
            c = FindByType(*go, e.componentType);
            // The method wrappers cast and use the component without a check, so null may reach an
            // action only for "GameObject". A skipped entry does not stop the ones after it.
            if (!c) continue;
        }
        e.action(*go, c, e.arg);
    }
}

bool UIEvent::Configure(Config& cfg, const char* key) {
    const nlohmann::json* list = cfg.Raw(key);
    if (!list) return false;
    if (!list->is_array()) { cfg.Error(std::string(key) + ": expected an array"); return false; }
    // A faulty entry is reported and dropped alone, and the rest still load. The result is true
    // even if none is kept; it is false only when the key is absent or not an array.
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& d = (*list)[i];
        std::string what = std::string(key) + "[" + std::to_string(i) + "]";
        if (!d.is_object() || !d.contains("target") || !d.contains("method") || !d["method"].is_string()) {
            cfg.Error(what + ": expected { \"target\": path, \"component\": type, \"method\": name }");
            continue;
        }
        Entry e;
        e.componentType = d.contains("component") && d["component"].is_string() ? d["component"].get<std::string>() : "GameObject";
        std::string method = d["method"].get<std::string>();
        e.action = FindAction(e.componentType, method);
        e.method = method;
        if (!e.action) { cfg.Error(what + ": " + e.componentType + " has no action '" + method + "'"); continue; }
        if (d.contains("arg")) {
            const nlohmann::json& a = d["arg"];
            // Bools and numbers fill both fields, so an action may read either: true also gives 1,
            // and 0.5 also gives true.
            if (a.is_boolean()) { e.arg.b = a.get<bool>(); e.arg.number = e.arg.b ? 1.0f : 0.0f; }
            else if (Config::Number(a, e.arg.number)) e.arg.b = e.arg.number != 0;
            else if (a.is_string()) e.arg.text = a.get<std::string>();
            else { cfg.Error(what + ".arg: expected a bool, a number within the range of a float or a text"); continue; }
        }
        GameObject* go = cfg.Resolve(d["target"], what + ".target");
        if (!go) continue;
        e.target = Ref<GameObject>(go);
        entries_.push_back(std::move(e));
    }
    return true;
}

} // namespace furrow
