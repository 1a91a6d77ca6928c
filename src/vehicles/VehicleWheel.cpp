/*
 * Puts a wheel model under its holder once, then moves the holder with the physics wheel. Awake
 * finds the collider, creates the model and has DoWheelThings fit it; LateUpdate copies the
 * collider's world pose to the holder, and the model follows as its child.
 */
#include "vehicles/VehicleWheel.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/WheelCollider.h"
#include <string>

namespace furrow {

FURROW_COMPONENT(VehicleWheel)

namespace {
void SetLayerRecursively(GameObject* go, int layer) {
    // The children are walked too, so the whole model ends up on one layer.
    go->SetLayer(layer);
    for (size_t i = 0, n = go->childCount(); i < n; ++i) SetLayerRecursively(go->child(i), layer);
}
} // namespace

void VehicleWheel::Configure(Config& cfg) {
    cfg.Read("wheel_scale", wheel_scale);
    cfg.Read("reverse_Y_wheel", reverse_Y_wheel);
}

void VehicleWheel::Awake() {
    // With no collider found, LateUpdate returns at once and leaves the holder where it is.
    collider_ = GetComponentInParent<WheelCollider>();
    if (currWheel) return;  // the model is made once
    currWheelID = 1;
    const Prefab* model = Resources::Load("Wheels/wheel_" + std::to_string(currWheelID));
    currWheel = Instantiate(model, Vector3::zero(), Quaternion::identity());
    DoWheelThings();
}

void VehicleWheel::DoWheelThings() {
    GameObject* w = currWheel.get();
    if (!w) return;
    Transform* t = w->transform();
    // Parent first: the position, rotation and scale set below are relative to the holder.
    t->SetParent(transform(), false);
    t->SetLocalPosition(Vector3::zero());
    t->SetLocalRotation(reverse_Y_wheel ? Quaternion::Euler(0, 180, 0) : Quaternion::identity());
    t->SetLocalScale(Vector3{wheel_scale, wheel_scale, wheel_scale});
    SetLayerRecursively(w, kWheelLayer);
}

void VehicleWheel::LateUpdate() {
    WheelCollider* wc = collider_.get();
    // Parked vehicles have their wheels switched off: nothing moves.
    if (!wc || !wc->isActiveAndEnabled()) return;
    Vector3 p;
    Quaternion q;
    wc->GetWorldPose(p, q);
    transform()->SetPositionAndRotation(p, q);
}

} // namespace furrow
