/*
 * Maps a pointer position to a value in 0..1 and tells listeners about changes and presses. Press
 * starts a hold and jumps to the point, DragTo follows while held, and Release ends it. Both
 * movements go through ValueAt and SetValue, which clamps and notifies.
 */
#include "platform/ui/UISlider.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include <cmath>

namespace furrow {

FURROW_COMPONENT(UISlider)

UISlider::UISlider() { SetSize({200, 40}); }

void UISlider::SetValue(float v) {
    if (std::isnan(v)) return;
    v = v < 0 ? 0.0f : (v > 1 ? 1.0f : v);
    // Dragging past an end keeps giving the clamped value, so listeners are not called again for
    // it.
    if (v == value_) return;
    value_ = v;
    change_.Call(value_);
}

// The result may lie outside 0..1; SetValue clamps it. A track at x 100, width 200, touched at x
// 150 gives 0.25, or 0.75 from right to left. A track with no extent keeps the current value,
// avoiding a division by zero.
float UISlider::ValueAt(Vector2 p) const {
    UIScreenRect r = screenRect();
    switch (direction) {
    case FillDirection::LeftToRight: return r.width > 0 ? (p.x - r.x) / r.width : value_;
    case FillDirection::RightToLeft: return r.width > 0 ? 1 - (p.x - r.x) / r.width : value_;
    case FillDirection::BottomToTop: return r.height > 0 ? (p.y - r.y) / r.height : value_;
    case FillDirection::TopToBottom: return r.height > 0 ? 1 - (p.y - r.y) / r.height : value_;
    }
    return value_;
}

int UISlider::AddChangeListener(ChangeListener f) {
    // Both lists draw ids from one counter, so an id names a single listener and RemoveListener
    // can try one list after the other.
    int id = nextId_++;
    change_.Add(id, std::move(f));
    return id;
}

int UISlider::AddPressListener(PressListener f) {
    int id = nextId_++;
    press_.Add(id, std::move(f));
    return id;
}

void UISlider::RemoveListener(int id) {
    if (!change_.Remove(id)) press_.Remove(id);
}

void UISlider::Press(Vector2 p) {
    if (!pressed_) {
        // Set before the call, so a listener that presses again does not repeat the notification.
        // Press listeners hear of the hold before any value change.
        pressed_ = true;
        press_.Call(true);
    }
    SetValue(ValueAt(p));
}

void UISlider::DragTo(Vector2 p) {
    if (pressed_) SetValue(ValueAt(p));
}

void UISlider::Release() {
    if (!pressed_) return;
    pressed_ = false;
    press_.Call(false);
}

// A slider disabled while held still tells its press listeners that the hold ended.
void UISlider::OnDisable() { Release(); }

UIScreenRect UISlider::FillRect(const UIScreenRect& track) const {
    return UIProgressBar::FillOf(track, direction, value_);
}

UIScreenRect UISlider::ThumbRect(const UIScreenRect& track, float pixelsPerUnit) const {
    UIScreenRect f = FillRect(track);
    float s = thumbSize * pixelsPerUnit;
    Vector2 c = track.center();
    // Centres the thumb on the moving edge of the fill; the other axis keeps the track's centre.
    switch (direction) {
    case FillDirection::LeftToRight: c.x = f.xMax(); break;
    case FillDirection::RightToLeft: c.x = f.x; break;
    case FillDirection::BottomToTop: c.y = f.yMax(); break;
    case FillDirection::TopToBottom: c.y = f.y; break;
    }
    return {c.x - s * 0.5f, c.y - s * 0.5f, s, s};
}

void UISlider::Configure(Config& cfg) {
    UIRect::Configure(cfg);
    float v = value_;
    // Written directly, so loading a scene calls no change listeners; NaN becomes 0 here, whereas
    // SetValue ignores it.
    if (cfg.Read("value", v)) value_ = std::isnan(v) ? 0.0f : (v < 0 ? 0.0f : (v > 1 ? 1.0f : v));
    std::string s;
    if (cfg.Read("direction", s) && !ParseFillDirection(s, direction))
        cfg.Error("direction: unknown value '" + s + "'");
    cfg.Read("trackColor", trackColor);
    cfg.Read("fillColor", fillColor);
    cfg.Read("thumbColor", thumbColor);
    cfg.Read("thumbSize", thumbSize);
    cfg.Read("interactable", interactable);
}

} // namespace furrow
