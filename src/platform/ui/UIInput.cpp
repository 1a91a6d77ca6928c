/*
 * Turns each frame's touches into presses, drags and releases of buttons and sliders. A finger
 * that lands takes a capture slot, and a hit test in reverse drawing order picks its widget. From
 * then on the slot decides who gets the movement and the release, wherever the finger goes.
 * Dispatch runs at frame start and works on one set of slots shared by the whole program.
 */
#include "platform/ui/UIInput.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISlider.h"

namespace furrow {

namespace {
struct Capture {
    // Set for every tracked finger, even one that landed on nothing; the widget refs tell whether
    // it holds something.
    bool used = false;
    bool seen = false;
    int finger = 0;
    Ref<UIButton> button;
    Ref<UISlider> slider;
    Vector2 last;
    float unitsPerPixel = 1;  // reference pixels per screen pixel at the press
};
constexpr int kFingers = 10;
Capture g_captures[kFingers];

void Free(Capture& c) {
    UIButton* b = c.button.get();
    UISlider* s = c.slider.get();
    // The slot is emptied before the release calls, so a listener that calls ReleaseAll does not
    // release the same widget a second time.
    c = Capture{};
    if (b) b->Release();
    if (s) s->Release();
}

FURROW_STATIC_RESET([] { for (auto& c : g_captures) c = Capture{}; })

// Every engine sends the touches to the HUD at the start of each frame.
bool g_hooked = Engine::AddServiceFactory([](Engine& e) -> std::shared_ptr<void> {
    e.AddFrameStartHook([] { UIInput::Dispatch(); });
    // The factory is used only for the hook it installs and offers no service.
    return nullptr;
});

struct Hit {
    UIRect* rect = nullptr;
    UIButton* button = nullptr;
    UISlider* slider = nullptr;
    UIFrame frame;
};

bool Touchable(const GameObject& go, UIRect& r, Hit& hit) {
    UIButton* b = go.GetComponent<UIButton>();
    if (b && b->isActiveAndEnabled() && b->interactable) {
        hit.button = b;
        return true;
    }
    if (auto* s = dynamic_cast<UISlider*>(&r); s && s->isActiveAndEnabled() && s->interactable) {
        hit.slider = s;
        return true;
    }
    // Reached also when the button or slider is disabled or not interactable. With raycastTarget
    // set, the rect then takes the touch without any control to press; otherwise the search goes
    // on to what lies beneath.
    return r.raycastTarget;
}

// Topmost first: later siblings before earlier ones, children before their parent.
bool Visit(const GameObject& go, const UIFrame& parent, Vector2 p, int w, int h, Hit& hit) {
    UIRect* r = go.GetComponent<UIRect>();
    UIFrame f = parent;
    if (r && r->isActiveAndEnabled()) f = r->isRoot() ? r->RootFrame(w, h) : r->Layout(parent);
    else r = nullptr;
    bool inside = r && f.rect.Contains(p);
    // Outside a clipping rect the whole subtree is skipped, as it is not visible there. Without
    // clipping, children that stick out of their parent can still be touched.
    if (!(r && r->clipChildren && !inside)) {
        Transform* t = go.transform();
        for (int i = t->childCount() - 1; i >= 0; --i) {
            const GameObject* c = t->GetChild(i)->gameObject();
            if (c->activeInHierarchy() && Visit(*c, f, p, w, h, hit)) return true;
        }
    }
    if (inside && Touchable(go, *r, hit)) {
        hit.rect = r;
        hit.frame = f;
        return true;
    }
    return false;
}

bool HitAt(Vector2 p, Hit& hit) {
    int w = Input::screenWidth(), h = Input::screenHeight();
    const auto& roots = UIRoot::ActiveRoots();
    // Roots drawn last are tried first. The index is tested before it is decremented, so the
    // unsigned counter ends cleanly at 0.
    for (size_t i = roots.size(); i-- > 0;) {
        const GameObject* go = roots[i]->gameObject();
        if (go->activeInHierarchy() && Visit(*go, UIFrame{}, p, w, h, hit)) return true;
    }
    return false;
}

bool Held(const UIButton* b, const UISlider* s) {
    for (auto& c : g_captures)
        if (c.used && ((b && c.button == b) || (s && c.slider == s))) return true;
    return false;
}
} // namespace

UIRect* UIInput::HitTest(Vector2 p, UIButton** button, UISlider** slider) {
    Hit hit;
    HitAt(p, hit);
    if (button) *button = hit.button;
    if (slider) *slider = hit.slider;
    return hit.rect;
}

void UIInput::Dispatch() {
    int n = Input::touchCount();
    bool any = n > 0;
    // Slots still in use keep the pass going with no touches reported, so that the last loop can
    // free them.
    for (auto& c : g_captures) { c.seen = false; any = any || c.used; }
    if (!any) return;

    for (int i = 0; i < n; ++i) {
        const Touch& t = Input::GetTouch(i);
        bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        Capture* cap = nullptr;
        for (auto& c : g_captures)
            if (c.used && c.finger == t.fingerId) { cap = &c; break; }
        if (cap) {
            cap->seen = true;
            if (ending) { Free(*cap); continue; }
            Vector2 d = t.position - cap->last;
            if (d.x != 0 || d.y != 0) {
                cap->last = t.position;
                // Buttons get the movement in reference pixels: at 2 screen pixels per reference
                // pixel, 30 pixels become 15. Sliders get the absolute screen position instead.
                if (UIButton* b = cap->button.get()) b->Drag(d * cap->unitsPerPixel);
                if (UISlider* s = cap->slider.get()) s->DragTo(t.position);
            }
            continue;
        }
        // A touch first seen when it is already ending presses nothing.
        if (ending) continue;
        // A finger that lands: it keeps what it lands on (or nothing) until it lifts.
        Capture* slot = nullptr;
        for (auto& c : g_captures)
            if (!c.used) { slot = &c; break; }
        // With all ten slots taken, a further finger is ignored; if one frees up while it is still
        // down, it counts as landing where it is then.
        if (!slot) continue;
        Hit hit;
        HitAt(t.position, hit);
        slot->used = slot->seen = true;
        slot->finger = t.fingerId;
        slot->last = t.position;
        // A second finger on a held control keeps an empty slot, so lifting it does not release
        // what the first finger still holds.
        if (Held(hit.button, hit.slider)) continue;
        slot->unitsPerPixel = hit.frame.scale.x > 0 ? 1.0f / hit.frame.scale.x : 1.0f;
        if (hit.button) {
            // Stored before Press, so that a listener calling ReleaseAll finds the button in the
            // slot.
            slot->button = Ref<UIButton>(hit.button);
            hit.button->Press();
        } else if (hit.slider) {
            slot->slider = Ref<UISlider>(hit.slider);
            hit.slider->Press(t.position);
        }
    }
    // Fingers no longer reported have lifted.
    for (auto& c : g_captures)
        if (c.used && !c.seen) Free(c);
}

// Fingers still down afterwards have no slot, so the next Dispatch treats them as landing anew and
// may press again.
void UIInput::ReleaseAll() {
    for (auto& c : g_captures)
        if (c.used) Free(c);
}

int UIInput::captureCount() {
    int n = 0;
    // Fingers that landed on nothing, or on a control already held, are not counted.
    for (auto& c : g_captures) n += c.used && (c.button || c.slider);
    return n;
}

} // namespace furrow
