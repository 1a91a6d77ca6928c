/*
 * Shows and hides a menu panel, with or without its animation, and reports both through onShow and
 * onHide. Scene events reach Show and Hide by the two actions registered here. A plain hide
 * switches the root object off at once, while an animated one plays the clip and leaves that to
 * SlideOut, which watches until the clip ends.
 */
#include "menus/CustomPanel.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/ui/UIAnimation.h"
#include <nlohmann/json.hpp>

namespace furrow {

FURROW_COMPONENT(CustomPanel)

namespace {
void ShowAction(GameObject&, Component* c, const UIEventArg& arg) { static_cast<CustomPanel*>(c)->Show(arg.b); }
void HideAction(GameObject&, Component* c, const UIEventArg& arg) { static_cast<CustomPanel*>(c)->Hide(arg.b); }
FURROW_UI_ACTION("CustomPanel", "Show", ShowAction)
FURROW_UI_ACTION("CustomPanel", "Hide", HideAction)
} // namespace

void CustomPanel::Configure(Config& cfg) {
    if (cfg.Has("panel_name")) {
        std::string name;
        int value = 0;
        std::optional<PanelName> p;
        // The raw type is looked at first, so a name is read only from a string and a value only
        // from an integer; other types end in the error below.
        const nlohmann::json* raw = cfg.Raw("panel_name");
        if (raw && raw->is_string() && cfg.Read("panel_name", name)) p = PanelNameFromString(name);
        else if (raw && raw->is_number_integer() && cfg.Read("panel_name", value)) p = PanelNameFromInt(value);
        if (p) panel_name = *p;
        else cfg.Error("panel_name: not a main-menu panel name or value");
    }
    cfg.Read("is_active", is_active);
    cfg.Read("start_active", start_active);
    cfg.Read("main_obj", main_obj);
    cfg.Read("anim", anim);
    cfg.Read("anim_show", anim_show);
    cfg.Read("anim_hide", anim_hide);
    onShow.Configure(cfg, "onShow");
    onHide.Configure(cfg, "onHide");
    // A panel that starts hidden gets no Awake before it is first shown:
    // it knows its root object from the start.
    if (!main_obj) main_obj = gameObject();
}

void CustomPanel::Awake() {
    if (!main_obj) main_obj = gameObject();
    if (start_active) is_active = true;
}

void CustomPanel::Start() {
    anim = main_obj ? main_obj->GetComponent<UIAnimation>() : nullptr;
}

void CustomPanel::Show(bool animated) {
    if (GameObject* obj = main_obj.get()) obj->SetActive(true);
    // A first Show can come before Start has looked the animation up.
    if (animated && !anim && main_obj) anim = main_obj->GetComponent<UIAnimation>();
    if (animated && anim) anim->Play(anim_show);
    is_active = true;
    onShow.Invoke();
}

void CustomPanel::Hide(bool animated) {
    if (animated && !anim && main_obj) anim = main_obj->GetComponent<UIAnimation>();
    // The slide-out needs this component running, so an inactive panel is hidden at once.
    if (animated && anim && isActiveAndEnabled()) {
        anim->Play(anim_hide);
        StartRoutine(SlideOut());
    } else {
        is_active = false;
        if (GameObject* obj = main_obj.get()) obj->SetActive(false);
    }
    // Told at once in both cases: after an animated hide the panel may still be sliding out, with
    // is_active not yet cleared.
    onHide.Invoke();
}

Routine CustomPanel::SlideOut() {
    // Lets a frame pass before the first look at IsPlaying. An animation that is gone or disabled
    // counts as finished, so the panel is still hidden.
    co_await NextFrame{};
    for (;;) {
        UIAnimation* a = anim.get();
        if (!(a && a->isActiveAndEnabled() && a->IsPlaying())) {
            is_active = false;
            if (GameObject* obj = main_obj.get()) obj->SetActive(false);
            co_return;
        }
        co_await NextFrame{};
    }
}

} // namespace furrow
