#pragma once
// A touchable button. Its hit area is the UIRect on the same object. A touch
// that begins on it presses it (listeners get isDown = true), moving that
// finger sends drags with the movement in reference pixels, and lifting the
// finger anywhere releases it (isDown = false). UIInput does this from the
// touches of each frame; Press, Drag and Release do the same from code (the
// headless runner's taps), also while the button is hidden.
//
// A button that is pressed when its object is deactivated or the button is
// disabled gets its release at that moment, so that a held control (a pedal,
// a steering button) never stays down.
//
// It sets the tintColor of its sprite (`tint`, by default the UISprite on
// the same object) to pressedColor while pressed and normalColor otherwise;
// the tint multiplies the sprite's own colour, which the game keeps setting.
//
// Scene file: { "type": "UIButton", "normalColor": [1, 1, 1, 1],
//   "pressedColor": [0.7, 0.7, 0.7, 1], "interactable": true,
//   "tint": "Path/To/Sprite" }
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/UIListenerList.h"
#include <functional>

namespace furrow {

class UISprite;

class UIButton : public Component {
public:
    Color normalColor = Color::white();
    Color pressedColor{0.7f, 0.7f, 0.7f, 1};
    // Touches pass over a button that is not interactable (code may still press it).
    bool interactable = true;
    Ref<UISprite> tint;

    using PressListener = std::function<void(bool isDown)>;
    using DragListener = std::function<void(Vector2 delta)>;
    // Listeners are called in the order added; the returned id removes one.
    int AddPressListener(PressListener f);
    int AddDragListener(DragListener f);
    void RemoveListener(int id);
    // Listeners of every button's press and release, whichever button it is
    // (a tap's sound, for one); the returned id removes one.
    static int AddAnyPressListener(PressListener f);
    static void RemoveAnyPressListener(int id);

    // What a touch does: Press when it lands, Drag as it moves, Release when
    // it lifts. Press on a pressed button and Release on a released one do
    // nothing.
    void Press();
    void Release();
    void Drag(Vector2 delta);
    bool isPressed() const { return pressed_; }

    void Configure(Config& cfg) override;
    void Awake() override;
    void OnDisable() override;

private:
    void ApplyTint();
    UIListenerList<bool> press_;
    UIListenerList<Vector2> drag_;
    int nextId_ = 1;
    bool pressed_ = false;
};

} // namespace furrow
