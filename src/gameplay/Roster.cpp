#include "gameplay/Roster.h"
#include "fieldwork/Farm.h"
#include "fieldwork/Map.h"
#include "fieldwork/Trailer.h"
#include "gameplay/BuyPosition.h"
#include "gameplay/GameplayParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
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

// Where the starting set appears: resource and start spawn point.
struct StartItem {
    const char* resource;
    int spawn;
};
constexpr StartItem kStartingSet[] = {
    {"Vehicles/tractor0", 15}, {"Vehicles/combina0", 0}, {"Vehicles/remorca0", 7},
    {"Vehicles/corn_small", 2}, {"Vehicles/wheat_small", 24}, {"Vehicles/plug0", 4},
    {"Vehicles/semanatoare0", 10},
};
// The same set, owned at the first run, in this order.
constexpr int kFirstRunOwned[] = {0, 5, 13, 7, 18, 10, 20};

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

Vehicle* Roster::Current() const {
    if (currVehicle < 0 || static_cast<size_t>(currVehicle) >= vehicles.size()) return nullptr;
    return vehicles[static_cast<size_t>(currVehicle)].get();
}

std::string Roster::GetVehicleByID(int id) { return std::string(RosterTable::Name(id)); }

void Roster::OwnStartingSet() {
    for (int id : kFirstRunOwned) Level::SetOwnedVehicle(id, 1);
}

Transform* Roster::StartSpawnPoint(const Map* m, int index) {
    if (!m || index < 0 || static_cast<size_t>(index) >= m->spawnpoints_start.size()) return nullptr;
    return m->spawnpoints_start[static_cast<size_t>(index)].get();
}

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
        if (Vehicle* v = go->GetComponent<Vehicle>()) {
            vehicles.emplace_back(v);
            SetUp(*v, owner_);
        } else if (Trailer* t = go->GetComponent<Trailer>()) {
            machineries.emplace_back(t);
            GameplayParts::SetKinematic(*t, true);
        } else {
            Log::Warn("gameplay: '{}' is neither a vehicle nor an implement", item.resource);
        }
    }
}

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

Transform* Roster::RescuePointFor(const Map* m, Component& c, int id) {
    if (!m || m->rescue_points.empty()) return nullptr;
    int index = RosterTable::RescuePoint(id, c.GetComponent<Vehicle>() != nullptr);
    if (static_cast<size_t>(index) >= m->rescue_points.size()) index = 0;
    return m->rescue_points[static_cast<size_t>(index)].get();
}

void Roster::SpawnSavedItems(const Map* map) {
    for (int id = 0; id < kSavedIdScan; ++id) {
        if (Level::GetOwnedVehicle(id) != 1) continue;
        std::string name = GetVehicleByID(id);
        if (name.empty()) {
            Log::Warn("gameplay: owned id {} names no vehicle; skipped", id);
            continue;
        }
        std::string why;
        GameObject* go = InstantiateResource("Vehicles/" + name, Vector3{}, Quaternion{}, &why);
        if (!go) {
            Log::Warn("gameplay: owned vehicle 'Vehicles/{}' is left out", name);
            if (failure_.empty()) failure_ = why;
            continue;
        }
        if (Vehicle* v = go->GetComponent<Vehicle>()) {
            vehicles.emplace_back(v);
            PlaceFromSave(map, *v, v->veh_id);
            SetUp(*v, owner_);
            GameplayParts::SetKinematic(*v, false);
            float fuel = static_cast<float>(Level::GetVehicleFuel(v->veh_id));
            v->current_fuel_left = Mathf::Clamp(fuel, 0.0f, v->fuel_tank_capacity);
            if (v->isCombine()) {
                float tank = static_cast<float>(Level::GetProgressCombine(v->veh_id));
                v->combine_harvest_progress = Mathf::Clamp(tank, 0.0f, v->combine_capacity);
            }
        } else if (Trailer* t = go->GetComponent<Trailer>()) {
            machineries.emplace_back(t);
            GameplayParts::SetKinematic(*t, true);
            PlaceFromSave(map, *t, t->trailer_id);
            if (Trailer::IsGrainTrailer(t->trailer_id)) {
                float load = static_cast<float>(Level::GetProgressTrailer(t->trailer_id));
                t->percent_loaded = Mathf::Clamp(load, 0.0f, t->trailer_load_capacity);
            }
        } else {
            Log::Warn("gameplay: 'Vehicles/{}' is neither a vehicle nor an implement", name);
        }
    }
}

bool Roster::CanPlay() const {
    if (!vehicles.empty()) return true;
    Engine::Get().FailContent("gameplay: no vehicle of the roster loaded" +
                              (failure_.empty() ? std::string() : "; the first failure: " + failure_));
    return false;
}

void Roster::DriveSavedVehicle() {
    currVehicle = Level::GetLastDrivingVehicle();
    if (currVehicle < 0 || static_cast<size_t>(currVehicle) >= vehicles.size()) {
        if (!vehicles.empty())
            Log::Warn("gameplay: saved driven vehicle {} is not in the roster of {}; driving the first", currVehicle,
                      vehicles.size());
        currVehicle = 0;
    }
    enableDisableWheels(currVehicle);
}

Transform* Roster::SearchFreeSpawnPoint(const Map* m) {
    if (!m) return nullptr;
    for (const Ref<Transform>& p : m->spawnpoints_new_purchased) {
        if (!p) continue;
        BuyPosition* b = p->GetComponent<BuyPosition>();
        if (b && !b->isBusy) return p.get();
    }
    return nullptr;
}

Vehicle* Roster::SpawnBought(int v_id, const Map* m) {
    Transform* p = SearchFreeSpawnPoint(m);
    Vector3 pos;
    Quaternion rot;
    if (p) {
        pos = p->position();
        rot = p->rotation();
    } else if (m && !m->spawnpoints_new_purchased.empty() && m->spawnpoints_new_purchased[0]) {
        // Every purchase spot is taken: the new machine stands above the first.
        Transform* first = m->spawnpoints_new_purchased[0].get();
        pos = first->position() + Vector3{0, 4, 0};
        rot = first->rotation();
        Log::Warn("gameplay: every purchase spot is taken; vehicle {} placed above the first", v_id);
    }
    std::string name = GetVehicleByID(v_id);
    const Prefab* prefab = name.empty() ? nullptr : Resources::Load("Vehicles/" + name);
    if (!prefab) {
        Log::Warn("gameplay: bought vehicle {} has no resource", v_id);
        return nullptr;
    }
    GameObject* go = Instantiate(prefab, pos + Vector3{0, 1, 0}, rot);
    if (!go) return nullptr;
    if (Vehicle* v = go->GetComponent<Vehicle>()) {
        vehicles.emplace_back(v);
        v->main = &owner_;
        if (VehicleController* a = v->vehicleController.get()) {
            a->handbrakeValue = 0;
            a->GearForward();
        }
        currVehicle = static_cast<int>(vehicles.size()) - 1;
        enableDisableWheels(currVehicle);
        return v;
    }
    if (Trailer* t = go->GetComponent<Trailer>()) {
        machineries.emplace_back(t);
        go->transform()->SetPosition(pos);
        GameplayParts::SetKinematic(*t, true);
    }
    return nullptr;
}

void Roster::enableDisableWheels(int machine_id) {
    if (machine_id < 0 || static_cast<size_t>(machine_id) >= vehicles.size()) return;
    Vehicle* a = vehicles[static_cast<size_t>(machine_id)].get();
    if (!a) return;
    for (const Ref<Vehicle>& ref : vehicles) {
        Vehicle* v = ref.get();
        if (!v) continue;
        if (v->veh_id == a->veh_id) {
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

Vehicle* Roster::SwitchToNext() {
    if (vehicles.empty()) return nullptr;
    if (Vehicle* old = Current()) old->SwitchMirrors(false);
    currVehicle = (currVehicle + 1) % static_cast<int>(vehicles.size());
    Vehicle* v = Current();
    if (!v) return nullptr;
    if (VehicleController* a = v->vehicleController.get()) a->handbrakeValue = 0;
    v->Headlights(0);
    enableDisableWheels(currVehicle);
    return v;
}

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
    }
    Level::SetLastDrivingVehicle(currVehicle);
}

Transform* Roster::TutorialDestination(TutorialTarget target, const Map* map) const {
    auto lastMachine = [this](int id) {
        Transform* found = nullptr;
        for (const Ref<Trailer>& t : machineries)
            if (t && t->trailer_id == id) found = t->transform();
        return found;
    };
    switch (target) {
    case TutorialTarget::None: return nullptr;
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
