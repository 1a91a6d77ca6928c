/*
 * Works out gestures afresh from the current touches and keeps no state between frames, so callers
 * can ask in any order.
 */
#include "cameras/TouchGestures.h"

namespace furrow {

const Touch* TouchGestures::SingleDrag() {
    if (Input::touchCount() != 1) return nullptr;
    const Touch& t = Input::GetTouch(0);
    return t.phase == TouchPhase::Moved ? &t : nullptr;
}

bool TouchGestures::TwoMoved() {
    return Input::touchCount() == 2 && Input::GetTouch(0).phase == TouchPhase::Moved &&
           Input::GetTouch(1).phase == TouchPhase::Moved;
}

float TouchGestures::PinchDelta() {
    if (Input::touchCount() != 2) return 0.0f;
    const Touch& a = Input::GetTouch(0);
    const Touch& b = Input::GetTouch(1);
    float now = Vector2::Distance(a.position, b.position);
    // Fingers now at x = 100 and 300 that moved by +10 and -10 were 220 apart and are 200 apart,
    // so the result is 20.
    float before = Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    return before - now;
}

bool TouchGestures::AnyDoubleTap() {
    for (int i = 0, n = Input::touchCount(); i < n; ++i)
        if (Input::GetTouch(i).tapCount == 2) return true;
    return false;
}

} // namespace furrow
