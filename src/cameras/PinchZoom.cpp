/*
 * Turns the change in finger distance into a new view size each frame, leaving the camera alone
 * unless exactly two fingers are down.
 */
#include "cameras/PinchZoom.h"
#include "cameras/TouchGestures.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/math/Mathf.h"
#include "platform/render/scene/Camera.h"

namespace furrow {

FURROW_COMPONENT(PinchZoom)

float PinchZoom::ClampFieldOfView(float fov) { return Mathf::Clamp(fov, kMinFov, kMaxFov); }

void PinchZoom::Configure(Config& cfg) {
    cfg.Read("perspectiveZoomSpeed", perspectiveZoomSpeed);
    cfg.Read("orthoZoomSpeed", orthoZoomSpeed);
}

void PinchZoom::Start() { camera = GetComponent<Camera>(); }

void PinchZoom::Update() {
    Camera* c = camera.get();
    if (!c || Input::touchCount() != 2) return;
    float d = TouchGestures::PinchDelta();
    // Fingers closing from 200 to 180 pixels give d = 20, so at speed 0.5 a 60 degree field of
    // view becomes 70.
    if (c->orthographic)
        c->orthographicSize = Mathf::Max(c->orthographicSize + d * orthoZoomSpeed, kMinOrthoSize);
    else
        c->fieldOfView = ClampFieldOfView(c->fieldOfView + d * perspectiveZoomSpeed);
}

} // namespace furrow
