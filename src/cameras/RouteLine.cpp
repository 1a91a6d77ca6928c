#include "cameras/RouteLine.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/scene/MeshRenderer.h"

namespace furrow {

FURROW_COMPONENT(RouteLine)

void RouteLine::Configure(Config& cfg) {
    cfg.Read("width", width);
    cfg.Read("thickness", thickness);
    cfg.Read("sortingOrder", sortingOrder);
}

void RouteLine::ShowRenderer(bool on) {
    if (MeshRenderer* r = GetComponent<MeshRenderer>()) r->SetEnabled(on);
}

// A line switched off before its object came alive never gets OnDisable.
void RouteLine::Awake() { ShowRenderer(enabled()); }
void RouteLine::OnEnable() { ShowRenderer(true); }
void RouteLine::OnDisable() { ShowRenderer(false); }

void RouteLine::SetPosition(int index, const Vector3& p) {
    Vector3& slot = points_[index == 0 ? 0 : 1];
    if (slot == p) return;
    slot = p;
    Place();
}

void RouteLine::Place() {
    Vector3 d = points_[1] - points_[0];
    float length = d.magnitude();
    Transform* t = transform();
    Quaternion rot = t->rotation();
    // A vertical line keeps its last heading; a point-long one its rotation.
    if (Vector3{d.x, 0, d.z}.sqrMagnitude() > 1e-8f) rot = Quaternion::LookRotation(d);
    t->SetPositionAndRotation((points_[0] + points_[1]) * 0.5f, rot);
    t->SetLocalScale({width, thickness, length});
}

} // namespace furrow
