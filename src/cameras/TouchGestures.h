#pragma once
// The touch gestures the camera views read from this frame's touches: a
// one-finger drag, a two-finger pinch and a double tap anywhere.
#include "platform/input/Input.h"

namespace furrow {

class TouchGestures {
public:
    // The touch when exactly one is down and it moved this frame, else null.
    static const Touch* SingleDrag();
    // Exactly two touches, both moved this frame.
    static bool TwoMoved();
    // With exactly two touches: the distance between the fingers a frame ago
    // (positions minus their drags) minus the distance now. Positive when the
    // fingers close in. 0 with any other number of touches.
    static float PinchDelta();
    // Some touch of this frame is the second tap of a double tap.
    static bool AnyDoubleTap();
};

} // namespace furrow
