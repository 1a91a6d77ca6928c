/*
 * Turns touches, stick and wheel into movement of the map camera, and does nothing unless the
 * session is paused. Each frame the glide moves the camera first, then the stick adds to that
 * position, then wheel and pinch change the zoom. The zoom in turn picks the pan speeds.
 */
#include "cameras/CamPinchZoom.h"
#include "cameras/PinchZoom.h"
#include "cameras/StickAndWheel.h"
#include "cameras/TouchGestures.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/scene/Camera.h"
#include "session/Session.h"

namespace furrow {

FURROW_COMPONENT(CamPinchZoom)

void CamPinchZoom::Configure(Config& cfg) {
    cfg.Read("cam", cam);
    cfg.Read("perspectiveZoomSpeed", perspectiveZoomSpeed);
    cfg.Read("orthoZoomSpeed", orthoZoomSpeed);
}

void CamPinchZoom::Awake() {
    if (!cam) cam = GetComponent<Camera>();
}

void CamPinchZoom::LateUpdate() {
    Camera* c = cam.get();
    if (!c || !Session::paused) return;

    const int touches = Input::touchCount();
    if (touches == 1) {
        const Touch& t = Input::GetTouch(0);
        if (t.phase == TouchPhase::Moved) {
            // The sum is a speed per frame, not an offset: 10 pixels to the right leave x at -5,
            // which moves the camera by -5 * xSpeed every frame until the finger lifts.
            x -= t.deltaPosition.x * 0.5f;
            y -= t.deltaPosition.y * 0.5f;
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            x = y = 0;
        }
    } else if (touches == 0) {
        // No finger on the map: nothing glides (also after a two-finger
        // gesture whose fingers left together, which no one-finger end saw).
        x = y = 0;
    }

    Transform* tr = c->transform();
    Vector3 p = tr->position();
    p = {Mathf::Clamp(p.x + x * xSpeed, kMinX, kMaxX), kHeight, Mathf::Clamp(p.z + y * ySpeed, kMinZ, kMaxZ)};
    tr->SetPosition(p);

    // Set after the glide has moved the camera, so the glide uses the last frame's speeds and the
    // stick below uses these.
    xSpeed = ySpeed = c->orthographicSize < kCloseOrthoSize ? kSlowPan : kFastPan;

    // The pad's stick pans the map, the wheel zooms it (a notch a tenth).
    const Vector2 look = StickAndWheel::Look(Time::unscaledDeltaTime);
    tr->SetPosition({Mathf::Clamp(p.x + look.x * kStickPan * xSpeed, kMinX, kMaxX), kHeight,
                     Mathf::Clamp(p.z + look.y * kStickPan * ySpeed, kMinZ, kMaxZ)});
    // One notch takes a size of 5000 to 4500. Ten or more in one frame would make the factor zero
    // or negative; the clamp then gives the minimum size.
    if (const float notches = StickAndWheel::Zoom(); notches != 0 && c->orthographic)
        c->orthographicSize = Mathf::Clamp(c->orthographicSize * (1 - 0.1f * notches), kMinOrthoSize, kMaxOrthoSize);

    if (touches == 2) {
        float d = TouchGestures::PinchDelta();
        if (c->orthographic)
            c->orthographicSize = Mathf::Max(Mathf::Clamp(c->orthographicSize + d * orthoZoomSpeed, kMinOrthoSize, kMaxOrthoSize), 0.1f);
        else
            c->fieldOfView = PinchZoom::ClampFieldOfView(c->fieldOfView + d * perspectiveZoomSpeed);
    }
}

} // namespace furrow
