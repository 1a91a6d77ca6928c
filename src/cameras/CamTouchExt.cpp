/*
 * Orbits the camera around the target at a yaw, a pitch and a distance. Update only gathers input
 * into x, y and distance; LateUpdate limits them, eases the rotation and the distance in use
 * towards them, and places the camera. Init must follow a change of target: it moves the helper
 * over and opens a short window with high damping, in which the view jumps instead of gliding
 * across from the old target.
 */
#include "cameras/CamTouchExt.h"
#include "cameras/CameraController.h"
#include "cameras/StickAndWheel.h"
#include "cameras/TouchGestures.h"
#include "cameras/ViewMath.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "session/Session.h"

namespace furrow {

FURROW_COMPONENT(CamTouchExt)

namespace {
// A random point inside the unit sphere.
Vector3 InsideUnitSphere() {
    // Draws from the enclosing cube until a point falls inside the sphere, which about half the
    // draws do. The loop is bounded, and running out of tries just gives no offset.
    for (int i = 0; i < 32; ++i) {
        Vector3 p{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
    return Vector3::zero();
}
} // namespace

void CamTouchExt::Configure(Config& cfg) {
    cfg.Read("target", target);
    cfg.Read("distance", distance);
    cfg.Read("distMinLimit", distMinLimit);
    cfg.Read("distMaxLimit", distMaxLimit);
    cfg.Read("xSpeed", xSpeed);
    cfg.Read("ySpeed", ySpeed);
    cfg.Read("yMinLimit", yMinLimit);
    cfg.Read("yMaxLimit", yMaxLimit);
    cfg.Read("orbitDamping", orbitDamping);
    cfg.Read("distDamping", distDamping);
    cfg.Read("initialAngle", initialAngle);
    cfg.Read("height_adjustment", height_adjustment);
    cfg.Read("shakeAmount", shakeAmount);
    cfg.Read("decreaseFactor", decreaseFactor);
}

void CamTouchExt::Init() {
    // One helper for the life of the view, moved to each new target (a copy
    // per Init would pile up an object on every vehicle switch).
    if (Transform* t = target.get()) {
        Transform* h = target_helper.get();
        if (!h) {
            h = GameObject::Create("target_helper", t)->transform();
            target_helper = h;
        } else if (h->parent() != t) {
            h->SetParent(t, false);
        }
        h->SetLocalPosition(Vector3::zero());
        h->SetLocalRotation(Quaternion::identity());
    }
    // These replace the configured rates. LateUpdate clamps rate times frame time to 1, so at 100
    // a frame of 10 ms or longer closes the whole gap at once.
    orbitDamping = kSnapDamping;
    distDamping = kSnapDamping;
    last_update_damping = Time::time;
    init_dist_set = false;
    x = 0;
    y = height_adjustment;
}

void CamTouchExt::ResetPos() {
    x = 0;
    Transform* t = target.get();
    y = (t ? t->eulerAngles().x : 0.0f) + height_adjustment;
}

float CamTouchExt::ClampAngle(float angle, float min, float max) { return ViewMath::ClampAngle(angle, min, max); }

float CamTouchExt::WantedDistance(float speedKmh, float brake) const {
    return ViewMath::SpeedBandDistance(distance, speedKmh, brake, {0.4f, 0.5f, 0.52f, 0.53f}, -0.1f);
}

void CamTouchExt::Update() {
    // The pad's stick turns the orbit, the wheel brings it closer or further.
    const Vector2 look = StickAndWheel::Look(Time::deltaTime);
    x += look.x;
    y -= look.y;
    // One notch takes a distance of 10 to 9. Nothing is limited here; LateUpdate clamps before it
    // uses the value.
    distance -= StickAndWheel::Zoom() * kWheelMetresPerNotch;
    if (Input::touchCount() == 0 || !CameraController::restrict_pressed) return;
    if (const Touch* t = TouchGestures::SingleDrag()) {
        x += t->deltaPosition.x * xSpeed;
        y -= t->deltaPosition.y * ySpeed;
    } else if (TouchGestures::TwoMoved()) {
        // Spreading the fingers brings the camera closer.
        distance += TouchGestures::PinchDelta() * kPinchMetresPerPixel;
    }
}

void CamTouchExt::LateUpdate() {
    Transform* t = target.get();
    if (!t || Session::paused) return;
    const float dt = Time::deltaTime;

    y = ClampAngle(y, yMinLimit, yMaxLimit);
    if (TouchGestures::AnyDoubleTap()) ResetPos();
    x = ClampAngle(x, 0, 360);
    // A minimum above the maximum (a vehicle whose minimum outgrows the
    // trailer limit) keeps the minimum.
    distance = Mathf::Clamp(distance, distMinLimit, Mathf::Max(distMinLimit, distMaxLimit));

    // Speed and braking shift the distance only once global_go is set. The easing then depends on
    // frame time: at a rate of 1 and a 20 ms frame, 2% of the gap closes. Before that a fixed
    // share closes per frame, half of it at the settled rate of 1.
    if (Session::global_go) {
        ViewMath::Drive drive = ViewMath::ActiveDrive(main.get());
        float wanted = WantedDistance(drive.speedKmh, drive.brake);
        dist += (wanted - dist) * Mathf::Clamp01(distDamping * dt);
    } else {
        dist += (distance - dist) * Mathf::Clamp01(distDamping * 0.5f);
    }

    Vector3 te = t->eulerAngles();
    Quaternion wanted = Quaternion::Euler(y + te.x, x + te.y - initialAngle, 0);
    // Without global_go the settled rate of 2 clamps to 1, so the view follows the target's
    // rotation without lag.
    float fraction = Mathf::Clamp01(Session::global_go ? orbitDamping * dt : orbitDamping);
    Transform* self = transform();
    Quaternion rot = Quaternion::Slerp(self->rotation(), wanted, fraction);

    // The position is built from the eased rotation, not the wanted one, so the target stays in
    // the middle of the view while the orbit is still catching up.
    Vector3 pos = t->position() + rot * Vector3{0, 0, -dist};
    if (shake > 0) {
        // The offset goes on after the rotation is settled, so a shake moves the camera without
        // turning it and leaves nothing behind once it runs out.
        pos += InsideUnitSphere() * shakeAmount;
        shake -= dt * decreaseFactor;
    }
    self->SetPositionAndRotation(pos, rot);
    if (Transform* h = target_helper.get()) h->LookAt(pos);

    // Runs once per Init; the flag keeps the settled rates from being written again each frame.
    if (!init_dist_set && Time::time - last_update_damping > kSnapSeconds) {
        init_dist_set = true;
        orbitDamping = kSettledOrbitDamping;
        distDamping = kSettledDistDamping;
    }
}

} // namespace furrow
