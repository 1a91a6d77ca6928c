#include "platform/ui/UIClickBinding.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIButton.h"

namespace furrow {

FURROW_COMPONENT(UIClickBinding)

void UIClickBinding::Configure(Config& cfg) {
    onClick.Configure(cfg, "onClick");
    Listen();
}

// Listening from the moment it is built: a tap from code reaches the calls
// even on a button whose panel has never been shown.
void UIClickBinding::Listen() {
    if (listener_ != 0) return;
    UIButton* b = GetComponent<UIButton>();
    if (!b) return;
    button_ = b;
    listener_ = b->AddPressListener([this](bool isDown) { OnPress(isDown); });
}

void UIClickBinding::Awake() { Listen(); }

void UIClickBinding::OnDestroy() {
    if (UIButton* b = button_.get(); b && listener_ != 0) b->RemoveListener(listener_);
    listener_ = 0;
}

void UIClickBinding::OnPress(bool isDown) {
    if (!isDown) onClick.Invoke();
}

UIButton* UIClickBinding::button() const { return button_.get(); }

UIClickBinding* UIClickBinding::FindCalling(std::string_view method) {
    for (GameObject* go : Engine::Get().objects())
        if (auto* b = go->GetComponent<UIClickBinding>(); b && b->Calls(method)) return b;
    return nullptr;
}

} // namespace furrow
