/*
 * Places the camera at the driver's eye point and lets the player look around from there.
 * LateUpdate gathers the input, limits it, adds the steer and speed effects, and eases the
 * rotation towards the result. The position goes through the helper, which lives in the eye
 * point's parent space, so ResetTHelper has to run whenever the target changes.
 */
#include "cameras/CamTouchInt.h"
#include "cameras/CameraController.h"
#include "cameras/StickAndWheel.h"
#include "cameras/TouchGestures.h"
#include "cameras/ViewMath.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "save/Level.h"
#include "session/Session.h"

namespace furrow {

FURROW_COMPONENT(CamTouchInt)

void CamTouchInt::Configure(Config& cfg) {
    cfg.Read("target", target);
    cfg.Read("distance", distance);
    cfg.Read("distDamping", distDamping);
    cfg.Read("yMinLimit", yMinLimit);
    cfg.Read("yMaxLimit", yMaxLimit);
}

void CamTouchInt::Start() {
    y = 0;
    // A stored value out of range (an older or damaged store) comes back in range.
    zoom = Mathf::Clamp(Level::GetInteriorZoom(), kZoomMin, kZoomMax);
}

void CamTouchInt::ResetTHelper() {
    Transform* t = target.get();
    if (!t) return;
    // One helper, moved along with the eye point from vehicle to vehicle; it
    // is made again only when it went with a destroyed vehicle.
    Transform* h = t_helper.get();
    if (!h) {
        h = GameObject::Create("t_helper", t)->transform();
        t_helper = h;
    } else {
        h->SetParent(t, false);
    }
    h->SetLocalPosition(Vector3::zero());
    // Moved to the eye point's parent with its world position kept. LateUpdate writes the eye
    // point's local position into the helper, which is right only while both have the same parent.
    h->SetParent(t->parent(), true);
}

float CamTouchInt::WantedDistance(float speedKmh, float brake) const {
    return ViewMath::SpeedBandDistance(distance, speedKmh, brake, {0.03f, 0.04f, 0.05f, 0.06f}, -0.02f);
}

void CamTouchInt::LateUpdate() {
    Transform* t = target.get();
    if (!t || Session::paused) return;
    const float dt = Time::deltaTime;

    if (TouchGestures::AnyDoubleTap()) x = y = 0;
    // The pad's stick looks round, the wheel moves the head.
    const Vector2 look = StickAndWheel::Look(dt);
    x += look.x;
    y -= look.y;
    if (const float notches = StickAndWheel::Zoom(); notches != 0) {
        const float z = Mathf::Clamp(zoom + notches * kZoomMetresPerNotch, kZoomMin, kZoomMax);
        // The store is written only when the clamped value changes, so scrolling on at a limit
        // writes nothing: from 0.14 a notch gives 0.15, the next one no change.
        if (z != zoom) {
            zoom = z;
            Level::SetInteriorZoom(zoom);
        }
    }
    if (Input::touchCount() > 0 && CameraController::restrict_pressed) {
        if (const Touch* d = TouchGestures::SingleDrag()) {
            x += d->deltaPosition.x * kLookDegreesPerPixel;
            y -= d->deltaPosition.y * kLookDegreesPerPixel;
        } else if (TouchGestures::TwoMoved()) {
            // Spreading the fingers moves the head forward.
            float z = Mathf::Clamp(zoom - TouchGestures::PinchDelta() * kZoomMetresPerPixel, kZoomMin, kZoomMax);
            // PinchDelta is negative when the fingers spread, so the subtraction above raises
            // zoom; 100 pixels make 0.05 m.
            if (z != zoom) {
                zoom = z;
                Level::SetInteriorZoom(zoom);
            }
        }
    }

    ViewMath::Drive drive = ViewMath::ActiveDrive(main.get());
    // A steer of 1 aims at 5 degrees, and a 20 ms frame closes 1.5% of the gap, so short
    // corrections hardly turn the head.
    steer_rot += (drive.steer * kSteerDegrees - steer_rot) * Mathf::Clamp01(0.75f * dt);

    // Only the player's own look is limited. steer_rot is added later, so the head can turn a
    // little past 35 degrees.
    x = Mathf::Clamp(ViewMath::WrapOnce(x), -kYawLimit, kYawLimit);
    y = Mathf::Clamp(ViewMath::WrapOnce(y), yMinLimit, yMaxLimit);

    float wanted = WantedDistance(drive.speedKmh, drive.brake);
    dist += (wanted - dist) * Mathf::Clamp01(distDamping * dt);

    Transform* self = transform();
    Vector3 cur = self->eulerAngles();
    Vector3 te = t->eulerAngles();
    // LerpAngle takes the shorter way round, so easing from 350 to 10 degrees passes through 0
    // instead of swinging back through 180.
    float pitch = Mathf::LerpAngle(cur.x, y + te.x, 10 * dt);
    float yaw = Mathf::LerpAngle(cur.y, x + te.y + steer_rot, 10 * dt);
    // Roll is taken from the eye point without easing, so the view tilts together with the cab.
    self->SetRotation(Quaternion::Euler(pitch, yaw, te.z));

    if (Transform* h = t_helper.get()) {
        Vector3 lp = t->localPosition();
        // Starts from the eye point afresh each frame, so the offsets never add up. With a local z
        // of 1.0, a dist of 0.04 and a zoom of 0.1 the head sits at 1.06. The shift runs along the
        // parent's z, whichever way the head is turned.
        lp.z = lp.z - dist + zoom;
        h->SetLocalPosition(lp);
        self->SetPosition(h->position());
    }
}

} // namespace furrow
