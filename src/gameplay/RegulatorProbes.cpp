// What a scenario reads of the traffic's regulators, bikes and pedestrians,
// and the commands it gives them.
//
// Probes: light.NAME.K (the phase of approach K of the lights NAME: "red",
// "yellow" or "green"; light.NAME alone is a lamp's Light, 1 when on), crossing.NAME.traffic_go|running|trains|train_x
// (a level crossing: the road open, a train on its way, trains run through,
// where the train is), barrier.NAME.clip|open|bikes (the last clip it
// played, open, bikes inside), giveway.NAME.busy|registered, walker.NAME.
// down|at_kerb|forward|x|z (a pedestrian crossing's walker), tram.speed_kmh|
// waypoint|held|laps|straying|touches|x|z, tag.PATH (the tag of the object
// at PATH: a name, or a name and the path below it), streetlights.lit|
// count, bike[I].speed_kmh|anim|x|z|waypoint|holding|obstacle|brake_light
// for the I-th live bike in spawn order, human[I].hit|up|x|z|avoiding for
// the I-th live pedestrian, humans.ragdolled (pedestrians and crossing
// walkers lying on the ground).
//
// Commands: `light NAME.K red|yellow|green` (approach K of the lights NAME
// at that phase of its cycle), `train NAME` (a train comes to the level
// crossing NAME), `walker NAME pause|resume` (a pedestrian crossing's
// walker stands or walks on), `hour H` (the day-night clock at hour H).
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScenarioCommands.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/core/Transform.h"
#include "platform/path/PathFollower.h"
#include "platform/render/scene/Light.h"
#include "platform/weather/WeatherController.h"
#include "traffic/AI_Bike.h"
#include "traffic/AI_Human.h"
#include "traffic/Barrier.h"
#include "traffic/CaleFerata.h"
#include "traffic/CedeazaTrecerea.h"
#include "traffic/Semafor.h"
#include "traffic/StreetLight.h"
#include "traffic/Tram.h"
#include "traffic/TrafficPool.h"
#include "traffic/TrecerePietoni.h"
#include "traffic/Waypoint.h"
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace furrow {

namespace {

ProbeValue Number(double v) { return ProbeValue{v}; }
ProbeValue Text(const char* s) { return ProbeValue{std::string(s)}; }
ProbeValue Flag(bool b) { return Number(b ? 1 : 0); }

// The object of a path: its first part a name found anywhere (active), the
// rest the path below it.
GameObject* ObjectAt(std::string_view path) {
    size_t slash = path.find('/');
    GameObject* go = GameObject::Find(path.substr(0, slash));
    if (!go || slash == std::string_view::npos) return go;
    Transform* t = go->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

template <typename T> T* Named(std::string_view name) {
    GameObject* go = ObjectAt(name);
    return go ? go->GetComponent<T>() : nullptr;
}

// "NAME.what" split at its last dot.
bool Split(std::string_view rest, std::string_view& name, std::string_view& what) {
    size_t dot = rest.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size()) return false;
    name = rest.substr(0, dot);
    what = rest.substr(dot + 1);
    return true;
}

bool Index(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}


std::optional<ProbeValue> BikeProbe(int index, std::string_view what) {
    AI_Bike* b = traffic::LiveInOrder<AI_Bike>(index);
    if (!b) return std::nullopt;
    const Vector3 p = b->transform()->position();
    if (what == "speed_kmh") return Number(b->current_speed * 3.6);
    if (what == "anim") return Text(b->RiderState());
    if (what == "x") return Number(p.x);
    if (what == "z") return Number(p.z);
    if (what == "waypoint") {
        Waypoint* w = b->curr_waypoint.get();
        return ProbeValue{w ? w->gameObject()->name() : std::string()};
    }
    if (what == "holding") return Text(b->HeldName());
    if (what == "obstacle") return Flag(b->obstacle);
    if (what == "brake_light") return Flag(b->BrakeLightShown());
    return std::nullopt;
}

std::optional<ProbeValue> HumanProbe(int index, std::string_view what) {
    AI_Human* h = traffic::LiveInOrder<AI_Human>(index);
    if (!h) return std::nullopt;
    const Vector3 p = h->transform()->position();
    if (what == "hit") return Flag(h->hit);
    if (what == "up") return Flag(h->Upright());
    if (what == "x") return Number(p.x);
    if (what == "z") return Number(p.z);
    if (what == "avoiding") return Flag(h->avoid_human);
    return std::nullopt;
}

const bool kIndexed = [] {
    for (const char* name : {"speed_kmh", "anim", "x", "z", "waypoint", "holding", "obstacle", "brake_light"})
        ScenarioProbes::RegisterIndexed(std::string("bike[].") + name, [name](int i) { return BikeProbe(i, name); });
    for (const char* name : {"hit", "up", "x", "z", "avoiding"})
        ScenarioProbes::RegisterIndexed(std::string("human[].") + name, [name](int i) { return HumanProbe(i, name); });
    return true;
}();

Tram* TheTram() { return Named<Tram>("Tram"); }

} // namespace

// light.NAME.K: approach K of the traffic lights NAME; light.NAME: the Light
// of the object NAME (1 switched on).
FURROW_PROBE_PREFIX("light.", [](std::string_view rest) -> std::optional<ProbeValue> {
    std::string_view name, k;
    int i = 0;
    if (Split(rest, name, k) && Index(k, i))
        if (Semafor* s = Named<Semafor>(name)) {
            if (i >= static_cast<int>(s->semafoare.size())) return std::nullopt;
            SemaforPart* part = s->semafoare[static_cast<size_t>(i)].get();
            if (!part) return std::nullopt;
            return Text(part->Phase());
        }
    for (GameObject* go : Engine::Get().objects())
        if (go->name() == rest)
            if (Light* l = go->GetComponent<Light>()) return Flag(l->enabled());
    return std::nullopt;
})

FURROW_PROBE_PREFIX("crossing.", [](std::string_view rest) -> std::optional<ProbeValue> {
    std::string_view name, what;
    if (!Split(rest, name, what)) return std::nullopt;
    CaleFerata* c = Named<CaleFerata>(name);
    if (!c) return std::nullopt;
    if (what == "traffic_go") return Flag(c->traffic_go);
    if (what == "running") return Flag(c->already_done);
    if (what == "trains") return Number(c->TrainsPassed());
    if (what == "train_x") {
        GameObject* t = c->train.get();
        if (!t || !t->activeInHierarchy()) return std::nullopt;
        return Number(t->transform()->position().x);
    }
    return std::nullopt;
})

FURROW_PROBE_PREFIX("barrier.", [](std::string_view rest) -> std::optional<ProbeValue> {
    std::string_view name, what;
    if (!Split(rest, name, what)) return std::nullopt;
    Barrier* b = Named<Barrier>(name);
    if (!b) return std::nullopt;
    if (what == "clip") return Text(b->LastClip());
    if (what == "open") return Flag(b->IsOpen());
    if (what == "bikes") return Number(b->BikesInside());
    return std::nullopt;
})

FURROW_PROBE_PREFIX("giveway.", [](std::string_view rest) -> std::optional<ProbeValue> {
    std::string_view name, what;
    if (!Split(rest, name, what)) return std::nullopt;
    CedeazaTrecerea* g = Named<CedeazaTrecerea>(name);
    if (!g) return std::nullopt;
    if (what == "busy") return Flag(g->isBusy);
    if (what == "registered") return Number(static_cast<double>(g->traffic_cars.size()));
    return std::nullopt;
})

FURROW_PROBE_PREFIX("walker.", [](std::string_view rest) -> std::optional<ProbeValue> {
    std::string_view name, what;
    if (!Split(rest, name, what)) return std::nullopt;
    TrecerePietoni* t = Named<TrecerePietoni>(name);
    if (!t) return std::nullopt;
    GameObject* h = t->human.get();
    if (what == "down") return Flag(t->IsDown());
    if (what == "at_kerb") return Flag(t->HeldAtKerb());
    if (what == "forward") {
        PathFollower* p = t->path_script.get();
        if (!p) return std::nullopt;
        return Flag(p->goingForward());
    }
    if (!h) return std::nullopt;
    if (what == "x") return Number(h->transform()->position().x);
    if (what == "z") return Number(h->transform()->position().z);
    return std::nullopt;
})

FURROW_PROBE_PREFIX("tram.", [](std::string_view what) -> std::optional<ProbeValue> {
    Tram* t = TheTram();
    if (!t) return std::nullopt;
    const Vector3 p = t->transform()->position();
    if (what == "speed_kmh") return Number(t->Speed() * 3.6);
    if (what == "waypoint") return Number(t->currentWaypoint);
    if (what == "held") return Flag(static_cast<bool>(t->semafor));
    if (what == "laps") return Number(t->Laps());
    if (what == "straying") return Number(t->Straying());
    if (what == "touches") return Number(t->Touches());
    if (what == "x") return Number(p.x);
    if (what == "z") return Number(p.z);
    return std::nullopt;
})

FURROW_PROBE_PREFIX("tag.", [](std::string_view path) -> std::optional<ProbeValue> {
    GameObject* go = ObjectAt(path);
    if (!go) return std::nullopt;
    return ProbeValue{go->tag()};
})

FURROW_PROBE_PREFIX("streetlights.", [](std::string_view what) -> std::optional<ProbeValue> {
    int lit = 0, count = 0;
    GameObject* group = GameObject::Find("StreetLamps");
    if (!group) return std::nullopt;
    std::vector<StreetLight*> lamps;
    group->GetComponentsInChildren<StreetLight>(lamps);
    for (StreetLight* l : lamps) {
        ++count;
        lit += l->Lit() ? 1 : 0;
    }
    if (what == "lit") return Number(lit);
    if (what == "count") return Number(count);
    return std::nullopt;
})

FURROW_PROBE("humans.ragdolled", [] {
    int down = 0;
    traffic::ForEachOut<AI_Human>([&](AI_Human& h) {
        if (h.go && h.RagdollOn()) ++down;
    });
    if (GameObject* c = GameObject::Find("PedestrianCrossing"))
        if (TrecerePietoni* t = c->GetComponent<TrecerePietoni>(); t && t->IsDown()) ++down;
    return std::optional<ProbeValue>(Number(down));
})

namespace {

// light NAME.K red|yellow|green
std::string LightWords(const ScenarioArgs& a) {
    std::string_view name, k;
    int i = 0;
    if (a.size() != 2 || !Split(a[0], name, k) || !Index(k, i) ||
        (a[1] != "red" && a[1] != "yellow" && a[1] != "green"))
        return "usage: light NAME.K red|yellow|green";
    return {};
}

std::string TrainWords(const ScenarioArgs& a) { return a.size() == 1 ? std::string() : "usage: train NAME"; }

std::string WalkerWords(const ScenarioArgs& a) {
    return a.size() == 2 && (a[1] == "pause" || a[1] == "resume") ? std::string() : "usage: walker NAME pause|resume";
}

std::string HourWords(const ScenarioArgs& a) {
    double h = 0;
    if (a.size() != 1 || !ScenarioNumber::Parse(a[0], h) || h < 0 || h >= 24) return "usage: hour H (0 to 24)";
    return {};
}

} // namespace

FURROW_SCENARIO_COMMAND("light", [](const ScenarioArgs& a, ScenarioContext&) {
    if (std::string why = LightWords(a); !why.empty()) return CommandResult::Bad(why);
    std::string_view name, k;
    int i = 0;
    Split(a[0], name, k);
    Index(k, i);
    Semafor* s = Named<Semafor>(name);
    if (!s) return CommandResult::Fail("light: no traffic lights '" + std::string(name) + "'");
    if (!s->Force(i, a[1])) return CommandResult::Fail("light: '" + a[0] + "' cannot show " + a[1]);
    return CommandResult::Success();
})
FURROW_SCENARIO_CHECK("light", LightWords)

FURROW_SCENARIO_COMMAND("train", [](const ScenarioArgs& a, ScenarioContext&) {
    if (std::string why = TrainWords(a); !why.empty()) return CommandResult::Bad(why);
    CaleFerata* c = Named<CaleFerata>(a[0]);
    if (!c) return CommandResult::Fail("train: no level crossing '" + a[0] + "'");
    c->Initiate();
    return CommandResult::Success();
})
FURROW_SCENARIO_CHECK("train", TrainWords)

// walker NAME pause|resume: a pedestrian crossing's walker stands where it is
// (on the crossing, say) or walks on.
FURROW_SCENARIO_COMMAND("walker", [](const ScenarioArgs& a, ScenarioContext&) {
    if (std::string why = WalkerWords(a); !why.empty()) return CommandResult::Bad(why);
    TrecerePietoni* t = Named<TrecerePietoni>(a[0]);
    PathFollower* p = t ? t->path_script.get() : nullptr;
    if (!p) return CommandResult::Fail("walker: no pedestrian crossing '" + a[0] + "' with a walker");
    if (a[1] == "pause") p->Pause();
    else p->Resume();
    return CommandResult::Success();
})
FURROW_SCENARIO_CHECK("walker", WalkerWords)

FURROW_SCENARIO_COMMAND("hour", [](const ScenarioArgs& a, ScenarioContext&) {
    if (std::string why = HourWords(a); !why.empty()) return CommandResult::Bad(why);
    WeatherController* w = Named<WeatherController>("WeatherController");
    if (!w) return CommandResult::Fail("hour: no day-night cycle in the scene");
    double h = 0;
    ScenarioNumber::Parse(a[0], h);
    w->SetHour(static_cast<float>(h));
    return CommandResult::Success();
})
FURROW_SCENARIO_CHECK("hour", HourWords)

} // namespace furrow
