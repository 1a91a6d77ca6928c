/*
 * Turns configured target and method pairs into member-function calls on an InputController.
 * Configure looks each method name up once and keeps the handler pointer, so a press needs no name
 * search; Listen then hooks OnPress to the button, and each edge walks the bindings in list order.
 * A nonzero listener id means the hook is in place, and OnDestroy removes it because the callback
 * captures this object.
 */
#include "gameplay/InputButton.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/UIButton.h"
#include <nlohmann/json.hpp>

namespace furrow {

FURROW_COMPONENT(InputButton)

void InputButton::Configure(Config& cfg) {
    const nlohmann::json* list = cfg.Raw("onPress");
    if (!list) return;
    if (!list->is_array()) { cfg.Error("onPress: expected an array"); return; }
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& d = (*list)[i];
        std::string what = "onPress[" + std::to_string(i) + "]";
        if (!d.is_object() || !d.contains("target") || !d.contains("method") || !d["method"].is_string()) {
            cfg.Error(what + ": expected { \"target\": path, \"method\": handler }");
            // A bad entry is reported and skipped, so the other entries of the list still bind.
            continue;
        }
        Delegate del;
        del.method = d["method"].get<std::string>();
        const InputController::Entry* e = InputController::FindHandler(del.method);
        if (!e) { cfg.Error(what + ": no handler named '" + del.method + "'"); continue; }
        del.handler = e->handler;
        del.table = e->table;
        GameObject* go = cfg.Resolve(d["target"], what + ".target");
        if (!go) continue;
        del.target = go->GetComponent<InputController>();
        if (!del.target) { cfg.Error(what + ".target: object has no InputController"); continue; }
        onPress.push_back(std::move(del));
    }
    Listen();
}

// Buttons listen from the moment they are built, so that a tap from code
// reaches the handlers even on a button whose panel has never been shown.
void InputButton::Listen() {
    // Configure and Awake both come here; the id check keeps a second call from adding a second
    // listener, which would run each handler twice per edge.
    if (listener_ != 0) return;
    UIButton* b = GetComponent<UIButton>();
    if (!b) return;
    button_ = b;
    listener_ = b->AddPressListener([this](bool isDown) { OnPress(isDown); });
}

void InputButton::Awake() { Listen(); }

void InputButton::OnDestroy() {
    if (UIButton* b = button_.get(); b && listener_ != 0) b->RemoveListener(listener_);
    listener_ = 0;
}

// While the game is leaving for the main menu the pause menu's buttons do nothing.
void InputButton::OnPress(bool isDown) {
    for (const Delegate& d : onPress)
        if (InputController* c = d.target.get(); c && d.handler) {
            // Moves on to the next binding instead of returning, so a driving handler bound to the
            // same button still runs.
            if (d.table == InputController::Table::Pause && c->Frozen()) continue;
            (c->*d.handler)(isDown);
        }
}

bool InputButton::Binds(std::string_view method) const {
    for (const Delegate& d : onPress)
        if (d.method == method) return true;
    return false;
}

UIButton* InputButton::button() const { return button_.get(); }

InputButton* InputButton::FindBound(std::string_view method) {
    for (GameObject* go : Engine::Get().objects())
        if (auto* b = go->GetComponent<InputButton>(); b && b->Binds(method)) return b;
    return nullptr;
}

} // namespace furrow
