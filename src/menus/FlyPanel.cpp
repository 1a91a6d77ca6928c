#include "menus/FlyPanel.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UIEvent.h"
#include "session/Session.h"

namespace furrow {

FURROW_COMPONENT(FlyPanel)

namespace {
void ShowAction(GameObject&, Component* c, const UIEventArg& arg) { static_cast<FlyPanel*>(c)->Show(arg.b); }
void HideAction(GameObject&, Component* c, const UIEventArg& arg) { static_cast<FlyPanel*>(c)->Hide(arg.b); }
FURROW_UI_ACTION("FlyPanel", "Show", ShowAction)
FURROW_UI_ACTION("FlyPanel", "Hide", HideAction)
} // namespace

void FlyPanel::Configure(Config& cfg) {
    cfg.Read("active", active);
    cfg.Read("start_hidden", start_hidden);
    cfg.Read("main_obj", main_obj);
    cfg.Read("anim", anim);
    cfg.Read("bottom_slide", bottom_slide);
}

void FlyPanel::Awake() {
    if (!main_obj) main_obj = gameObject();
}

void FlyPanel::Start() {
    anim = main_obj ? main_obj->GetComponent<UIAnimation>() : nullptr;
    if (start_hidden && main_obj) main_obj->SetActive(false);
}

void FlyPanel::FindAnim() {
    if (!anim && main_obj) anim = main_obj->GetComponent<UIAnimation>();
}

void FlyPanel::Show(bool animated) {
    FindAnim();
    GameObject* obj = main_obj.get();
    // Without a clip to play the panel opens at once.
    if (animated && anim && obj) {
        start_hiding = false;
        obj->SetActive(true);
        obj->transform()->SetLocalPosition({0, 0, 0});
        anim->Play(bottom_slide ? "bottom_slide" : "panel_open");
    } else if (obj) {
        // Shown at once, also in the middle of a slide-out: the pending hide
        // is cancelled and the panel is at rest, not left half closed.
        if (start_hiding) {
            start_hiding = false;
            if (anim) anim->StopAtRest();
        }
        obj->SetActive(true);
    }
    active = true;
}

void FlyPanel::Hide(bool animated) {
    FindAnim();
    if (animated && anim && !Session::paused && isActiveAndEnabled()) {
        anim->Play(bottom_slide ? "bottom_slide_out" : "panel_close");
        start_hiding = true;
        StartRoutine(SlideOut());
        return;
    }
    active = false;
    if (GameObject* obj = main_obj.get()) obj->SetActive(false);
}

Routine FlyPanel::SlideOut() {
    co_await NextFrame{};
    for (;;) {
        UIAnimation* a = anim.get();
        bool playing = a && a->isActiveAndEnabled() && a->IsPlaying();
        if (!playing) {
            if (start_hiding) {
                start_hiding = false;
                active = false;
                if (GameObject* obj = main_obj.get()) obj->SetActive(false);
            }
            co_return;
        }
        // A Show came in while the panel was sliding out: it stays open.
        if (!start_hiding) co_return;
        co_await NextFrame{};
    }
}

} // namespace furrow
