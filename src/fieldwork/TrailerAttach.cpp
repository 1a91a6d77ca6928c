/*
 * Passes a vehicle's hitch contact through the tag, delay and kind checks, then has the trailer
 * attach itself; doOnce blocks further hitches while it stays false.
 */
#include "fieldwork/TrailerAttach.h"

#include "fieldwork/Trailer.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "vehicles/Vehicle.h"

namespace furrow {

FURROW_COMPONENT(TrailerAttach)

void TrailerAttach::Configure(Config& cfg) {
    cfg.Read("only_combines", only_combines);
    cfg.Read("pickup_compatibility", pickup_compatibility);
}

void TrailerAttach::Awake() {
    if (GameObject* parent = gameObject()->parentObject()) trailer = parent->GetComponentInParent<Trailer>();
}

// The tractor test comes first, so a vehicle flagged both isTractor and isOther is still refused
// under only_combines.
bool TrailerAttach::Accepts(bool isTractor, bool isOther, bool isPickup) const {
    if (isTractor) return !only_combines;
    if (only_combines) return true;
    return isOther || (isPickup && pickup_compatibility);
}

void TrailerAttach::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Vehicle_Attach") || !doOnce) return;
    vehicle = other.transform()->root()->gameObject()->GetComponent<Vehicle>();
    Vehicle* v = vehicle.get();
    // The initial detachTime of minus infinity lets a first hitch through at once; with detachTime
    // 10, contacts up to and including 12 are ignored.
    if (!v || Time::time - detachTime <= kRehitchDelay) return;
    if (!Accepts(v->isTractor, v->isOther, v->isPickup)) return;
    Trailer* t = trailer.get();
    // One trailer per hitch: a vehicle that already tows one (or a trailer
    // already hitched elsewhere) makes no second joint.
    if (!t || t->vehicle || v->trailer) return;
    doOnce = false;
    t->Attach(v);
}

} // namespace furrow
