// What a scenario reads of the road traffic and the commands it gives it.
//
// Probes: traffic.cars|bikes|humans (each spawner's live count),
// traffic.total, traffic.max_cars|max_bikes|max_humans (the limits),
// traffic.pool_misses, traffic.beyond_despawn (live participants past their
// despawn distance for more than 3 s), traffic.collisions (touches between
// two participants since start), traffic.stuck (participants that have not
// moved for 60 s while nothing on the road held them), traffic.farthest (the
// farthest live participant from the camera, metres), the spawns of the
// first fill and of the passes (traffic.fill_count|fill_nearest|
// fill_farthest|fill_margin, traffic.pass_count|pass_nearest|pass_farthest|
// pass_margin: distances from the camera, and how far the nearest other
// body was beyond the clearance radius), and car[I].NAME for the I-th live
// car in spawn order: speed_kmh, zone, holding (or held: "light",
// "give_way", "crossing", "crossing_zone", "lane" or "none"), x, z, distance (to the camera), model, waypoint,
// headlights, brake_lights, blinking ("left", "right", "hazard", "none"),
// blinkers_lit, flashing, obstacle, slowdown, checking_lane, branch, lights.
//
// Commands: `traffic off` (every participant back to the pool, no more
// spawns), `traffic on`, `spawn car N at WAYPOINT` (model N on the named
// waypoint, facing its successor), `spawn bike N at WAYPOINT`, `spawn human
// N on SEGMENT`.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScenarioCommands.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/pool/SpawnPool.h"
#include "traffic/AI_Bike.h"
#include "traffic/AI_Car.h"
#include "traffic/AI_Human.h"
#include "traffic/AI_Traffic.h"
#include "traffic/AI_TrafficBikes.h"
#include "traffic/AI_TrafficHumans.h"
#include "traffic/TrafficPool.h"
#include "traffic/Waypoint.h"
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace furrow {

namespace {

template <typename T> T* Spawner(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
}
AI_Traffic* Cars() { return Spawner<AI_Traffic>("AI_Traffic"); }
AI_TrafficBikes* Bikes() { return Spawner<AI_TrafficBikes>("AI_TrafficBike"); }
AI_TrafficHumans* Humans() { return Spawner<AI_TrafficHumans>("AI_TrafficHumans"); }

ProbeValue Number(double v) { return ProbeValue{v}; }

template <typename T, typename F> std::optional<ProbeValue> Of(T* t, F f) {
    if (!t) return std::nullopt;
    return Number(static_cast<double>(f(*t)));
}

// Counts live participants of every kind for which `pred` holds.
int CountLive(const std::function<bool(const TrafficParticipant&)>& pred) {
    int n = 0;
    traffic::ForEachOut<TrafficParticipant>([&](TrafficParticipant& p) {
        if (p.go && pred(p)) ++n;
    });
    return n;
}


const char* Blinking(const AI_Car& c) {
    if (c.avarii) return "hazard";
    if (c.blinking_left) return "left";
    if (c.blinking_right) return "right";
    return "none";
}

std::optional<ProbeValue> CarProbe(int index, std::string_view what) {
    AI_Car* c = traffic::LiveInOrder<AI_Car>(index);
    if (!c) return std::nullopt;
    Vector3 p = c->transform()->position();
    auto flag = [](bool b) { return Number(b ? 1 : 0); };
    if (what == "speed_kmh") return Number(c->current_speed * 3.6);
    if (what == "zone") return Number(c->zone);
    if (what == "held" || what == "holding") return ProbeValue{std::string(c->HeldName())};
    if (what == "x") return Number(p.x);
    if (what == "z") return Number(p.z);
    if (what == "distance") {
        Transform* centre = c->player.get();
        if (!centre) return std::nullopt;
        return Number(Vector3::Distance(p, centre->position()));
    }
    if (what == "model") {
        SpawnPool* pool = traffic::Pool();
        return ProbeValue{std::string(pool ? pool->TemplateOf(c->gameObject()) : "")};
    }
    if (what == "waypoint") {
        Waypoint* w = c->curr_waypoint.get();
        return ProbeValue{w ? w->gameObject()->name() : std::string()};
    }
    if (what == "headlights") return flag(c->HeadlightsShown());
    if (what == "brake_lights") return flag(c->BrakeLightsShown());
    if (what == "blinking") return ProbeValue{std::string(Blinking(*c))};
    if (what == "blinkers_lit") return Number((c->LeftBlinkersShown() ? 1 : 0) + (c->RightBlinkersShown() ? 2 : 0));
    if (what == "flashing") return flag(c->flashuri);
    if (what == "obstacle") return flag(c->obstacle);
    if (what == "slowdown") return flag(c->slowdown_on_intersection || c->slowdown_on_turn);
    if (what == "checking_lane") return flag(c->checking_lane);
    if (what == "branch") return Number(c->intersection_next_wp);
    if (what == "lights") return flag(c->lights);
    return std::nullopt;
}

std::optional<ProbeValue> Record(const TrafficSpawner::SpawnRecord& r, std::string_view what) {
    if (what == "count") return Number(r.count);
    if (r.count == 0) return std::nullopt;
    if (what == "nearest") return Number(r.nearest);
    if (what == "farthest") return Number(r.farthest);
    if (what == "margin") return Number(r.clearance_margin);
    return std::nullopt;
}

} // namespace

FURROW_PROBE("traffic.cars", [] { return Of(Cars(), [](AI_Traffic& t) { return t.totalCars; }); })
FURROW_PROBE("traffic.bikes", [] { return Of(Bikes(), [](AI_TrafficBikes& t) { return t.totalBikes; }); })
FURROW_PROBE("traffic.humans", [] { return Of(Humans(), [](AI_TrafficHumans& t) { return t.totalHumans; }); })
FURROW_PROBE("traffic.max_cars", [] { return Of(Cars(), [](AI_Traffic& t) { return t.maxCars; }); })
FURROW_PROBE("traffic.max_bikes", [] { return Of(Bikes(), [](AI_TrafficBikes& t) { return t.maxBikes; }); })
FURROW_PROBE("traffic.max_humans", [] { return Of(Humans(), [](AI_TrafficHumans& t) { return t.maxHumans; }); })
FURROW_PROBE("traffic.total", []() -> std::optional<ProbeValue> {
    AI_Traffic* c = Cars();
    if (!c) return std::nullopt;
    AI_TrafficBikes* b = Bikes();
    AI_TrafficHumans* h = Humans();
    return Number(c->totalCars + (b ? b->totalBikes : 0) + (h ? h->totalHumans : 0));
})
FURROW_PROBE("traffic.pool_misses", []() -> std::optional<ProbeValue> {
    SpawnPool* pool = traffic::Pool();
    if (!pool) return std::nullopt;
    return Number(pool->Misses());
})
FURROW_PROBE("traffic.beyond_despawn", [] {
    const float now = Time::time;
    // The distance check runs every 3 s: past that (and a frame) it is overdue.
    return std::optional<ProbeValue>(Number(CountLive([&](const TrafficParticipant& p) { return p.BeyondFor(now) > 3.05f; })));
})
FURROW_PROBE("traffic.stuck", [] {
    const float now = Time::time;
    return std::optional<ProbeValue>(Number(CountLive([&](const TrafficParticipant& p) { return p.StillFor(now) > 60; })));
})
FURROW_PROBE("traffic.farthest", []() -> std::optional<ProbeValue> {
    float far = 0;
    traffic::ForEachOut<TrafficParticipant>([&](TrafficParticipant& p) {
        Transform* centre = p.player.get();
        if (p.go && centre) far = std::max(far, Vector3::Distance(p.transform()->position(), centre->position()));
    });
    return Number(far);
})
FURROW_PROBE("traffic.collisions", [] { return std::optional<ProbeValue>(Number(TrafficParticipant::Collisions())); })
FURROW_PROBE_PREFIX("traffic.fill_", [](std::string_view rest) -> std::optional<ProbeValue> {
    AI_Traffic* c = Cars();
    return c ? Record(c->first_fill, rest) : std::nullopt;
})
FURROW_PROBE_PREFIX("traffic.pass_", [](std::string_view rest) -> std::optional<ProbeValue> {
    AI_Traffic* c = Cars();
    return c ? Record(c->passes, rest) : std::nullopt;
})
const bool kCarProbes = [] {
    for (const char* name : {"speed_kmh", "zone", "held", "holding", "x", "z", "distance", "model", "waypoint", "headlights",
                             "brake_lights", "blinking", "blinkers_lit", "flashing", "obstacle", "slowdown",
                             "checking_lane", "branch", "lights"})
        ScenarioProbes::RegisterIndexed(std::string("car[].") + name, [name](int i) { return CarProbe(i, name); });
    return true;
}();

namespace {

// traffic on|off
std::string TrafficWords(const ScenarioArgs& a) {
    return a.size() == 1 && (a[0] == "on" || a[0] == "off") ? std::string() : "usage: traffic on|off";
}

// spawn car N at WAYPOINT (a model 0 to 12), spawn bike N at WAYPOINT (0 to
// 2), spawn human N on SEGMENT (0 to 5; a segment's number in the
// pedestrians' list, or the name of its first end without the "a": Walk12).
std::string SpawnWords(const ScenarioArgs& a) {
    double model = 0;
    const char* usage = "usage: spawn car N at WAYPOINT | spawn bike N at WAYPOINT | spawn human N on SEGMENT";
    if (a.size() != 4 || !ScenarioNumber::Parse(a[1], model) || model < 0 || model != static_cast<int>(model) ||
        a[3].empty())
        return usage;
    if (a[0] == "car" && a[2] == "at" && model <= 12) return {};
    if (a[0] == "bike" && a[2] == "at" && model <= 2) return {};
    if (a[0] == "human" && a[2] == "on" && model <= 5) return {};
    return usage;
}

// The segment a scenario names: its number, or its first end's name less the "a".
int SegmentIndex(const AI_TrafficHumans& h, const std::string& word) {
    double n = 0;
    if (ScenarioNumber::Parse(word, n)) {
        int k = static_cast<int>(n);
        return n == k && k >= 0 && 2 * static_cast<size_t>(k) + 1 < h.waypoints.size() ? k : -1;
    }
    for (size_t i = 0; i + 1 < h.waypoints.size(); i += 2)
        if (Transform* t = h.waypoints[i].get(); t && t->gameObject()->name() == word + "a")
            return static_cast<int>(i / 2);
    return -1;
}

CommandResult SpawnOnGraph(const ScenarioArgs& a, int model) {
    GameObject* go = GameObject::Find(a[3]);
    Waypoint* w = go ? go->GetComponent<Waypoint>() : nullptr;
    if (!w) return CommandResult::Fail("spawn: no waypoint '" + a[3] + "'");
    if (a[0] == "car") {
        AI_Traffic* cars = Cars();
        if (!cars) return CommandResult::Fail("spawn: no 'AI_Traffic' in the scene");
        if (!cars->player) return CommandResult::Fail("spawn: the traffic has not started");
        if (!cars->SpawnModel(*w, model)) return CommandResult::Fail("spawn: no free 'traffic" + a[1] + "' in the pool");
        return CommandResult::Success();
    }
    AI_TrafficBikes* bikes = Bikes();
    AI_Traffic* cars = Cars();
    if (!bikes) return CommandResult::Fail("spawn: no 'AI_TrafficBike' in the scene");
    // Before the bikes' own start (low tiers never start them) they centre on the cars' camera.
    if (!bikes->player && cars) bikes->player = cars->player;
    if (!bikes->player) return CommandResult::Fail("spawn: the traffic has not started");
    if (!bikes->SpawnModel(*w, model)) return CommandResult::Fail("spawn: no free 'bike" + a[1] + "' in the pool");
    return CommandResult::Success();
}

CommandResult SpawnHuman(const ScenarioArgs& a, int model) {
    AI_TrafficHumans* humans = Humans();
    AI_Traffic* cars = Cars();
    if (!humans) return CommandResult::Fail("spawn: no 'AI_TrafficHumans' in the scene");
    if (!humans->player && cars) humans->player = cars->player;
    if (!humans->player) return CommandResult::Fail("spawn: the traffic has not started");
    int k = SegmentIndex(*humans, a[3]);
    if (k < 0) return CommandResult::Fail("spawn: no pedestrian segment '" + a[3] + "'");
    if (!humans->SpawnOn(k, model)) return CommandResult::Fail("spawn: no free 'TrafficHuman" + a[1] + "' in the pool");
    return CommandResult::Success();
}

} // namespace

FURROW_SCENARIO_COMMAND("traffic", [](const ScenarioArgs& a, ScenarioContext&) {
    if (std::string why = TrafficWords(a); !why.empty()) return CommandResult::Bad(why);
    bool on = a[0] == "on";
    AI_Traffic* cars = Cars();
    if (!cars) return CommandResult::Fail("traffic: no 'AI_Traffic' in the scene");
    AI_TrafficBikes* bikes = Bikes();
    AI_TrafficHumans* humans = Humans();
    cars->spawning = on;
    if (bikes) bikes->spawning = on;
    if (humans) humans->spawning = on;
    if (!on) {
        cars->KillAllCars();
        if (bikes) bikes->KillAllCars();
        if (humans) humans->KillAllCars();
    }
    return CommandResult::Success();
})
FURROW_SCENARIO_CHECK("traffic", TrafficWords)

FURROW_SCENARIO_COMMAND("spawn", [](const ScenarioArgs& a, ScenarioContext&) {
    if (std::string why = SpawnWords(a); !why.empty()) return CommandResult::Bad(why);
    double model = 0;
    ScenarioNumber::Parse(a[1], model);
    if (a[0] == "human") return SpawnHuman(a, static_cast<int>(model));
    return SpawnOnGraph(a, static_cast<int>(model));
})
FURROW_SCENARIO_CHECK("spawn", SpawnWords)

} // namespace furrow
