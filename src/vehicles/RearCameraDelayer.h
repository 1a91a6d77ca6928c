#pragma once
// Sits on a rear-view mirror camera and lets it draw one frame at a time: a
// loop that enables the camera for one frame and then keeps it off for
// `delay` seconds of game time (the mirror shows its last picture in
// between), or a single frame for a still mirror. Clearing `render_camera`
// ends the loop at its next turn, with the camera off. Only the delayer
// switches its camera on, and the camera draws into its mirror picture only:
// without one it draws nothing (never into the window).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include <memory>

namespace furrow {

class Camera;

class RearCameraDelayer : public Behaviour {
public:
    Ref<Camera> camera;          // the mirror camera on this object
    bool render_camera = false;  // the render loop goes on

    // Starts the render loop with this period. A loop that is already going
    // keeps its period; one that was told to stop (render_camera cleared) but
    // has not reached its next turn yet goes on with the new period instead
    // of a second loop being started next to it.
    void DelayRendering(float delay);
    // The camera draws exactly one frame, then stays off.
    void RenderOnce();

    // The periods by quality tier ("devicerange"): a vehicle's own mirrors
    // switched on, and the HUD's mirror modes.
    static float VehicleMirrorPeriod(int deviceRange) { return deviceRange > 1 ? 0.05f : 0.25f; }
    static float HudMirrorPeriod(int deviceRange) { return deviceRange >= 2 ? 0.1f : 0.25f; }
    // How far a mirror sees by tier.
    static float Reach(int deviceRange) { return deviceRange > 0 ? 50.0f : 30.0f; }

    // Ends the loop at its next turn and switches the camera off now.
    void Stop();

    // Whether a render loop is alive (running, or winding down to its next turn).
    bool loopAlive() const { return loopAlive_ && *loopAlive_; }
    float period() const { return delay_; }

    void Awake() override;
    void OnDisable() override;

private:
    Routine RenderLoop(std::shared_ptr<bool> alive);
    Routine RenderOneFrame();
    void TakeCamera();

    float delay_ = 0;
    std::shared_ptr<bool> loopAlive_;
};

} // namespace furrow
