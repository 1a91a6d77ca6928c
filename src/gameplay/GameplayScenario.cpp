// What a scenario reads and does in the gameplay scene: the probes of the
// roster, the driven vehicle, the panels and the objects shown, and the
// commands that tap HUD buttons and move machines.
#include "fieldwork/Trailer.h"
#include "gameplay/InputButton.h"
#include "gameplay/MainGameplay.h"
#include "gameplay/ProbedVehicle.h"
#include "gameplay/TeleportForms.h"
#include "menus/CustomPanel.h"
#include "menus/FlyPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/ScenarioCommands.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIClickBinding.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"

namespace furrow {

namespace {

MainGameplay* Main() { return MainGameplay::Find(); }

std::optional<ProbeValue> Number(double v) { return ProbeValue{v}; }

// The first object of that name, active or not.
GameObject* AnyObjectNamed(std::string_view name) {
    for (GameObject* go : Engine::Get().objects())
        if (go->name() == name) return go;
    return nullptr;
}

// press|hold|release HANDLER: one name.
std::string TapWords(const ScenarioArgs& args) {
    return args.size() == 1 ? std::string() : "expected one handler name";
}

// A tap on the first button bound to that handler of the input controller,
// or else on the first button whose click calls a component's method of that
// name (the animals panel's "BuyCows", the reset's "ResetAllFields", the main
// menu's "BtnCareer").
CommandResult Tap(const ScenarioArgs& args, bool down, bool up) {
    if (std::string why = TapWords(args); !why.empty()) return CommandResult::Bad(why);
    InputButton* b = InputButton::FindBound(args[0]);
    if (!b) {
        UIClickBinding* c = UIClickBinding::FindCalling(args[0]);
        UIButton* button = c ? c->button() : nullptr;
        if (!button) return CommandResult::Fail("no button is bound to '" + args[0] + "'");
        if (down) button->Press();
        if (up) button->Release();
        return CommandResult::Success();
    }
    UIButton* button = b->button();
    if (down) {
        if (button) button->Press();
        else b->OnPress(true);
    }
    if (up) {
        if (button) button->Release();
        else b->OnPress(false);
    }
    return CommandResult::Success();
}

} // namespace

FURROW_PROBE("paused", [] { return Number(MainGameplay::paused ? 1 : 0); })
FURROW_PROBE("vehicles.count", []() -> std::optional<ProbeValue> {
    MainGameplay* m = Main();
    if (!m) return std::nullopt;
    return Number(static_cast<double>(m->vehicles.size()));
})
FURROW_PROBE("machines.count", []() -> std::optional<ProbeValue> {
    MainGameplay* m = Main();
    if (!m) return std::nullopt;
    return Number(static_cast<double>(m->machineries.size()));
})
FURROW_PROBE("current.index", []() -> std::optional<ProbeValue> {
    std::optional<int> i = ProbedVehicle::Index();
    if (!i) return std::nullopt;
    return Number(*i);
})
FURROW_PROBE("current.id", []() -> std::optional<ProbeValue> {
    Vehicle* v = ProbedVehicle::Get();
    if (!v) return std::nullopt;
    return Number(v->veh_id);
})
FURROW_PROBE("current.engine_on", []() -> std::optional<ProbeValue> {
    Vehicle* v = ProbedVehicle::Get();
    if (!v) return std::nullopt;
    return Number(v->engine_on ? 1 : 0);
})
FURROW_PROBE("current.speed_kmh", []() -> std::optional<ProbeValue> {
    VehicleController* a = ProbedVehicle::Controller();
    if (!a) return std::nullopt;
    return Number(a->vehicleSpeed_Km);
})
FURROW_PROBE("current.fuel", []() -> std::optional<ProbeValue> {
    Vehicle* v = ProbedVehicle::Get();
    if (!v) return std::nullopt;
    return Number(v->current_fuel_left);
})
FURROW_PROBE_INDEXED("machine[].id", [](int i) -> std::optional<ProbeValue> {
    MainGameplay* m = Main();
    if (!m || i < 0 || static_cast<size_t>(i) >= m->machineries.size()) return std::nullopt;
    Trailer* t = m->machineries[static_cast<size_t>(i)].get();
    if (!t) return std::nullopt;
    return Number(t->trailer_id);
})
// A gameplay panel by its object's name, or a main-menu panel by its
// PanelName (panel.Panel_Settings).
FURROW_PROBE_PREFIX("panel.", [](std::string_view name) -> std::optional<ProbeValue> {
    GameObject* go = AnyObjectNamed(name);
    if (FlyPanel* p = go ? go->GetComponent<FlyPanel>() : nullptr) return Number(p->active ? 1 : 0);
    if (std::optional<PanelName> menu = PanelNameFromString(name)) {
        std::vector<CustomPanel*> panels;
        for (GameObject* g : Engine::Get().objects()) g->GetComponents(panels);
        for (CustomPanel* c : panels)
            if (c->panel_name == *menu) return Number(c->is_active ? 1 : 0);
    }
    return std::nullopt;
})
FURROW_PROBE_PREFIX("shown.", [](std::string_view name) -> std::optional<ProbeValue> {
    GameObject* go = AnyObjectNamed(name);
    if (!go) return std::nullopt;
    return Number(go->activeInHierarchy() ? 1 : 0);
})

FURROW_SCENARIO_COMMAND("press", [](const ScenarioArgs& a, ScenarioContext&) { return Tap(a, true, true); })
FURROW_SCENARIO_COMMAND("hold", [](const ScenarioArgs& a, ScenarioContext&) { return Tap(a, true, false); })
FURROW_SCENARIO_COMMAND("release", [](const ScenarioArgs& a, ScenarioContext&) { return Tap(a, false, true); })
FURROW_SCENARIO_COMMAND("teleport", [](const ScenarioArgs& a, ScenarioContext& c) { return TeleportForms::Run(a, c); })
FURROW_SCENARIO_CHECK("press", TapWords)
FURROW_SCENARIO_CHECK("hold", TapWords)
FURROW_SCENARIO_CHECK("release", TapWords)
FURROW_SCENARIO_CHECK("teleport", TeleportForms::CheckWords)

} // namespace furrow
