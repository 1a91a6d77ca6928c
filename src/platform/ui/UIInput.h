#pragma once
// Sends the touches of each frame to the HUD. At the start of every frame
// (before any Start or Update) each finger is matched against the active
// buttons and sliders of the active UIRoots, topmost first:
//   - a finger that appears on a widget presses it and keeps it (capture);
//     a touch that lands on a raycastTarget rect first stops there;
//   - while the finger stays, its movement drags the captured button (delta
//     in reference pixels) or moves the slider's value;
//   - when the finger ends, is cancelled or is no longer reported, the
//     widget is released, wherever the finger is.
// One finger holds one widget; a widget held by one finger ignores others.
// Movement is taken from the change of position between frames.
#include "platform/math/Vector2.h"

namespace furrow {

class UIButton;
class UISlider;
class UIRect;

class UIInput {
public:
    // One dispatch of the current touches (the engine runs it each frame).
    static void Dispatch();
    // The topmost touchable widget under a screen point (what a touch there
    // would press); null when none. Either out pointer may be null.
    static UIRect* HitTest(Vector2 screenPoint, UIButton** button, UISlider** slider);
    // Lets go of every captured widget (releasing them).
    static void ReleaseAll();
    // Fingers holding a widget right now.
    static int captureCount();
};

} // namespace furrow
