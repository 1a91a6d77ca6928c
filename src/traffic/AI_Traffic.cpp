#include "traffic/AI_Traffic.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "save/Level.h"
#include "session/Session.h"
#include "traffic/AI_Car.h"
#include "traffic/TrafficPool.h"
#include "traffic/Waypoint.h"

namespace furrow {

FURROW_COMPONENT(AI_Traffic)

namespace {
constexpr int kModels = 13;  // "traffic0" .. "traffic12"
const std::vector<std::string>& CarNames() {
    static const std::vector<std::string> names = traffic::TemplateNames("traffic", kModels);
    return names;
}
bool ReplacesModels() {
    int map = Level::GetMap();
    return map >= 9 && map <= 12;
}
} // namespace

std::vector<int> AI_Traffic::MapModels() {
    std::vector<int> out;
    for (int n = 0; n <= 8; ++n)
        if (!(ReplacesModels() && (n == 0 || n == 2))) out.push_back(n);
    if (ReplacesModels()) out.push_back(12);
    return out;
}

void AI_Traffic::Go(Session* m, GameObject* playerObject, float minDist, float maxDist, bool) {
    main = m;
    player = playerObject;
    minimumDistance = minDist;
    maximumDistance = maxDist;
    switch (Level::GetDeviceRange()) {
    case -1: maxCars = 5; break;
    case 0: case 1: case 2: maxCars = 10; break;
    case 3: maxCars = 15; break;
    default: break;
    }
    // As many copies of every model as cars may live at once: a draw never
    // finds its model used up.
    if (SpawnPool* pool = traffic::Pool())
        for (int n : MapModels()) pool->Reserve(CarNames()[static_cast<size_t>(n)], maxCars);
    fill_frame_ = Time::frameCount;
}

void AI_Traffic::LateUpdate() {
    // The first fill waits for the frame after Go: the camera handed over
    // to the driven vehicle takes its place there only in its own
    // after-update step, and the fill would otherwise centre on where the
    // camera stood in the scene before.
    if (fill_frame_ >= 0 && Time::frameCount > fill_frame_) {
        fill_frame_ = -1;
        SpawnAroundPlayer();
    }
    TrafficSpawner::LateUpdate();
}

void AI_Traffic::SpawnAroundPlayer() {
    if (!spawning || Live() >= Limit()) return;
    Pass(15, 50, false);
}

AI_Car* AI_Traffic::Spawn(Waypoint& w) {
    int n = Random::Range(0, 9);
    if (ReplacesModels() && (n == 0 || n == 2)) n = 12;
    return SpawnModel(w, n);
}

AI_Car* AI_Traffic::SpawnModel(Waypoint& w, int model) {
    if (model < 0 || model >= kModels) return nullptr;
    AI_Car* car = Take<AI_Car>(CarNames()[static_cast<size_t>(model)], w);
    // Counted only once the pool gave one: an empty pool never leaks the count.
    if (!car) return nullptr;
    ++totalCars;
    car->Initiate(this, &w, player->transform(), model > 12);
    return car;
}

void AI_Traffic::DecreaseCars() {
    if (totalCars > 0) --totalCars;
}

void AI_Traffic::KillAllCars() { traffic::ReturnAll<AI_Car>(); }

void AI_Traffic::ChangeTarget(GameObject* target) {
    player = target;
    traffic::Retarget<AI_Car>(target);
}

} // namespace furrow
