#include "cameras/StickAndWheel.h"
#include "platform/input/Input.h"

namespace furrow {

Vector2 StickAndWheel::Look(float dt) {
    // The stick's y axis grows downwards.
    return {Input::GetAxis("CameraX") * kDegreesPerSecond * dt, -Input::GetAxis("CameraY") * kDegreesPerSecond * dt};
}

float StickAndWheel::Zoom() { return Input::GetAxis("Zoom"); }

} // namespace furrow
