#include "vehicles/AutoDrive.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/Vehicle.h"

namespace furrow {

FURROW_COMPONENT(AutoDrive)

void AutoDrive::Configure(Config& cfg) { cfg.Read("max_speed", max_speed); }

void AutoDrive::Awake() {
    vehicle = GetComponent<Vehicle>();
    rigidbody = GetComponent<Rigidbody>();
}

void AutoDrive::Drive(bool on, Transform* w) {
    driving = on;
    if (!on) return;
    GetAllChildren(w, waypoints);
    currentWaypoint = GetNearestWaypoint();
}

void AutoDrive::GetAllChildren(Transform* t, std::vector<Ref<Transform>>& out) {
    out.clear();
    if (!t) return;
    out.reserve(t->children().size());
    for (Transform* c : t->children()) out.emplace_back(c);
}

int AutoDrive::GetNearestWaypoint() const {
    const Vector3 here = transform()->position();
    float best = kSearchDistance;
    int index = 0;
    for (size_t i = 0; i < waypoints.size(); ++i) {
        const Transform* p = waypoints[i].get();
        if (!p) continue;
        const float d = Vector3::Distance(here, p->position());
        if (d < best) {
            best = d;
            index = static_cast<int>(i);
        }
    }
    return index;
}

void AutoDrive::FixedUpdate() {
    if (!driving) return;
    Rigidbody* rb = rigidbody.get();
    if (!rb) return;
    const Vector3 v = rb->velocity();
    const float speed = v.magnitude();
    if (speed >= max_speed && speed > 0) rb->SetVelocity(v / speed * max_speed);

    Transform* t = transform();
    if (currentWaypoint >= 0 && currentWaypoint < static_cast<int>(waypoints.size()))
        if (const Transform* p = waypoints[static_cast<size_t>(currentWaypoint)].get()) {
            const Vector3 target = p->position();
            const Vector3 local = t->InverseTransformPoint(Vector3{target.x, t->position().y, target.z});
            const float len = local.magnitude();
            inputSteer = len > 0 ? local.x / len * 5.0f : 0.0f;
            inputTorque = 1;
            if (len < kReachDistance)
                currentWaypoint = (currentWaypoint + 1) % static_cast<int>(waypoints.size());
        }
    t->Rotate(Vector3{0, inputSteer, 0}, Space::Self);
    rb->AddRelativeForce(Vector3{0, 0, inputTorque * 4.0f * (max_speed * 0.1f)}, ForceMode::Acceleration);
}

} // namespace furrow
