#pragma once
// The pad's right stick and the mouse wheel as camera input, beside the
// touch gestures: the stick turns a view as long as it is pushed (further,
// faster), the wheel's notches (and a two-finger pinch on a touch pad) zoom.
#include "platform/math/Vector2.h"

namespace furrow {

class StickAndWheel {
public:
    // Degrees a fully pushed stick turns a view per second.
    static constexpr float kDegreesPerSecond = 120;
    // This frame's turn in degrees over `dt` seconds: x to the right, y up
    // (as a finger dragged up the screen).
    static Vector2 Look(float dt);
    // Zoom notches of this frame: positive brings the view closer.
    static float Zoom();
};

} // namespace furrow
