/*
 * Connects a UIButton to a list of bindings read from the scene. Configure checks the entries and
 * looks up their handlers or actions, Listen subscribes once to the button, and OnPress then walks
 * the list in scene order for each edge. Weak spots in the scene data are reported while loading,
 * and an entry that fails is left out. OnDestroy ends the subscription, which holds a pointer to
 * this object.
 */
#include "menus/MenuButton.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/ui/UIButton.h"
#include <nlohmann/json.hpp>

namespace furrow {

FURROW_COMPONENT(MenuButton)

void MenuButton::Configure(Config& cfg) {
    // Without an "onPress" key nothing is bound here, and subscribing is left to Awake.
    const nlohmann::json* list = cfg.Raw("onPress");
    if (!list) return;
    if (!list->is_array()) {
        cfg.Error("onPress: expected an array");
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& d = (*list)[i];
        std::string what = "onPress[" + std::to_string(i) + "]";
        // A bad entry is reported under its index, for example "onPress[2]", and skipped; the
        // entries after it still load.
        if (!d.is_object() || !d.contains("target") || !d.contains("method") || !d["method"].is_string()) {
            cfg.Error(what + ": expected { \"target\": path, \"method\": handler }");
            continue;
        }
        Delegate del;
        del.method = d["method"].get<std::string>();
        GameObject* go = cfg.Resolve(d["target"], what + ".target");
        if (!go) continue;
        if (d.contains("component")) {
            if (!d["component"].is_string()) {
                cfg.Error(what + ".component: expected a component type");
                continue;
            }
            del.component = d["component"].get<std::string>();
            // The action is looked up by type and method name now, so a wrong name shows up at
            // load. The component instance is searched for at the click.
            del.action = UIEvent::FindAction(del.component, del.method);
            if (!del.action) {
                cfg.Error(what + ": " + del.component + " has no action '" + del.method + "'");
                continue;
            }
            del.object = go;
        } else {
            const MainMenu_Buttons::Entry* e = MainMenu_Buttons::FindHandler(del.method);
            if (!e) {
                cfg.Error(what + ": no menu handler named '" + del.method + "'");
                continue;
            }
            del.handler = e->handler;
            del.target = go->GetComponent<MainMenu_Buttons>();
            if (!del.target) {
                cfg.Error(what + ".target: object has no MainMenu_Buttons");
                continue;
            }
        }
        // Reached only when all checks passed, so a stored entry has either a handler or an
        // action.
        onPress.push_back(std::move(del));
    }
    Listen();
}

void MenuButton::Listen() {
    // Configure and Awake both call this. A nonzero id means already subscribed, and without the
    // test one press would run the bindings twice.
    if (listener_ != 0) return;
    UIButton* b = GetComponent<UIButton>();
    if (!b) return;
    button_ = b;
    listener_ = b->AddPressListener([this](bool isDown) { OnPress(isDown); });
}

void MenuButton::Awake() { Listen(); }

void MenuButton::OnDestroy() {
    // The button may already be gone, in which case there is nothing to unsubscribe from.
    if (UIButton* b = button_.get(); b && listener_ != 0) b->RemoveListener(listener_);
    listener_ = 0;
}

void MenuButton::OnPress(bool isDown) {
    for (const Delegate& d : onPress) {
        // A menu handler receives both edges and filters them itself; an action runs on release
        // only.
        if (d.handler) {
            if (MainMenu_Buttons* t = d.target.get()) (t->*d.handler)(isDown);
        } else if (d.action && !isDown) {
            GameObject* go = d.object.get();
            if (!go) continue;
            Component* c = nullptr;
            // The search does not stop at a match, so with two components of the same type the
            // later one is used.
            for (auto& comp : go->components())
                if (comp->typeName() == d.component) c = comp.get();
            if (c) d.action(*go, c, UIEventArg{});
        }
    }
}

// Compares the method name alone, so equal names on different components count as the same
// binding.
bool MenuButton::Binds(std::string_view method) const {
    for (const Delegate& d : onPress)
        if (d.method == method) return true;
    return false;
}

UIButton* MenuButton::button() const { return button_.get(); }

MenuButton* MenuButton::FindBound(std::string_view method) {
    for (GameObject* go : Engine::Get().objects())
        if (auto* b = go->GetComponent<MenuButton>(); b && b->Binds(method)) return b;
    return nullptr;
}

} // namespace furrow
