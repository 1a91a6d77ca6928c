#include "vehicles/RearCameraDelayer.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/scene/Camera.h"

namespace furrow {

FURROW_COMPONENT(RearCameraDelayer)

namespace {
// Marks a loop as ended however its routine ends: by itself, or dropped by
// the engine when the object goes inactive or is destroyed.
struct AliveGuard {
    std::shared_ptr<bool> alive;
    ~AliveGuard() { *alive = false; }
};
} // namespace

void RearCameraDelayer::TakeCamera() {
    camera = GetComponent<Camera>();
    if (Camera* c = camera.get()) c->targetOnly = true;
}

void RearCameraDelayer::Awake() { TakeCamera(); }

void RearCameraDelayer::Stop() {
    render_camera = false;
    if (Camera* c = camera.get()) c->SetEnabled(false);
}

void RearCameraDelayer::DelayRendering(float delay) {
    // A routine of an inactive object would be dropped at once.
    if (!gameObject()->activeInHierarchy()) return;
    if (loopAlive()) {
        if (!render_camera) {
            render_camera = true;
            delay_ = delay;
        }
        return;
    }
    TakeCamera();
    render_camera = true;
    delay_ = delay;
    loopAlive_ = std::make_shared<bool>(true);
    StartRoutine(RenderLoop(loopAlive_));
}

Routine RearCameraDelayer::RenderLoop(std::shared_ptr<bool> alive) {
    AliveGuard guard{std::move(alive)};
    while (render_camera) {
        if (Camera* c = camera.get()) c->SetEnabled(true);
        co_await NextFrame{};
        if (Camera* c = camera.get()) c->SetEnabled(false);
        co_await WaitSeconds{delay_};
    }
}

void RearCameraDelayer::RenderOnce() {
    if (!gameObject()->activeInHierarchy()) return;
    TakeCamera();
    StartRoutine(RenderOneFrame());
}

Routine RearCameraDelayer::RenderOneFrame() {
    if (Camera* c = camera.get()) c->SetEnabled(true);
    co_await NextFrame{};
    if (Camera* c = camera.get()) c->SetEnabled(false);
}

void RearCameraDelayer::OnDisable() {
    // Going inactive drops the loop wherever it was: the camera must not be
    // left on to draw every frame when the object comes back.
    if (Camera* c = camera.get()) c->SetEnabled(false);
}

} // namespace furrow
