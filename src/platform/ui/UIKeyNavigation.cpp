/*
 * Moves a hover between widgets by arrow keys or pad buttons and lets Submit hold down the hovered
 * button. A hook at frame start runs Navigate, which turns key-down events into Move steps and
 * then handles pressing and releasing. Components list themselves in Live while enabled, and Move
 * picks its target from that list. The hover and the held button are shared references, and a
 * hover change goes through SetHovered so that a held button is let go first.
 */
#include "platform/ui/UIKeyNavigation.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIRect.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace furrow {

FURROW_COMPONENT(UIKeyNavigation)

namespace {

std::vector<UIKeyNavigation*>& Live() {
    static std::vector<UIKeyNavigation*> live;
    return live;
}

Ref<GameObject> g_hovered;
Ref<UIButton> g_pressed;  // the button Submit holds down

FURROW_STATIC_RESET([] {
    Live().clear();
    g_hovered.reset();
    g_pressed.reset();
})

bool g_hooked = Engine::AddServiceFactory([](Engine& e) -> std::shared_ptr<void> {
    // The factory serves to reach the engine and install the hook; it returns null because there
    // is no service object to keep.
    e.AddFrameStartHook([] { UIKeyNavigation::Navigate(); });
    return nullptr;
});

bool Reachable(const UIKeyNavigation* n) { return n && n->isActiveAndEnabled(); }

Vector2 CentreOf(const GameObject* go) {
    UIRect* r = go ? go->GetComponent<UIRect>() : nullptr;
    return r ? r->screenRect().center() : Vector2{};
}

// A hovered object that is gone, disabled or without this component counts as no hover, so the
// next Move starts afresh from the highest widget.
UIKeyNavigation* HoveredNav() {
    GameObject* h = g_hovered.get();
    UIKeyNavigation* n = h ? h->GetComponent<UIKeyNavigation>() : nullptr;
    return Reachable(n) ? n : nullptr;
}

void ReleaseSubmit() {
    if (UIButton* b = g_pressed.get()) b->Release();
    g_pressed.reset();
}

} // namespace

GameObject* UIKeyNavigation::hovered() {
    UIKeyNavigation* n = HoveredNav();
    return n ? n->gameObject() : nullptr;
}

void UIKeyNavigation::SetHovered(GameObject* go) {
    // Setting the same object again keeps the press; moving elsewhere ends it, so a button the
    // hover has left does not stay down.
    if (g_hovered.get() != go) ReleaseSubmit();
    g_hovered = go;
}

void UIKeyNavigation::Configure(Config&) {}

void UIKeyNavigation::OnEnable() {
    auto& live = Live();
    if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void UIKeyNavigation::OnDisable() { std::erase(Live(), this); }
void UIKeyNavigation::OnDestroy() { std::erase(Live(), this); }

// The nearest reachable widget whose centre lies within 60 degrees of the
// direction; distance along the direction counts once, across it twice.
void UIKeyNavigation::Move(Vector2 dir) {
    UIKeyNavigation* from = HoveredNav();
    UIKeyNavigation* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    if (!from) {
        // Nothing hovered: the highest widget, leftmost first.
        for (UIKeyNavigation* n : Live()) {
            if (!Reachable(n)) continue;
            Vector2 c = CentreOf(n->gameObject());
            // Screen y points up, so the negated y favours higher widgets and x merely breaks near
            // ties: (900, 600) scores -5999100 and beats (100, 500) with -4999900.
            float score = -c.y * 10000.0f + c.x;
            if (score < bestScore) { bestScore = score; best = n; }
        }
    } else {
        Vector2 origin = CentreOf(from->gameObject());
        for (UIKeyNavigation* n : Live()) {
            if (n == from || !Reachable(n)) continue;
            Vector2 d = CentreOf(n->gameObject()) - origin;
            float along = d.x * dir.x + d.y * dir.y;
            float across = std::fabs(d.x * dir.y - d.y * dir.x);
            if (along <= 0.5f || across > along * 1.732f) continue;
            // Going right, an offset of (100, 50) scores 100 + 2 * 50 = 200 and loses to (150, 0)
            // with 150: straight ahead beats nearer but off to the side.
            float score = along + 2 * across;
            if (score < bestScore) { bestScore = score; best = n; }
        }
    }
    if (best) SetHovered(best->gameObject());
}

void UIKeyNavigation::Navigate() {
    // A held button keeps this running even with no widgets listed, so that its key-up is still
    // seen.
    if (Live().empty() && !g_pressed) return;
    auto down = [](Key k, const char* pad) { return Input::GetKeyDown(k) || Input::GetButtonDown(pad); };
    if (down(Key::Up, "NavUp")) Move({0, 1});
    if (down(Key::Down, "NavDown")) Move({0, -1});
    if (down(Key::Left, "NavLeft")) Move({-1, 0});
    if (down(Key::Right, "NavRight")) Move({1, 0});
    if (down(Key::Return, "Submit")) {
        // Return and the pad may both go down in turn; the first press is ended before a second
        // begins.
        ReleaseSubmit();
        if (GameObject* h = hovered())
            if (UIButton* b = h->GetComponent<UIButton>(); b && b->isActiveAndEnabled()) {
                // Stored before Press, so that a hover change made during the press finds this
                // button and releases it.
                g_pressed = b;
                b->Press();
            }
    }
    // Checked after the press, so a key that goes down and up within one frame still gives a press
    // followed by a release.
    if (Input::GetKeyUp(Key::Return) || Input::GetButtonUp("Submit")) ReleaseSubmit();
}

} // namespace furrow
