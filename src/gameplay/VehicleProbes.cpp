// What a scenario reads of the driven vehicle (work, tank, implement, field,
// gearbox, handbrake, lights, indicators, automatic driving) and of the
// service points' markers, and the tilt of the device it can set.
#include "fieldwork/Farm.h"
#include "fieldwork/Trailer.h"
#include "gameplay/ProbedVehicle.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScenarioCommands.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/input/Input.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include "vehicles/Point.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"
#include <charconv>
#include <cmath>
#include <optional>

namespace furrow {

namespace {

Vehicle* Driven() { return ProbedVehicle::Get(); }

Drivetrain* DrivenGearbox() {
    Vehicle* v = Driven();
    VehicleController* c = v ? v->vehicleController.get() : nullptr;
    return c ? c->drivetrain() : nullptr;
}

// A probe of the driven vehicle: no value without one.
template <typename F> std::optional<ProbeValue> OfDriven(F f) {
    Vehicle* v = Driven();
    if (!v) return std::nullopt;
    return ProbeValue{static_cast<double>(f(*v))};
}

} // namespace

FURROW_PROBE("current.working", [] { return OfDriven([](Vehicle& v) { return v.working ? 1 : 0; }); })
FURROW_PROBE("current.tank", [] { return OfDriven([](Vehicle& v) { return v.combine_harvest_progress; }); })
FURROW_PROBE("current.trailer_id", [] {
    return OfDriven([](Vehicle& v) { return v.trailer ? v.trailer->trailer_id : -1; });
})
FURROW_PROBE("current.farm", [] {
    return OfDriven([](Vehicle& v) { return v.current_farm ? v.current_farm->farm_id : -1; });
})
FURROW_PROBE("current.handbrake", [] { return OfDriven([](Vehicle& v) { return v.handbrake ? 1 : 0; }); })
FURROW_PROBE("current.headlights", [] { return OfDriven([](Vehicle& v) { return v.headlight_phase; }); })
FURROW_PROBE("current.blinkers", [] {
    return OfDriven([](Vehicle& v) { return v.leftBlinkers ? -1 : (v.rightBlinkers ? 1 : 0); });
})
FURROW_PROBE("current.auto_driving", [] { return OfDriven([](Vehicle& v) { return v.auto_driving ? 1 : 0; }); })
FURROW_PROBE("current.gear", []() -> std::optional<ProbeValue> {
    Drivetrain* d = DrivenGearbox();
    if (!d) return std::nullopt;
    return ProbeValue{static_cast<double>(d->gear())};
})
FURROW_PROBE("current.rpm", []() -> std::optional<ProbeValue> {
    Drivetrain* d = DrivenGearbox();
    if (!d) return std::nullopt;
    return ProbeValue{static_cast<double>(d->rpm())};
})

// marker.NAME: 1 while the marker of the service point named NAME shows
// (a vehicle in the point hides it; it returns 3 s after the vehicle left).
FURROW_PROBE_PREFIX("marker.", [](std::string_view name) -> std::optional<ProbeValue> {
    for (GameObject* go : Engine::Get().objects())
        if (go->name() == name)
            if (Point* p = go->GetComponent<Point>(); p && p->to_hide)
                return ProbeValue{p->to_hide->activeSelf() ? 1.0 : 0.0};
    return std::nullopt;
})

// tilt X: the device's acceleration along its x axis (in g), as a tilted
// phone gives it; the other axes stay.
FURROW_SCENARIO_COMMAND("tilt", [](const ScenarioArgs& a, ScenarioContext&) {
    if (a.size() != 1) return CommandResult::Bad("expected: tilt X");
    float x = 0;
    const std::string& s = a[0];
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), x);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(x))
        return CommandResult::Bad("tilt: not a finite number: " + s);
    Vector3 acc = Input::acceleration();
    acc.x = x;
    Input::SetAcceleration(acc);
    return CommandResult::Success();
})

} // namespace furrow
