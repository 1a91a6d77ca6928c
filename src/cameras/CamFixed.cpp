/*
 * Glues the camera to its target's pose after the frame's updates; on the level mount it takes
 * only the heading of the mount's parent.
 */
#include "cameras/CamFixed.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Transform.h"
#include <cmath>

namespace furrow {

FURROW_COMPONENT(CamFixed)

void CamFixed::Configure(Config& cfg) { cfg.Read("target", target); }

void CamFixed::LateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    Transform* carrier = t->parent();
    if (t != level.get() || !carrier) {
        transform()->SetPositionAndRotation(t->position(), t->rotation());
        return;
    }
    // The carrier's heading only: its forward seen from above.
    Vector3 f = carrier->forward();
    // A carrier pointing straight up or down has no heading, so yaw falls back to 0; a forward of
    // (1, 0, 0) gives 90.
    float yaw = std::hypot(f.x, f.z) > 1e-4f ? std::atan2(f.x, f.z) * 57.2957795f : 0.0f;
    Quaternion heading = Quaternion::Euler(0, yaw, 0);
    // The heading leaves out the carrier's scale, so the mount's offset is scaled here.
    Vector3 local = Vector3::Scale(t->localPosition(), carrier->lossyScale());
    transform()->SetPositionAndRotation(carrier->position() + heading * local, heading * t->localRotation());
}

} // namespace furrow
