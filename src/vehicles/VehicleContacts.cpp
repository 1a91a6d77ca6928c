/*
 * Turns the physics callbacks that Vehicle forwards into vehicle state and game events. Trigger
 * enters and exits first pass through an overlap count, so that a vehicle made of several
 * colliders reacts once per trigger; the collider's tag then picks the reaction. Collisions bypass
 * that count and are sorted by the layer of the body touched, with a time interval holding back
 * repeated crashes. State is written to the vehicle before the matching event is raised, so
 * listeners find it up to date.
 */
#include "vehicles/VehicleContacts.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "save/Level.h"
#include "session/Achievements.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include "session/RosterTable.h"
#include "session/Session.h"
#include "session/Tutorial.h"
#include "vehicles/Implement.h"
#include "vehicles/Point.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleParts.h"
#include "vehicles/WorkField.h"

namespace furrow {

namespace {

bool HasTag(const Collider& c, std::string_view tag) { return c.CompareTag(tag); }

// A vehicle touched a pedestrian; the traffic's walkers hear it.
void HitPedestrian(Vehicle& v, GameObject& touched, bool atCrossing) {
    // Without a rigidbody the hit is reported with zero velocity. A zero result from Raise is
    // taken to mean that nobody handled the hit, which is only logged.
    Rigidbody* rb = v.rigidbody.get();
    if (Events<PedestrianHit>::Raise({&v, &touched, atCrossing, rb ? rb->velocity() : Vector3{}}) == 0)
        Log::Info("vehicle: pedestrians are not yet available; the hit on '{}' is not felt", touched.name());
}


} // namespace

// With three colliders entering one trigger the count runs 1, 2, 3 and only the first call returns
// true; on the way out it runs 2, 1, 0 and only the last does.
bool VehicleContacts::CountOverlap(Collider& other, int delta) {
    // Several colliders of this vehicle can overlap one world trigger: it
    // counts as entered with the first and as left with the last.
    int free = -1;
    for (int i = 0; i < kOverlapSlots; ++i) {
        Overlap& o = overlaps_[static_cast<size_t>(i)];
        const Collider* c = o.collider.get();
        if (o.count > 0 && c == &other) {
            o.count += delta;
            if (o.count <= 0) {
                o = Overlap{};
                return true;
            }
            return false;
        }
        // A slot whose collider no longer exists is free too, whatever its count, so triggers that
        // vanish without an exit don't use up the table. The scan goes on after a free slot is
        // found, because this collider may be counted in a later one.
        if ((o.count == 0 || !c) && free < 0) free = i;
    }
    if (delta < 0) return true;  // not counted (table was full): pass the exit on
    if (free >= 0) overlaps_[static_cast<size_t>(free)] = Overlap{Ref<Collider>(&other), 1};
    return true;
}

void VehicleContacts::TriggerEnter(Collider& other) {
    if (!CountOverlap(other, 1)) return;
    Implement* t = v_.trailer.get();
    if (HasTag(other, "farm")) {
        // A working vehicle's field is its machine's: its body brushing a
        // neighbouring field's trigger switches nothing and offers nothing.
        if (v_.working && t) return;
        WorkField* f = other.GetComponent<WorkField>();
        if (!f) f = other.GetComponentInParent<WorkField>();
        // Nor a combine's while its header stands on a field: its unloading
        // point, out past the header, brushes the next field on a headland.
        if (t && t->isHeader && t->OnAField() && f != v_.current_farm.get()) return;
        // No exit branch clears this, so the vehicle keeps its last field until it enters another.
        v_.current_farm = f;
        if (f && Level::GetOwnedFarm(f->farm_id) != 1) Events<FieldOffered>::Raise({&v_, f->farm_id, f->farm_price});
        Tutorial::Advance(v_.main.get(), TutorialEvent::FieldEntered);
        return;
    }
    const bool wood = HasTag(other, "point_wood");
    const bool hay = HasTag(other, "point_hay");
    const bool gas = HasTag(other, "point_gas");
    const bool animals = HasTag(other, "point_animals");
    if (wood || hay || gas || animals) {
        Point* p = other.GetComponent<Point>();
        if (!p) p = other.GetComponentInParent<Point>();
        // The point stays hidden while the vehicle is in it; TriggerExit uses this reference to
        // show it again.
        v_.current_point = p;
        if (p) p->Hide();
    }
    if (wood) {
        if (t && (RosterTable::CarriesGrain(t->trailer_id) || (t->trailer_id == 24 && t->percent_loaded == 0))) {
            VehicleParts::SetActive(t->Logs, true);
            t->wood_loaded = true;
            Events<PointEntered>::Raise({&v_, WorldPoint::Wood, true});
            if (v_.isTruck()) Achievements::Earn(Achievement::WoodByTruck);
        }
    } else if (hay) {
        // The farm's grain trailers take hay; the truck's only while it is empty.
        const RosterEntry* e = t ? RosterTable::Find(t->trailer_id) : nullptr;
        if (e && (e->kind == MachineKind::GrainTrailer || (e->kind == MachineKind::TruckTrailer && t->percent_loaded == 0))) {
            VehicleParts::SetActive(t->Hays, true);
            // Hay sets the same flag as wood, so only the active object, Hays or Logs, tells the
            // two loads apart.
            t->wood_loaded = true;
            Events<PointEntered>::Raise({&v_, WorldPoint::Hay, true});
        }
    } else if (gas) {
        Events<PointEntered>::Raise({&v_, WorldPoint::Gas, false});
    } else if (animals) {
        Events<PointEntered>::Raise({&v_, WorldPoint::Animals, false});
    } else if (HasTag(other, "Water")) {
        v_.inWater = true;
        Events<PointEntered>::Raise({&v_, WorldPoint::Water, false});
    }
}

// Only the last collider to leave gets past the count, so water or a point is not left while part
// of the vehicle is still inside.
void VehicleContacts::TriggerExit(Collider& other) {
    if (!CountOverlap(other, -1)) return;
    if (HasTag(other, "Water")) {
        v_.inWater = false;
        Events<PointLeft>::Raise({&v_, WorldPoint::Water});
        return;
    }
    if (HasTag(other, "point_gas") || HasTag(other, "point_animals") || HasTag(other, "point_hay") ||
        HasTag(other, "point_wood") || HasTag(other, "point_sell")) {
        if (Point* p = v_.current_point.get()) p->Unhide();
        v_.current_point.reset();
    }
}

void VehicleContacts::CollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    const int layer = other->layer();
    if (layer == Vehicle::kLayerIgnored) return;
    // There is no return after a pedestrian hit: the touch goes on to the crash code below and can
    // count as a crash as well.
    if (layer == Vehicle::kLayerPedestrian) {
        if (other->CompareTag("TrafficHuman")) HitPedestrian(v_, *other, false);
        else if (other->CompareTag("HumanTrecere")) HitPedestrian(v_, *other, true);
    }
    if (layer == Vehicle::kLayerNoCrash) return;
    for (int i = 0; i < collision.contactCount; ++i) {
        // The first contact that counts stamps the time, so the other contacts of the same
        // collision see a difference of 0 and are skipped. After a crash at 10 s, a touch at 11.5
        // s is ignored and does not extend the interval, while one at 12.5 s counts.
        if (Time::time - v_.last_update_crash <= Vehicle::kCrashInterval) continue;
        v_.last_update_crash = Time::time;
        Events<VehicleCrashed>::Raise({&v_, collision.relativeVelocity.magnitude()});
        v_.CruiseControl(false);
    }
}

} // namespace furrow
