#pragma once
// Sits on a rear-view mirror camera and renders it one frame at a time at a
// reduced rate, or once only, so that mirrors cost a fraction of a camera.
// Stub of the mirror throttle: the periodic loop and the single render are
// here; its tuning comes with the mirrors work.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class Camera;

class RearCameraDelayer : public Behaviour {
public:
    Ref<Camera> camera;
    bool render_camera = false;  // the periodic render loop is running

    void DelayRendering(float delay);
    void RenderOnce();

    void Awake() override;
    void OnDisable() override;

private:
    Routine RenderLoop(float delay);
    Routine RenderOneFrame();
    bool looping_ = false;
};

} // namespace furrow
