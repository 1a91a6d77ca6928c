#pragma once
// A slider with a value 0..1 along its rectangle. A touch on it sets the
// value to where the finger is, and the value follows the finger while it is
// held (also when the finger leaves the rectangle). Change listeners run
// whenever the value changes, from a touch or from SetValue.
//
// Drawn as a track, the filled part up to the value and a thumb at the value.
//
// Scene file: { "type": "UISlider", "value": 1, "direction": "BottomToTop",
//   "trackColor": [...], "fillColor": [...], "thumbColor": [...],
//   "thumbSize": 40, "interactable": true, ...UIRect fields }
#include "platform/math/Color.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIListenerList.h"
#include <functional>

namespace furrow {

class UISlider : public UIRect {
public:
    FillDirection direction = FillDirection::LeftToRight;
    Color trackColor{0, 0, 0, 0.5f};
    Color fillColor{0.2f, 0.6f, 1, 1};
    Color thumbColor = Color::white();
    float thumbSize = 40;  // reference pixels
    bool interactable = true;

    UISlider();

    float value() const { return value_; }
    // Clamped to 0..1 (NaN is ignored); listeners run when it changes.
    void SetValue(float v);
    // The value at a screen point (projected onto the slider's axis).
    float ValueAt(Vector2 screenPoint) const;

    using ChangeListener = std::function<void(float value)>;
    using PressListener = std::function<void(bool isDown)>;
    int AddChangeListener(ChangeListener f);
    int AddPressListener(PressListener f);
    void RemoveListener(int id);

    // What a touch does (UIInput calls these).
    void Press(Vector2 screenPoint);
    void DragTo(Vector2 screenPoint);
    void Release();
    bool isPressed() const { return pressed_; }

    // Where the fill and the thumb go for a slider occupying `track`.
    UIScreenRect FillRect(const UIScreenRect& track) const;
    UIScreenRect ThumbRect(const UIScreenRect& track, float pixelsPerUnit) const;

    void Configure(Config& cfg) override;
    void OnDisable() override;

private:
    UIListenerList<float> change_;
    UIListenerList<bool> press_;
    int nextId_ = 1;
    float value_ = 0;
    bool pressed_ = false;
};

} // namespace furrow
