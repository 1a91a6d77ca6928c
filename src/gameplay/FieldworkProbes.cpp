// What a scenario reads and does about fieldwork: the probes of the machines
// (load, hitched) and the fields (status, painted pixels, plant stage, cut
// plants, the saved ground file), the teleport forms that put a machine on a
// field's route, into a service point, onto a vehicle's hitch or under a
// combine's spout, and `restart`, the game closed and opened again.
#include "fieldwork/BasicPainting.h"
#include "fieldwork/Farm.h"
#include "fieldwork/Map.h"
#include "fieldwork/Trailer.h"
#include "fieldwork/TrailerAttach.h"
#include "gameplay/MainGameplay.h"
#include "gameplay/TeleportForms.h"
#include "platform/core/Engine.h"
#include "platform/core/ScenarioCommands.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/scene/ParticleSystem.h"
#include "platform/render/scene/Texture2D.h"
#include "platform/store/DataDir.h"
#include "platform/store/StoreFiles.h"
#include "platform/store/KeyStore.h"
#include "save/Level.h"
#include "vehicles/Vehicle.h"
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace furrow {

namespace {

MainGameplay* Main() { return MainGameplay::Find(); }

std::optional<ProbeValue> Number(double v) { return ProbeValue{v}; }

Trailer* Machine(int i) {
    MainGameplay* m = Main();
    if (!m || i < 0 || static_cast<size_t>(i) >= m->machineries.size()) return nullptr;
    return m->machineries[static_cast<size_t>(i)].get();
}

Vehicle* VehicleAt(const MainGameplay* m, int i) {
    if (!m || i < 0 || static_cast<size_t>(i) >= m->vehicles.size()) return nullptr;
    return m->vehicles[static_cast<size_t>(i)].get();
}

Farm* Field(int i) {
    MainGameplay* m = Main();
    if (!m || !m->map) return nullptr;
    return m->map->GetFarm(i);
}

bool ParseIndex(const std::string& s, int& out) { return TeleportForms::ParseIndex(s, out); }

// The words of a form that takes one index (FORM I), for a target of the
// kind it moves (`who`: "vehicle", "machine" or "" for either).
TeleportForms::Words OneIndex(std::string usage, std::string who) {
    return [usage, who](bool machine, const ScenarioArgs& rest) -> std::string {
        int i = 0;
        if (!who.empty() && machine != (who == "machine")) return usage;
        if (rest.size() != 1 || !ParseIndex(rest[0], i)) return usage;
        return {};
    };
}

float YawOf(const Transform& t) { return t.eulerAngles().y; }

float YawTowards(const Vector3& from, const Vector3& to) {
    return std::atan2(to.x - from.x, to.z - from.z) * 57.29578f;
}

// Where a vehicle must stand (facing yaw) so that what it tows stands at p;
// the vehicle itself when it tows nothing.
// With `bin`, the middle of the towed machine's body stands at p instead
// of its root (its hitch).
Vector3 TowingPlace(TeleportTarget& t, const Vector3& p, float yaw, bool bin = false) {
    if (!t.vehicle || !t.vehicle->trailer) return p;
    Transform* vt = t.vehicle->transform();
    Implement* towed = t.vehicle->trailer.get();
    Vector3 at = towed->transform()->position();
    if (GameObject* body = bin ? towed->trailer_collider.get() : nullptr) {
        const BoxCollider* box = body->GetComponent<BoxCollider>();
        at = body->transform()->TransformPoint(box ? box->center() : Vector3{});
    }
    Vector3 local = vt->InverseTransformPoint(at);
    return p - Quaternion::Euler(0, yaw, 0) * local;
}

} // namespace

FURROW_PROBE_INDEXED("machine[].load", [](int i) -> std::optional<ProbeValue> {
    Trailer* t = Machine(i);
    if (!t) return std::nullopt;
    return Number(t->percent_loaded);
})
// What machine I carries besides grain: 0 nothing, 1 logs, 2 hay bales, 3 both.
FURROW_PROBE_INDEXED("machine[].cargo", [](int i) -> std::optional<ProbeValue> {
    Trailer* t = Machine(i);
    if (!t) return std::nullopt;
    return Number(t->Cargo());
})
FURROW_PROBE_INDEXED("machine[].attached", [](int i) -> std::optional<ProbeValue> {
    Trailer* t = Machine(i);
    if (!t) return std::nullopt;
    return Number(t->vehicle ? 1 : 0);
})
FURROW_PROBE_INDEXED("field[].status", [](int i) -> std::optional<ProbeValue> {
    if (!Field(i)) return std::nullopt;
    return Number(Level::GetFarmStatus(i));
})
FURROW_PROBE_INDEXED("field[].pixels", [](int i) -> std::optional<ProbeValue> {
    Farm* f = Field(i);
    if (!f) return std::nullopt;
    return Number(f->paintedPixels);
})
FURROW_PROBE_INDEXED("field[].stage", [](int i) -> std::optional<ProbeValue> {
    if (!Field(i)) return std::nullopt;
    return Number(Level::GetPlantsStage(i));
})
// Worked (plough-coloured) pixels of field I's ground file as saved on disk;
// -1 when there is no readable file.
FURROW_PROBE_INDEXED("field[].ground", [](int i) -> std::optional<ProbeValue> {
    Farm* f = Field(i);
    if (!f) return std::nullopt;
    auto path = DataDir::PersistentFile(f->GroundFileName());
    if (!path) return Number(-1);
    // What the last save wrote, once it has reached the disk.
    StoreFiles::Flush();
    std::ifstream in(*path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto t = Texture2D::Create(Farm::kTextureSize, Farm::kTextureSize);
    if (bytes.empty() || !t->LoadImage(bytes)) return Number(-1);
    int n = 0;
    for (const Color& c : t->pixels()) n += BasicPainting::SameColor(c, BasicPainting::kPlowColor) ? 1 : 0;
    return Number(n);
})
// Plants of field I's grid made so far (a grid is made over several frames).
FURROW_PROBE_INDEXED("field[].plants", [](int i) -> std::optional<ProbeValue> {
    Farm* f = Field(i);
    if (!f) return std::nullopt;
    int n = 0;
    for (const Ref<Plant>& p : f->plants) n += p ? 1 : 0;
    return Number(n);
})
FURROW_PROBE_INDEXED("field[].cut", [](int i) -> std::optional<ProbeValue> {
    Farm* f = Field(i);
    if (!f) return std::nullopt;
    return Number(f->CountCutPlants());
})

// teleport vehicle|machine I field F: onto the start of field F's route,
// facing along it.
FURROW_TELEPORT_WORDS("field", OneIndex("teleport ... field F", ""))
FURROW_TELEPORT_FORM("field", [](TeleportTarget& t, const ScenarioArgs& rest, ScenarioContext&) {
    int f = 0;
    if (rest.size() != 1 || !ParseIndex(rest[0], f)) return CommandResult::Bad("teleport ... field F");
    Farm* farm = Field(f);
    if (!farm) return CommandResult::Fail("teleport: no field " + rest[0]);
    Transform* route = farm->auto_drive_waypoints.get();
    if (!route || route->childCount() < 2) return CommandResult::Fail("teleport: field " + rest[0] + " has no route");
    Vector3 a = route->GetChild(0)->position(), b = route->GetChild(1)->position();
    float yaw = YawTowards(a, b);
    TeleportForms::Place(t, {a.x, a.y + 0.5f, a.z}, yaw);
    return CommandResult::Success();
})

// teleport vehicle|machine I point TAG: into the first point with that tag
// (a vehicle so that what it tows stands in the point).
FURROW_TELEPORT_WORDS("point", [](bool, const ScenarioArgs& rest) -> std::string {
    return rest.size() == 1 ? std::string() : "teleport ... point TAG";
})
FURROW_TELEPORT_FORM("point", [](TeleportTarget& t, const ScenarioArgs& rest, ScenarioContext&) {
    if (rest.size() != 1) return CommandResult::Bad("teleport ... point TAG");
    GameObject* point = GameObject::FindWithTag(rest[0]);
    if (!point) return CommandResult::Fail("teleport: no point tagged " + rest[0]);
    Transform* pt = point->transform();
    float yaw = YawOf(*pt);
    Vector3 p = pt->position();
    Vector3 at = TowingPlace(t, p, yaw);
    TeleportForms::Place(t, {at.x, p.y + 0.5f, at.z}, yaw);
    return CommandResult::Success();
})

// teleport machine I hitch V: the machine's hitch trigger onto vehicle V's
// hitch, facing as the vehicle does; the trigger then hitches it.
FURROW_TELEPORT_WORDS("hitch", OneIndex("teleport machine I hitch V", "machine"))
FURROW_TELEPORT_FORM("hitch", [](TeleportTarget& t, const ScenarioArgs& rest, ScenarioContext&) {
    int v = 0;
    if (!t.machine) return CommandResult::Bad("teleport machine I hitch V");
    if (rest.size() != 1 || !ParseIndex(rest[0], v)) return CommandResult::Bad("teleport machine I hitch V");
    Vehicle* veh = VehicleAt(t.main, v);
    if (!veh) return CommandResult::Fail("teleport: no vehicle " + rest[0]);
    Transform* hitch = veh->trailer_attach ? veh->trailer_attach.get() : veh->vehicle_attach.get();
    if (!hitch) return CommandResult::Fail("teleport: vehicle " + rest[0] + " has no hitch");
    TrailerAttach* ta = t.machine->attach();
    if (!ta) return CommandResult::Fail("teleport: machine " + std::to_string(t.index) + " has no hitch trigger");
    float yaw = YawOf(*veh->transform());
    Vector3 local = t.machine->transform()->InverseTransformPoint(ta->transform()->position());
    Vector3 at = hitch->position() - Quaternion::Euler(0, yaw, 0) * local;
    TeleportForms::Place(t, at, yaw);
    return CommandResult::Success();
})

// teleport vehicle I spout C [RIGHT FORWARD]: vehicle I stands so that the
// middle of the trailer it tows is right under combine C's spout, in its
// unloading trigger, or that far from it (metres along the combine's right
// and forward axes).
static std::string SpoutWords(bool machine, const ScenarioArgs& rest, int* c = nullptr, float* right = nullptr,
                              float* forward = nullptr) {
    static const std::string usage = "teleport vehicle I spout C [RIGHT FORWARD]";
    int index = 0;
    if (machine || (rest.size() != 1 && rest.size() != 3) || !ParseIndex(rest[0], index)) return usage;
    double off[2] = {0, 0};
    for (size_t k = 1; k < rest.size(); ++k)
        if (!ScenarioNumber::Parse(rest[k], off[k - 1]) || std::fabs(off[k - 1]) > 1000) return usage;
    if (c) *c = index;
    if (right) *right = static_cast<float>(off[0]);
    if (forward) *forward = static_cast<float>(off[1]);
    return {};
}
FURROW_TELEPORT_WORDS("spout", [](bool machine, const ScenarioArgs& rest) { return SpoutWords(machine, rest); })
FURROW_TELEPORT_FORM("spout", [](TeleportTarget& t, const ScenarioArgs& rest, ScenarioContext&) {
    int c = 0;
    float right = 0, forward = 0;
    if (!t.vehicle) return CommandResult::Bad("teleport vehicle I spout C [RIGHT FORWARD]");
    if (std::string why = SpoutWords(false, rest, &c, &right, &forward); !why.empty()) return CommandResult::Bad(why);
    Vehicle* combine = VehicleAt(t.main, c);
    if (!combine) return CommandResult::Fail("teleport: no vehicle " + rest[0]);
    Transform* spout = nullptr;
    for (Transform* ch : combine->transform()->children())
        if (ch->gameObject()->CompareTag("point_unload_combine")) spout = ch;
    if (!spout) return CommandResult::Fail("teleport: vehicle " + rest[0] + " has no unloading point");
    if (!t.vehicle->trailer) return CommandResult::Fail("teleport: vehicle " + std::to_string(t.index) + " tows nothing");
    float yaw = YawOf(*combine->transform());
    Vector3 p = spout->position() + Quaternion::Euler(0, yaw, 0) * Vector3{right, 0, forward};
    Vector3 at = TowingPlace(t, p, yaw, true);
    TeleportForms::Place(t, {at.x, combine->transform()->position().y, at.z}, yaw);
    return CommandResult::Success();
})

// machine[I].under_spout: 1 while the grain falling from a combine's spout
// (straight down from it) meets machine I's body, seen from above.
FURROW_PROBE_INDEXED("machine[].under_spout", [](int i) -> std::optional<ProbeValue> {
    Trailer* t = Machine(i);
    MainGameplay* m = Main();
    if (!t || !m) return std::nullopt;
    for (const Ref<Vehicle>& v : m->vehicles)
        if (const Vehicle* c = v.get(); c && c->unload_particles && t->Covers(c->unload_particles->transform()->position()))
            return Number(1);
    return Number(0);
})

// restart: the game is closed and opened again in the middle of play. The
// store is written out and read back from its file, and the gameplay scene
// opens anew from what was saved (the ground files are read again too).
static std::string RestartWords(const ScenarioArgs& a) { return a.empty() ? std::string() : "restart takes nothing"; }
FURROW_SCENARIO_CHECK("restart", RestartWords)
FURROW_SCENARIO_COMMAND("restart", [](const ScenarioArgs& a, ScenarioContext&) {
    if (std::string why = RestartWords(a); !why.empty()) return CommandResult::Bad(why);
    MainGameplay* m = Main();
    if (!m) return CommandResult::Fail("restart: no game is running");
    if (MainGameplay::paused) return CommandResult::Fail("restart: the game is paused; resume it first");
    const Scene* scene = m->gameObject()->scene();
    std::string name = scene ? scene->name : "Gameplay";
    std::filesystem::path file = KeyStore::File();
    if (!KeyStore::Commit()) return CommandResult::Fail("restart: the store could not be written");
    if (!file.empty()) {
        KeyStore::Close();
        if (!KeyStore::Open(file)) return CommandResult::Fail("restart: the store could not be opened again");
    }
    if (!Engine::Get().LoadScene(name)) return CommandResult::Fail("restart: scene " + name + " did not open");
    return CommandResult::Success();
})

} // namespace furrow
