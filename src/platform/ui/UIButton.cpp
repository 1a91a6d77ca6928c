/*
 * Keeps a button's pressed state and passes its changes on to listeners. A change sets the flag
 * first, then the tint, then calls the button's own listeners and last the ones shared by all
 * buttons, so a listener already finds the new state and colour in place. Drags go to the button's
 * own drag listeners, whether or not it is pressed.
 */
#include "platform/ui/UIButton.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/ui/UISprite.h"

namespace furrow {

FURROW_COMPONENT(UIButton)

namespace {
UIListenerList<bool>& AnyPress() {
    // Built on first use, so a listener can be added even while other static objects are being set
    // up.
    static UIListenerList<bool> list;
    return list;
}
int nextAnyId = 1;
} // namespace

int UIButton::AddAnyPressListener(PressListener f) {
    int id = nextAnyId++;
    AnyPress().Add(id, std::move(f));
    return id;
}

void UIButton::RemoveAnyPressListener(int id) { AnyPress().Remove(id); }

int UIButton::AddPressListener(PressListener f) {
    int id = nextId_++;
    press_.Add(id, std::move(f));
    return id;
}

int UIButton::AddDragListener(DragListener f) {
    int id = nextId_++;
    drag_.Add(id, std::move(f));
    return id;
}

void UIButton::RemoveListener(int id) {
    // Both lists take their ids from nextId_, so an id not found among the press listeners can
    // only be a drag listener's.
    if (!press_.Remove(id)) drag_.Remove(id);
}

void UIButton::Press() {
    if (pressed_) return;
    pressed_ = true;
    ApplyTint();
    press_.Call(true);
    AnyPress().Call(true);
}

void UIButton::Release() {
    if (!pressed_) return;
    pressed_ = false;
    ApplyTint();
    press_.Call(false);
    AnyPress().Call(false);
}

void UIButton::Drag(Vector2 delta) { drag_.Call(delta); }

void UIButton::ApplyTint() {
    if (UISprite* s = tint.get()) s->tintColor = pressed_ ? pressedColor : normalColor;
}

void UIButton::Awake() {
    if (!tint) tint = GetComponent<UISprite>();
    ApplyTint();
}

// A held control never stays down when its button goes away.
void UIButton::OnDisable() { Release(); }

void UIButton::Configure(Config& cfg) {
    cfg.Read("normalColor", normalColor);
    cfg.Read("pressedColor", pressedColor);
    cfg.Read("interactable", interactable);
    cfg.Read("tint", tint);
}

} // namespace furrow
