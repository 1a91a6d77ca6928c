/*
 * Chooses the vehicle a probe reads through one shared variable, `subject`. The alias registered
 * below supplies Choose to set it and a lambda to put it back to -1. Get, Controller and Index
 * follow its current value, so the same probe code serves the driven vehicle and a listed one.
 */
#include "gameplay/ProbedVehicle.h"
#include "gameplay/MainGameplay.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScenarioProbes.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"

namespace furrow {

namespace {

// -1: the driven vehicle; otherwise the index a vehicle[I].* probe chose.
int subject = -1;

MainGameplay* Main() { return MainGameplay::Find(); }

// A missing controller, an index outside the list or an empty slot returns false and leaves
// `subject` unchanged.
bool Choose(int index) {
    MainGameplay* m = Main();
    if (!m || index < 0 || static_cast<size_t>(index) >= m->vehicles.size() || !m->vehicles[static_cast<size_t>(index)])
        return false;
    subject = index;
    return true;
}

} // namespace

// vehicle[I].NAME: current.NAME of the vehicle at index I of the roster list.
static bool furrow_vehicle_alias = ScenarioProbes::RegisterIndexedAlias("vehicle[].", "current.", Choose, [] { subject = -1; });

Vehicle* ProbedVehicle::Get() {
    MainGameplay* m = Main();
    if (!m) return nullptr;
    if (subject < 0) return m->CurrentVehicle();
    // The size is checked again here, so an index past the end of the list gives null.
    return static_cast<size_t>(subject) < m->vehicles.size() ? m->vehicles[static_cast<size_t>(subject)].get() : nullptr;
}

VehicleController* ProbedVehicle::Controller() {
    Vehicle* v = Get();
    return v ? v->vehicleController.get() : nullptr;
}

std::optional<int> ProbedVehicle::Index() {
    MainGameplay* m = Main();
    if (!m) return std::nullopt;
    return subject < 0 ? m->currVehicle : subject;
}

} // namespace furrow
