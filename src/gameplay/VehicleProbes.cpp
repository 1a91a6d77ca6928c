// What a scenario reads of the driven vehicle (work, tank, implement, field,
// gearbox, handbrake, lights, indicators, automatic driving) and of the
// service points' markers, and the tilt of the device it can set.
#include "fieldwork/Farm.h"
#include "fieldwork/Trailer.h"
#include "gameplay/ProbedVehicle.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScenarioCommands.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/input/Input.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include "platform/render/scene/ParticleSystem.h"
#include "vehicles/AutoDrive.h"
#include "vehicles/CabSteeringWheel.h"
#include "vehicles/MachineAnimations.h"
#include "platform/render/scene/Camera.h"
#include "vehicles/Point.h"
#include "vehicles/ShowerEffect.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleCameras.h"
#include "vehicles/VehicleController.h"
#include <cfloat>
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

// current.driver_seated: 1 while the seated driver figure shows in the cab
// (it goes while the player walks); current.wipers: 1 while the wipers
// sweep; current.spout_x: how far the combine's grain spout stands out to
// the side, in metres along the combine's right axis (negative: left), the
// unloading auger folded or swung out.
FURROW_PROBE("current.driver_seated", []() -> std::optional<ProbeValue> {
    Vehicle* v = Driven();
    GameObject* figure = v ? MachineAnimations::FigureOf(v->driver_anim) : nullptr;
    if (!figure) return std::nullopt;
    return ProbeValue{figure->activeInHierarchy() ? 1.0 : 0.0};
})
FURROW_PROBE("current.wipers", []() -> std::optional<ProbeValue> {
    Vehicle* v = Driven();
    if (!v || !v->wipers_anim) return std::nullopt;
    return ProbeValue{v->wipers_anim->currentState() == "Move" ? 1.0 : 0.0};
})
FURROW_PROBE("current.spout_x", []() -> std::optional<ProbeValue> {
    Vehicle* v = Driven();
    if (!v || !v->unload_particles) return std::nullopt;
    return ProbeValue{static_cast<double>(
        v->transform()->InverseTransformPoint(v->unload_particles->transform()->position()).x)};
})

// current.drive_lowest_up, current.drive_top_speed: since the vehicle last
// began to drive itself, the lowest its body or its implement leaned (the
// world-up part of the up axis: 1 upright, 0 on its side) and its fastest
// speed in metres per second.
FURROW_PROBE("current.drive_lowest_up", []() -> std::optional<ProbeValue> {
    Vehicle* v = Driven();
    if (!v || !v->auto_drive_script) return std::nullopt;
    return ProbeValue{static_cast<double>(v->auto_drive_script->lowestUp())};
})
FURROW_PROBE("current.drive_top_speed", []() -> std::optional<ProbeValue> {
    Vehicle* v = Driven();
    if (!v || !v->auto_drive_script) return std::nullopt;
    return ProbeValue{static_cast<double>(v->auto_drive_script->topSpeed())};
})

// effects.streaks: 1 while water runs down the main camera's picture (the
// driven vehicle in water, or just out of it).
FURROW_PROBE("effects.streaks", []() -> std::optional<ProbeValue> {
    Camera* cam = Camera::main();
    ShowerEffect* fx = cam ? cam->GetComponent<ShowerEffect>() : nullptr;
    if (!fx) return std::nullopt;
    return ProbeValue{fx->PassWeight() > 0 ? 1.0 : 0.0};
})

// current.pouring: 1 while grain pours from the combine's spout.
FURROW_PROBE("current.pouring", []() -> std::optional<ProbeValue> {
    Vehicle* v = Driven();
    if (!v || !v->unload_particles) return std::nullopt;
    return ProbeValue{v->unload_particles->isPlaying() ? 1.0 : 0.0};
})

// current.cab_wheel: the angle (degrees, right positive) the steering wheel
// in the driven vehicle's cab was last turned to; it turns while the cab
// view shows it.
FURROW_PROBE("current.cab_wheel", []() -> std::optional<ProbeValue> {
    Vehicle* v = Driven();
    const CabSteeringWheel* w = v ? v->gameObject()->GetComponentInChildren<CabSteeringWheel>(true) : nullptr;
    if (!w) return std::nullopt;
    return ProbeValue{static_cast<double>(w->angle())};
})

// current.cab: 1 while the vehicle's cab interior is shown (and its body
// put out of the main camera's sight).
FURROW_PROBE("current.cab", []() -> std::optional<ProbeValue> {
    Vehicle* v = Driven();
    const VehicleCameras* vc = v ? v->GetComponent<VehicleCameras>() : nullptr;
    const GameObject* inside = vc ? vc->interiorMesh.get() : nullptr;
    if (!inside) return std::nullopt;
    return ProbeValue{inside->activeSelf() ? 1.0 : 0.0};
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
// The words of a tilt line: one number of g that fits a float.
static std::string TiltWords(const ScenarioArgs& a, float* x = nullptr) {
    if (a.size() != 1) return "expected: tilt X";
    double g = 0;
    if (!ScenarioNumber::Parse(a[0], g) || std::fabs(g) > FLT_MAX) return "tilt: not a finite number: " + a[0];
    if (x) *x = static_cast<float>(g);
    return {};
}
FURROW_SCENARIO_CHECK("tilt", [](const ScenarioArgs& a) { return TiltWords(a); })
FURROW_SCENARIO_COMMAND("tilt", [](const ScenarioArgs& a, ScenarioContext&) {
    float x = 0;
    if (std::string why = TiltWords(a, &x); !why.empty()) return CommandResult::Bad(why);
    Vector3 acc = Input::acceleration();
    acc.x = x;
    Input::SetAcceleration(acc);
    return CommandResult::Success();
})

// mark: remembers where the driven vehicle stands; current.moved is how
// far it has gone from there since, in metres (a parked vehicle on a
// slope: 0).
namespace {
Vector3 g_mark{};
bool g_marked = false;
FURROW_STATIC_RESET([] { g_marked = false; })
} // namespace
FURROW_SCENARIO_CHECK("mark", [](const ScenarioArgs& a) { return a.empty() ? std::string() : "expected: mark"; })
FURROW_SCENARIO_COMMAND("mark", [](const ScenarioArgs& a, ScenarioContext&) {
    if (!a.empty()) return CommandResult::Bad("expected: mark");
    Vehicle* v = Driven();
    if (!v) return CommandResult::Fail("mark: no driven vehicle");
    g_mark = v->transform()->position();
    g_marked = true;
    return CommandResult::Success();
})
FURROW_PROBE("current.moved", []() -> std::optional<ProbeValue> {
    Vehicle* v = Driven();
    if (!v || !g_marked) return std::nullopt;
    return ProbeValue{static_cast<double>(Vector3::Distance(v->transform()->position(), g_mark))};
})

} // namespace furrow
