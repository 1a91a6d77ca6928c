#include "gameplay/InputButton.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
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
            continue;
        }
        Delegate del;
        del.method = d["method"].get<std::string>();
        const InputController::Entry* e = InputController::FindHandler(del.method);
        if (!e) { cfg.Error(what + ": no handler named '" + del.method + "'"); continue; }
        del.handler = e->handler;
        GameObject* go = cfg.Resolve(d["target"], what + ".target");
        if (!go) continue;
        del.target = go->GetComponent<InputController>();
        if (!del.target) { cfg.Error(what + ".target: object has no InputController"); continue; }
        onPress.push_back(std::move(del));
    }
}

void InputButton::Awake() {}
void InputButton::OnDestroy() {}

void InputButton::OnPress(bool isDown) {
    for (const Delegate& d : onPress)
        if (InputController* c = d.target.get(); c && d.handler) (c->*d.handler)(isDown);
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
