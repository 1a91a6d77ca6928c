// What a scenario reads of the pause menu, the livestock, the camera tour and
// the roster's places:
//   shop.current                the roster id the shop shows
//   current.fuel_fraction       the driven vehicle's fuel over its tank (so
//                               also vehicle[I].fuel_fraction)
//   animals.spawned.KIND        models of a kind in the pens (cow, sheep,
//                               chicken, pig, turkey)
//   tour.status                 the camera tour's step (-1 idle)
//   alpha.NAME                  the alpha of the UI object of that name
//   camera.distance_to.NAME     metres from the main camera to the object of
//   camera.distance_to.machine[I]   that name, or to machine I of the roster
//   vehicles.min_gap_m          the smallest gap between any two machines of
//                               the roster (between their footprints)
//   files.persistent            entries in the persistent data folder
#include "cameras/CameraController.h"
#include "fieldwork/Trailer.h"
#include "gameplay/MainGameplay.h"
#include "gameplay/Placement.h"
#include "gameplay/ProbedVehicle.h"
#include "livestock/AnimalsManagement.h"
#include "menus/CinematicIntro.h"
#include "menus/PauseMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/store/DataDir.h"
#include "platform/ui/UIRect.h"
#include "vehicles/Vehicle.h"
#include <charconv>
#include <filesystem>
#include <optional>
#include <string>

namespace furrow {

namespace {

std::optional<ProbeValue> Number(double v) { return ProbeValue{v}; }

// The first object of that name, active or not.
GameObject* Named(std::string_view name) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (GameObject* go : e->objects())
        if (go->name() == name) return go;
    return nullptr;
}

template <typename T> T* FirstOf() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (GameObject* go : e->objects())
        if (T* c = go->GetComponent<T>()) return c;
    return nullptr;
}

Transform* CameraTransform() {
    MainGameplay* m = MainGameplay::Find();
    if (m && m->main_camera) return m->main_camera->transform();
    return nullptr;
}

// "machine[3]": the index; nothing for another name.
std::optional<int> MachineIndex(std::string_view name) {
    constexpr std::string_view head = "machine[";
    if (!name.starts_with(head) || !name.ends_with("]")) return std::nullopt;
    std::string_view digits = name.substr(head.size(), name.size() - head.size() - 1);
    int i = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
    if (ec != std::errc() || p != digits.data() + digits.size() || i < 0) return std::nullopt;
    return i;
}

} // namespace

FURROW_PROBE("shop.current", []() -> std::optional<ProbeValue> {
    MainGameplay* m = MainGameplay::Find();
    PauseMenu* pm = m ? m->pause_menu.get() : nullptr;
    if (!pm) return std::nullopt;
    return Number(pm->current_vehicle);
})
FURROW_PROBE("current.fuel_fraction", []() -> std::optional<ProbeValue> {
    Vehicle* v = ProbedVehicle::Get();
    if (!v || v->fuel_tank_capacity <= 0) return std::nullopt;
    return Number(v->current_fuel_left / v->fuel_tank_capacity);
})
FURROW_PROBE_PREFIX("animals.spawned.", [](std::string_view kind) -> std::optional<ProbeValue> {
    AnimalsManagement* a = FirstOf<AnimalsManagement>();
    if (!a) return std::nullopt;
    for (int k = 0; k < AnimalsManagement::kKinds; ++k) {
        auto kk = static_cast<AnimalsManagement::Kind>(k);
        if (kind != AnimalsManagement::KindName(kk)) continue;
        double n = 0;
        for (const Ref<GameObject>& g : a->Spawned(kk)) n += g ? 1 : 0;
        return Number(n);
    }
    return std::nullopt;
})
FURROW_PROBE("tour.status", []() -> std::optional<ProbeValue> {
    MainGameplay* m = MainGameplay::Find();
    CinematicIntro* t = m ? m->cinematic_intro.get() : nullptr;
    if (!t) return std::nullopt;
    return Number(t->status);
})
FURROW_PROBE_PREFIX("alpha.", [](std::string_view name) -> std::optional<ProbeValue> {
    GameObject* go = Named(name);
    UIRect* r = go ? go->GetComponent<UIRect>() : nullptr;
    if (!r) return std::nullopt;
    return Number(r->alpha);
})
FURROW_PROBE_PREFIX("camera.distance_to.", [](std::string_view name) -> std::optional<ProbeValue> {
    Transform* cam = CameraTransform();
    if (!cam) return std::nullopt;
    Transform* to = nullptr;
    if (std::optional<int> i = MachineIndex(name)) {
        MainGameplay* m = MainGameplay::Find();
        if (m && static_cast<size_t>(*i) < m->machineries.size() && m->machineries[static_cast<size_t>(*i)])
            to = m->machineries[static_cast<size_t>(*i)]->transform();
    } else if (GameObject* go = Named(name)) {
        to = go->transform();
    }
    if (!to) return std::nullopt;
    return Number(Vector3::Distance(cam->position(), to->position()));
})
FURROW_PROBE("vehicles.min_gap_m", []() -> std::optional<ProbeValue> {
    MainGameplay* m = MainGameplay::Find();
    if (!m) return std::nullopt;
    std::vector<Component*> all = m->roster.Bodies();
    if (all.size() < 2) return std::nullopt;
    return Number(Placement::SmallestGap(all));
})
FURROW_PROBE("files.persistent", []() -> std::optional<ProbeValue> {
    std::error_code ec;
    double n = 0;
    for (std::filesystem::directory_iterator it(DataDir::PersistentFolder(), ec), end; !ec && it != end;
         it.increment(ec))
        ++n;
    if (ec) return std::nullopt;
    return Number(n);
})

} // namespace furrow
