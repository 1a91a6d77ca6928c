/*
 * Builds the two machine lists from the fixed starting set, from the saved keys or from a
 * purchase, and keeps what depends on the driven index in step with them. The spawning methods
 * append to the lists and note the first load failure, so CanPlay and then DriveSavedVehicle
 * belong after them. Purchases, rescues and machines without a saved place share one path: a list
 * of candidate places is built, and PutClear tries them in order against the other bodies. Save
 * writes under each machine's id the values that SpawnSavedItems reads back in a later game.
 */
#include "gameplay/Roster.h"
#include "fieldwork/Farm.h"
#include "fieldwork/Map.h"
#include "fieldwork/Trailer.h"
#include "gameplay/BuyPosition.h"
#include "gameplay/GameplayParts.h"
#include "gameplay/Placement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyStore.h"
#include "save/Level.h"
#include "session/RosterTable.h"
#include "session/Session.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"
#include <cmath>

namespace furrow {

namespace {

// The saved set is looked for over ids 0 to 39.
constexpr int kSavedIdScan = 40;
// Where a rescue of the driven vehicle brings it, whatever vehicle it is.
constexpr int kDrivenRescuePoint = 15;

// Where the starting set appears: resource and start spawn point.
struct StartItem {
    // Path handed to InstantiateResource as it stands.
    const char* resource;
    // Index into the map's spawnpoints_start; an index the map does not have puts the item at the
    // origin.
    int spawn;
};
// Items are appended to the lists in this order. TutorialDestination picks some machines by their
// position in the list, so reordering the entries changes what it points at.
constexpr StartItem kStartingSet[] = {
    {"Vehicles/tractor0", 15}, {"Vehicles/combina0", 0}, {"Vehicles/remorca0", 7},
    {"Vehicles/corn_small", 2}, {"Vehicles/wheat_small", 24}, {"Vehicles/plug0", 4},
    {"Vehicles/semanatoare0", 10},
};

// One NaN or infinite component is enough to reject the whole vector.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A vehicle joins the game: it answers to the controller, idles in forward gear.
void SetUp(Vehicle& v, Session& owner) {
    v.main = &owner;
    if (VehicleController* a = v.vehicleController.get()) {
        a->gas = 0;
        a->GearForward();
    }
}

} // namespace

// Null also when the index is in range but the Ref stored there is empty, so callers test the
// result even on a filled roster.
Vehicle* Roster::Current() const {
    if (currVehicle < 0 || static_cast<size_t>(currVehicle) >= vehicles.size()) return nullptr;
    return vehicles[static_cast<size_t>(currVehicle)].get();
}

std::string Roster::GetVehicleByID(int id) { return std::string(RosterTable::Name(id)); }

// Writes the value 1, the same value SpawnSavedItems tests for, so a later load finds these ids
// again.
void Roster::OwnStartingSet() {
    for (int id : RosterTable::StartingSet()) Level::SetOwnedVehicle(id, 1);
}

Transform* Roster::StartSpawnPoint(const Map* m, int index) {
    if (!m || index < 0 || static_cast<size_t>(index) >= m->spawnpoints_start.size()) return nullptr;
    return m->spawnpoints_start[static_cast<size_t>(index)].get();
}

// An item that fails to load is skipped and the rest still appear. Only the first reason is kept
// in failure_, for CanPlay to report.
void Roster::SpawnStartingVehicles(const Map* map) {
    std::string why;
    for (const StartItem& item : kStartingSet) {
        Transform* at = StartSpawnPoint(map, item.spawn);
        if (!at) Log::Warn("gameplay: no start spawn point {}; '{}' placed at the origin", item.spawn, item.resource);
        Vector3 pos = at ? at->position() : Vector3{};
        Quaternion rot = at ? at->rotation() : Quaternion{};
        GameObject* go = InstantiateResource(item.resource, pos, rot, &why);
        if (!go) {
            Log::Warn("gameplay: starting vehicle '{}' is left out", item.resource);
            if (failure_.empty()) failure_ = why;
            continue;
        }
        // Vehicle is asked for first, so an object carrying both components would count as a
        // vehicle and never enter machineries.
        if (Vehicle* v = go->GetComponent<Vehicle>()) {
            vehicles.emplace_back(v);
            SetUp(*v, owner_);
        } else if (Trailer* t = go->GetComponent<Trailer>()) {
            machineries.emplace_back(t);
            // Kinematic bodies are not moved by forces or gravity, so a parked implement stays
            // exactly where it was put.
            GameplayParts::SetKinematic(*t, true);
        } else {
            Log::Warn("gameplay: '{}' is neither a vehicle nor an implement", item.resource);
        }
    }
}

// Position and rotation are accepted or replaced as a pair: a finite position with a NaN angle
// still sends the machine to its rescue point. Without a usable rescue point it ends at the origin
// with no rotation. Angles are Euler angles, as Save writes them.
void Roster::PlaceFromSave(const Map* map, Component& c, int id) {
    Vector3 pos = Level::GetVehiclePos(id);
    Vector3 rot = Level::GetVehicleRot(id);
    if (!Finite(pos) || !Finite(rot)) {
        Transform* at = RescuePointFor(map, c, id);
        Log::Warn("gameplay: saved place of vehicle {} is not a number; put at its rescue point", id);
        pos = at ? at->position() : Vector3{};
        rot = at ? at->eulerAngles() : Vector3{};
    }
    c.transform()->SetPositionAndRotation(pos, Quaternion::Euler(rot));
}

// The table is asked with the id and whether the object is a vehicle. An index the map does not
// have falls back to point 0; a negative one does too, because the cast to size_t makes it very
// large. The result can still be null if that slot is empty.
Transform* Roster::RescuePointFor(const Map* m, Component& c, int id) {
    if (!m || m->rescue_points.empty()) return nullptr;
    int index = RosterTable::RescuePoint(id, c.GetComponent<Vehicle>() != nullptr);
    if (static_cast<size_t>(index) >= m->rescue_points.size()) index = 0;
    return m->rescue_points[static_cast<size_t>(index)].get();
}

// Ids are visited in ascending order, which fixes the order of both lists after a load. Machines
// without a saved place are only collected in the loop and put down after it, so that the
// clearance test sees every machine that does have one.
void Roster::SpawnSavedItems(const Map* map) {
    std::vector<Component*> unplaced;
    for (int id = 0; id < kSavedIdScan; ++id) {
        if (Level::GetOwnedVehicle(id) != 1) continue;
        std::string name = GetVehicleByID(id);
        if (name.empty()) {
            Log::Warn("gameplay: owned id {} names no vehicle; skipped", id);
            continue;
        }
        std::string why;
        // Made at the origin first; the saved place, or a purchase spot for an unplaced one, is
        // applied further down.
        GameObject* go = InstantiateResource("Vehicles/" + name, Vector3{}, Quaternion{}, &why);
        if (!go) {
            Log::Warn("gameplay: owned vehicle 'Vehicles/{}' is left out", name);
            if (failure_.empty()) failure_ = why;
            continue;
        }
        // Owned but never saved in the world: it comes as a bought one would.
        const bool fresh = !Level::HasVehiclePlace(id);
        if (Vehicle* v = go->GetComponent<Vehicle>()) {
            vehicles.emplace_back(v);
            if (fresh) unplaced.push_back(v);
            else PlaceFromSave(map, *v, v->veh_id);
            SetUp(*v, owner_);
            GameplayParts::SetKinematic(*v, false);
            // Fuel and tank as saved; one that never had them saved keeps
            // what it was made with (a full tank of fuel).
            const auto saved = [&](const SavedKey<int>& k) { return !fresh || KeyStore::HasKey(Level::Key(k.key, id)); };
            // The clamp guards against a saved amount that no longer fits the tank: 120 saved for
            // a capacity of 100 loads as 100, and a negative amount loads as 0.
            if (saved(keys::vehiclefuel)) {
                float fuel = static_cast<float>(Level::GetVehicleFuel(v->veh_id));
                v->current_fuel_left = Mathf::Clamp(fuel, 0.0f, v->fuel_tank_capacity);
            }
            if (v->isCombine() && saved(keys::combineprogress)) {
                float tank = static_cast<float>(Level::GetProgressCombine(v->veh_id));
                v->combine_harvest_progress = Mathf::Clamp(tank, 0.0f, v->combine_capacity);
            }
        } else if (Trailer* t = go->GetComponent<Trailer>()) {
            machineries.emplace_back(t);
            GameplayParts::SetKinematic(*t, true);
            if (fresh) unplaced.push_back(t);
            else PlaceFromSave(map, *t, t->trailer_id);
            // The id, not the component, decides whether a load level is kept; Save applies the
            // same test before writing it.
            if (Trailer::IsGrainTrailer(t->trailer_id)) {
                float load = static_cast<float>(Level::GetProgressTrailer(t->trailer_id));
                t->percent_loaded = Mathf::Clamp(load, 0.0f, t->trailer_load_capacity);
            }
            t->LoadCargo(Level::GetTrailerCargo(t->trailer_id));
        } else {
            Log::Warn("gameplay: 'Vehicles/{}' is neither a vehicle nor an implement", name);
        }
    }
    // Has to follow the loop: only now are the lists complete and the saved machines at their
    // places, so a clear spot found here is clear of them too.
    PutDownUnplaced(map, unplaced);
}

// Only vehicles count, so a roster of implements alone also stops the game. The call is not a
// plain query: on false it has already reported the failure to the engine.
bool Roster::CanPlay() const {
    if (!vehicles.empty()) return true;
    Engine::Get().FailContent("gameplay: no vehicle of the roster loaded" +
                              (failure_.empty() ? std::string() : "; the first failure: " + failure_));
    return false;
}

// Example: the save holds index 1 and id 7 from a list of ids 0 and 7. After id 3 is bought and
// the game reloaded, the list is 0, 3, 7. Index 1 would now drive id 3, while the search for id 7
// gives index 2.
void Roster::DriveSavedVehicle() {
    // The saved id first: the list is rebuilt in id order, so after a
    // purchase the saved index names another vehicle.
    currVehicle = Level::GetLastDrivingVehicle();
    const int id = Level::GetLastDrivingVehicleId();
    // A negative saved id skips the search altogether, and the saved index stands.
    for (size_t i = 0; id >= 0 && i < vehicles.size(); ++i)
        if (vehicles[i] && vehicles[i]->veh_id == id) {
            currVehicle = static_cast<int>(i);
            break;
        }
    if (currVehicle < 0 || static_cast<size_t>(currVehicle) >= vehicles.size()) {
        if (!vehicles.empty())
            Log::Warn("gameplay: saved driven vehicle {} is not in the roster of {}; driving the first", currVehicle,
                      vehicles.size());
        // Also reached with an empty roster. Index 0 does no harm there, since Current and
        // enableDisableWheels both check the range.
        currVehicle = 0;
    }
    enableDisableWheels(currVehicle);
}

// A point without a BuyPosition is passed over as if it were busy; PurchaseSpots picks its free
// points by the same test.
Transform* Roster::SearchFreeSpawnPoint(const Map* m) {
    if (!m) return nullptr;
    for (const Ref<Transform>& p : m->spawnpoints_new_purchased) {
        if (!p) continue;
        BuyPosition* b = p->GetComponent<BuyPosition>();
        if (b && !b->isBusy) return p.get();
    }
    return nullptr;
}

// A copied position and rotation rather than a Transform, so callers can raise the height of a
// candidate without moving the map's own point.
struct Roster::Place {
    Vector3 position;
    Quaternion rotation;
};

// Each candidate is tried by really moving the bodies there, because the gap is measured from
// where they stand. The order of `places` is therefore the order of preference, and the first that
// leaves kClearance wins. With an empty list nothing moves and the result is false.
bool Roster::PutClear(Component& body, Component* towed, const std::vector<Place>& places,
                      const std::vector<Component*>& others) {
    Vehicle* v = body.GetComponent<Vehicle>();
    auto put = [&](const Place& p) {
        Placement::Put(body, p.position, p.rotation);
        if (!towed) return;
        // Read after the body has been put, so that a hitch which is part of the vehicle is found
        // at the new place. Without a hitch the towed machine goes to the same place as the body.
        Transform* hitch = v && v->vehicle_attach ? v->vehicle_attach.get() : nullptr;
        if (hitch) Placement::Put(*towed, hitch->position(), hitch->rotation());
        else Placement::Put(*towed, p.position, p.rotation);
    };
    // Both machines are measured as one group against the rest. Callers must keep them out of
    // `others`, or a machine would be measured against itself and no place would count as clear.
    std::vector<Component*> group{&body};
    if (towed) group.push_back(towed);
    for (const Place& p : places) {
        put(p);
        if (Placement::GapTo(group, others) >= Placement::kClearance) return true;
    }
    // The failed tries left the bodies at the last candidate, so they are brought back to the
    // preferred one.
    if (!places.empty()) put(places.front());
    return false;
}

// The preferred point, then the points after it (wrapping), then places
// beside the preferred one, 4 m apart on either side.
std::vector<Roster::Place> Roster::RescuePlaces(const Map* m, int preferred) {
    // With 4 points and preferred 2 the order is 2, 3, 0, 1. A preferred index outside the map's
    // range starts from 0. Empty slots are left out, and a map without rescue points gives an
    // empty list, which callers must handle.
    std::vector<Place> out;
    if (!m || m->rescue_points.empty()) return out;
    const size_t n = m->rescue_points.size();
    size_t first = preferred >= 0 && static_cast<size_t>(preferred) < n ? static_cast<size_t>(preferred) : 0;
    for (size_t k = 0; k < n; ++k)
        if (Transform* t = m->rescue_points[(first + k) % n].get()) out.push_back({t->position(), t->rotation()});
    // The side places are measured from the preferred point, so there are none when that slot is
    // empty.
    Transform* home = m->rescue_points[first].get();
    if (!home) return out;
    for (int k = 1; k <= 40; ++k) {
        // Odd k goes to the right and even k to the left, and the integer division widens the
        // distance every second step: k = 1, 2, 3, 4 give 4, -4, 8, -8, and k = 40 ends at -80.
        float side = (k % 2 ? 1.0f : -1.0f) * 4.0f * static_cast<float>((k + 1) / 2);
        out.push_back({home->position() + home->right() * side, home->rotation()});
    }
    return out;
}

// Empty Refs are skipped, so a position in this list is not an index into vehicles or machineries.
// It is a snapshot: a machine added later is not in it.
std::vector<Component*> Roster::Bodies() const {
    std::vector<Component*> out;
    for (const Ref<Vehicle>& v : vehicles)
        if (v) out.push_back(v.get());
    for (const Ref<Trailer>& t : machineries)
        if (t) out.push_back(t.get());
    return out;
}

// The result is never empty, and SpawnBought relies on that when it takes the front. Busy points
// are not offered themselves, but they still count as part of the row that is extended.
std::vector<Roster::Place> Roster::PurchaseSpots(const Map* m) {
    std::vector<Place> spots;
    std::vector<Transform*> row;
    if (m)
        for (const Ref<Transform>& p : m->spawnpoints_new_purchased)
            if (p) {
                row.push_back(p.get());
                BuyPosition* b = p->GetComponent<BuyPosition>();
                if (b && !b->isBusy) spots.push_back({p->position(), p->rotation()});
            }
    if (!row.empty()) {
        Transform* last = row.back();
        // The row continues by the distance between its last two points. With points at x = 0, 6
        // and 12 the step is 6, and the 20 extra spots run from 18 to 132. A single point has no
        // direction, so its right-hand side is used in steps of 8.
        Vector3 step = row.size() > 1 ? last->position() - row[row.size() - 2]->position() : last->right() * 8.0f;
        for (int k = 1; k <= 20; ++k)
            spots.push_back({last->position() + step * static_cast<float>(k), last->rotation()});
    } else {
        spots.push_back({Vector3{}, Quaternion{}});
    }
    return spots;
}

// The list of others is built anew for each machine, so one put down earlier in this loop is an
// obstacle for the next.
void Roster::PutDownUnplaced(const Map* map, const std::vector<Component*>& unplaced) {
    for (Component* c : unplaced) {
        std::vector<Place> spots = PurchaseSpots(map);
        // A vehicle comes down on its wheels from 1 m up.
        if (c->GetComponent<Vehicle>())
            for (Place& p : spots) p.position.y += 1.0f;
        std::vector<Component*> others = Bodies();
        // The machine is already in the roster here, so it has to be taken out of its own
        // obstacles.
        std::erase(others, c);
        if (!PutClear(*c, nullptr, spots, others))
            Log::Warn("gameplay: no clear place for '{}'; put at the first purchase spot", c->gameObject()->name());
    }
}

// Null means that nothing was added to the roster. This method does not itself mark the id as
// owned in the save.
Component* Roster::SpawnBought(int v_id, const Map* m) {
    std::string name = GetVehicleByID(v_id);
    const Prefab* prefab = name.empty() ? nullptr : Resources::Load("Vehicles/" + name);
    if (!prefab) {
        Log::Warn("gameplay: bought vehicle {} has no resource", v_id);
        return nullptr;
    }
    std::vector<Place> spots = PurchaseSpots(m);
    GameObject* go = Instantiate(prefab, spots.front().position, spots.front().rotation);
    if (!go) return nullptr;
    Vehicle* v = go->GetComponent<Vehicle>();
    // Looked up only when there is no Vehicle, so at most one of v and t is set and the branches
    // below can test v alone.
    Trailer* t = v ? nullptr : go->GetComponent<Trailer>();
    Component* made = v ? static_cast<Component*>(v) : static_cast<Component*>(t);
    if (!made) {
        Log::Warn("gameplay: 'Vehicles/{}' is neither a vehicle nor an implement", name);
        // The object is in neither list, so it is removed here rather than left standing in the
        // scene.
        furrow::Destroy(go);
        return nullptr;
    }
    // A vehicle comes down on its wheels from 1 m up; an implement stands on the spot.
    if (v)
        for (Place& p : spots) p.position.y += 1.0f;
    // Bodies() does not hold the new machine yet, because it joins its list only afterwards. If it
    // were appended first, it would have to be erased from the obstacles, as PutDownUnplaced does.
    if (!PutClear(*made, nullptr, spots, Bodies()))
        Log::Warn("gameplay: no clear place for bought vehicle {}; put at the first spot", v_id);
    if (v) {
        vehicles.emplace_back(v);
        v->main = &owner_;
        if (VehicleController* a = v->vehicleController.get()) {
            a->handbrakeValue = 0;
            a->GearForward();
        }
        // The index of the vehicle just appended. It is set before the wheels are switched, and
        // that call also parks the vehicle driven until now.
        currVehicle = static_cast<int>(vehicles.size()) - 1;
        enableDisableWheels(currVehicle);
        return v;
    }
    machineries.emplace_back(t);
    GameplayParts::SetKinematic(*t, true);
    return t;
}

// Both bodies are made kinematic for the move, so physics does not act on them while candidates
// are tried, and are released at the end on every path, even when the map offers no place. Without
// a current vehicle nothing happens.
void Roster::RescueDriven(const Map* m) {
    Vehicle* v = Current();
    if (!v) return;
    Trailer* towed = v->trailer ? Trailer::Of(v->trailer.get()) : nullptr;
    GameplayParts::SetKinematic(*v, true);
    if (towed) GameplayParts::SetKinematic(*towed, true);
    std::vector<Component*> others = Bodies();
    // The pair moves together, so neither may count as an obstacle to the other.
    std::erase_if(others, [&](Component* c) { return c == v || c == towed; });
    std::vector<Place> places = RescuePlaces(m, kDrivenRescuePoint);
    if (places.empty()) {
        Log::Warn("gameplay: the map has no rescue points; vehicle {} stays where it is", v->veh_id);
    } else if (!PutClear(*v, towed, places, others)) {
        Log::Warn("gameplay: no clear rescue point for vehicle {}; put at point {}", v->veh_id, kDrivenRescuePoint);
    }
    GameplayParts::SetKinematic(*v, false);
    if (towed) GameplayParts::SetKinematic(*towed, false);
}

// Only machines already put down are obstacles. The others are still at their old places and will
// be moved as well, so they must not block a point. Vehicles go first and so get the first choice:
// if two machines share a rescue point, the later one takes the next clear place.
void Roster::RescueAll(const Map* m) {
    std::vector<Component*> placed;
    auto rescue = [&](Component& c, int id, bool drivable) {
        GameplayParts::SetKinematic(c, true);
        std::vector<Place> places = RescuePlaces(m, RosterTable::RescuePoint(id, drivable));
        // Without rescue points the machine stays where it is, but it has already been made
        // kinematic.
        if (places.empty()) return;
        if (!PutClear(c, nullptr, places, placed))
            Log::Warn("gameplay: no clear rescue point for machine {}", id);
        placed.push_back(&c);
    };
    for (const Ref<Vehicle>& ref : vehicles) {
        Vehicle* v = ref.get();
        if (!v) continue;
        // Unhitched before the move, because the trailer is placed on its own later, in the
        // machineries loop.
        if (v->trailer) v->Detach();
        rescue(*v, v->veh_id, true);
    }
    for (const Ref<Trailer>& ref : machineries)
        if (Trailer* t = ref.get()) rescue(*t, t->trailer_id, false);
    // Every machine was held during the rescue; only the driven one is released to physics again.
    if (Vehicle* v = Current()) GameplayParts::SetKinematic(*v, false);
}

// The argument is an index into vehicles, not a roster id. The vehicles are then compared by
// veh_id, so all that share the id of the chosen one are switched on with it. An index out of
// range changes nothing.
void Roster::enableDisableWheels(int machine_id) {
    if (machine_id < 0 || static_cast<size_t>(machine_id) >= vehicles.size()) return;
    Vehicle* a = vehicles[static_cast<size_t>(machine_id)].get();
    if (!a) return;
    for (const Ref<Vehicle>& ref : vehicles) {
        Vehicle* v = ref.get();
        if (!v) continue;
        if (v->veh_id == a->veh_id) {
            // The sound is only started here: with an empty tank or a stopped engine the current
            // sound state is left alone.
            if (v->current_fuel_left > 0 && v->engine_on) v->SetEngineSounds(true);
            v->SetWheelsEnabled(true);
        } else if (v->auto_driving) {
            v->SetEngineSounds(false);
        } else {
            v->SetWheelsEnabled(false);
            v->SetEngineSounds(false);
        }
    }
}

// The index wraps: with 3 vehicles, 2 is followed by 0, and a single vehicle is followed by
// itself. If the next slot is empty the result is null, although currVehicle has already moved on.
Vehicle* Roster::SwitchToNext() {
    if (vehicles.empty()) return nullptr;
    // Must come before the index changes, while Current still names the vehicle being left.
    if (Vehicle* old = Current()) old->SwitchMirrors(false);
    currVehicle = (currVehicle + 1) % static_cast<int>(vehicles.size());
    Vehicle* v = Current();
    if (!v) return nullptr;
    if (VehicleController* a = v->vehicleController.get()) a->handbrakeValue = 0;
    v->Headlights(0);
    enableDisableWheels(currVehicle);
    return v;
}

// Values are stored by machine id, so two machines with the same id share one entry and the later
// in the list wins. Position and rotation are written together or not at all, which keeps a saved
// pair consistent.
void Roster::Save() const {
    for (const Ref<Vehicle>& ref : vehicles) {
        Vehicle* v = ref.get();
        if (!v) continue;
        Vector3 pos = v->transform()->position();
        Vector3 rot = v->transform()->eulerAngles();
        if (Finite(pos) && Finite(rot)) {
            Level::SetVehiclePos(v->veh_id, pos);
            Level::SetVehicleRot(v->veh_id, rot);
        } else {
            Log::Warn("gameplay: vehicle {} has no valid place; its last saved place is kept", v->veh_id);
        }
        // Converting NaN or infinity to int is undefined, hence the test. The fraction is dropped:
        // 57.9 is saved as 57.
        if (std::isfinite(v->current_fuel_left)) Level::SetVehicleFuel(v->veh_id, static_cast<int>(v->current_fuel_left));
        if (v->isCombine() && std::isfinite(v->combine_harvest_progress))
            Level::SetProgressCombine(v->veh_id, static_cast<int>(v->combine_harvest_progress));
    }
    for (const Ref<Trailer>& ref : machineries) {
        Trailer* t = ref.get();
        if (!t) continue;
        Vector3 pos = t->transform()->position();
        Vector3 rot = t->transform()->eulerAngles();
        if (Finite(pos) && Finite(rot)) {
            Level::SetVehiclePos(t->trailer_id, pos);
            Level::SetVehicleRot(t->trailer_id, rot);
        }
        if (Trailer::IsGrainTrailer(t->trailer_id) && std::isfinite(t->percent_loaded))
            Level::SetProgressTrailer(t->trailer_id, static_cast<int>(t->percent_loaded));
        if (Trailer::SellsWood(t->trailer_id)) Level::SetTrailerCargo(t->trailer_id, t->Cargo());
    }
    // The index is written in any case, the id only when there is a current vehicle; otherwise the
    // id saved earlier remains. DriveSavedVehicle tries the id first and falls back to the index.
    Level::SetLastDrivingVehicle(currVehicle);
    if (Vehicle* v = Current()) Level::SetLastDrivingVehicleId(v->veh_id);
}

// Some targets are fixed positions in a list and others are ids, so the result depends on the
// order in which machines were made. Each lookup checks size and Ref first and gives null for a
// machine the player does not have.
Transform* Roster::TutorialDestination(TutorialTarget target, const Map* map) const {
    // The loop runs on after a match on purpose: with several machines of the same id, the one
    // made last is returned.
    auto lastMachine = [this](int id) {
        Transform* found = nullptr;
        for (const Ref<Trailer>& t : machineries)
            if (t && t->trailer_id == id) found = t->transform();
        return found;
    };
    switch (target) {
    case TutorialTarget::None: return nullptr;
    case TutorialTarget::MachineAt3:
        return machineries.size() > 3 && machineries[3] ? machineries[3]->transform() : nullptr;
    case TutorialTarget::Field0:
    case TutorialTarget::Field1: {
        Farm* f = map ? map->GetFarm(target == TutorialTarget::Field0 ? 0 : 1) : nullptr;
        return f ? f->transform() : nullptr;
    }
    case TutorialTarget::MachineAt4:
        return machineries.size() > 4 && machineries[4] ? machineries[4]->transform() : nullptr;
    case TutorialTarget::LastMachine20: return lastMachine(20);
    case TutorialTarget::LastMachine13: return lastMachine(13);
    case TutorialTarget::SecondVehicle:
        return vehicles.size() > 1 && vehicles[1] ? vehicles[1]->transform() : nullptr;
    case TutorialTarget::FirstSellPoint:
        return map && !map->sellpoints.empty() ? map->sellpoints[0].get() : nullptr;
    }
    return nullptr;
}

} // namespace furrow
