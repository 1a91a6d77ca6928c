/*
 * Update adds drags to the yaw and pitch, and LateUpdate turns those angles into a camera position
 * around the target. Both the rotation and the distance ease towards their wanted values, at a
 * rate set by the frame time.
 */
#include "cameras/TouchOrbit.h"
#include "cameras/CameraController.h"
#include "cameras/TouchGestures.h"
#include "cameras/ViewMath.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include <cmath>

namespace furrow {

FURROW_COMPONENT(TouchOrbit)

void TouchOrbit::Configure(Config& cfg) {
    cfg.Read("target", target);
    cfg.Read("xSpeed", xSpeed);
    cfg.Read("ySpeed", ySpeed);
    cfg.Read("yMinLimit", yMinLimit);
    cfg.Read("yMaxLimit", yMaxLimit);
}

void TouchOrbit::Start() {
    x = kStartYaw;
    y = kStartPitch;
    smooth_late_update = Time::time;
}

// A yaw of 320 becomes -40, which is on the near side, so 8; a yaw of 100 stays 100 and gives 15.
float TouchOrbit::DistanceForYaw(float yaw) {
    // The heading as an angle in [kNearFrom, kNearFrom + 360).
    float h = kNearFrom + Mathf::Repeat(yaw - kNearFrom, 360.0f);
    return (h > kNearFrom && h < kNearTo) ? kNearDistance : kFarDistance;
}

void TouchOrbit::Update() {
    if (!CameraController::restrict_pressed) return;
    if (const Touch* t = TouchGestures::SingleDrag()) {
        x += t->deltaPosition.x * xSpeed;
        y -= t->deltaPosition.y * ySpeed;
    }
}

void TouchOrbit::LateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    const float dt = Time::deltaTime;
    // The limited pitch is stored back, so dragging past a limit builds up nothing that must be
    // undone first.
    y = Mathf::Clamp(ViewMath::WrapOnce(y), yMinLimit, yMaxLimit);
    Quaternion wanted = Quaternion::Euler(y, x, 0);
    Transform* self = transform();
    Quaternion rot = smooth ? Quaternion::Slerp(self->rotation(), wanted, Mathf::Clamp01(dt)) : wanted;
    distance = DistanceForYaw(x);
    // The distance starts at 0 and eases even while the rotation does not, so the camera moves out
    // from the target.
    dist += (distance - dist) * Mathf::Clamp01(dt);
    self->SetPositionAndRotation(t->position() + rot * Vector3{0, 0, -dist}, rot);
    if (!smooth && Time::time - smooth_late_update > 1.0f) smooth = true;
}

} // namespace furrow
