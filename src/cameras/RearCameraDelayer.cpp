/*
 * Switches the camera on for one frame at a time, either once or in a loop with a pause between
 * frames. The loop runs as a routine, and looping_ keeps a second one from starting beside it.
 */
#include "cameras/RearCameraDelayer.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/scene/Camera.h"

namespace furrow {

FURROW_COMPONENT(RearCameraDelayer)

void RearCameraDelayer::Awake() { camera = GetComponent<Camera>(); }

// Routines stop with the object; the loop starts afresh next time.
void RearCameraDelayer::OnDisable() { looping_ = false; }

void RearCameraDelayer::DelayRendering(float delay) {
    // A call while the loop runs is ignored, including its new delay.
    if (looping_) return;
    camera = GetComponent<Camera>();
    render_camera = true;
    looping_ = true;
    StartRoutine(RenderLoop(delay));
}

void RearCameraDelayer::RenderOnce() {
    camera = GetComponent<Camera>();
    StartRoutine(RenderOneFrame());
}

Routine RearCameraDelayer::RenderLoop(float delay) {
    // The flag is read once per round, so clearing it takes effect only after the current frame
    // and pause.
    while (render_camera) {
        if (Camera* c = camera.get()) c->SetEnabled(true);
        co_await NextFrame{};
        if (Camera* c = camera.get()) c->SetEnabled(false);
        co_await WaitSeconds{delay};
    }
    looping_ = false;
}

Routine RearCameraDelayer::RenderOneFrame() {
    if (Camera* c = camera.get()) c->SetEnabled(true);
    co_await NextFrame{};
    if (Camera* c = camera.get()) c->SetEnabled(false);
}

} // namespace furrow
