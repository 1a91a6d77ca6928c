/*
 * Puts bikes on waypoints by taking a pooled object, counting it and starting it with its waypoint
 * and the player's transform. Go has to come first, because without a player SpawnModel returns
 * null. The total rises in SpawnModel and falls in DecreaseCars.
 */
#include "traffic/AI_TrafficBikes.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "session/Session.h"
#include "traffic/AI_Bike.h"
#include "traffic/TrafficPool.h"
#include "traffic/Waypoint.h"

namespace furrow {

FURROW_COMPONENT(AI_TrafficBikes)

namespace {
const std::vector<std::string>& BikeNames() {
    static const std::vector<std::string> names = traffic::TemplateNames("bike", 3);
    return names;
}
} // namespace

void AI_TrafficBikes::Go(Session* m, GameObject* playerObject, float minDist, float maxDist, int bikes) {
    main = m;
    player = playerObject;
    minimumDistance = minDist;
    maximumDistance = maxDist;
    maxBikes = bikes;
    // Each model is reserved for the full limit, since random draws may all fall on the same one.
    if (SpawnPool* pool = traffic::Pool())
        for (const std::string& name : BikeNames()) pool->Reserve(name, maxBikes);
}

AI_Bike* AI_TrafficBikes::Spawn(Waypoint& w) { return SpawnModel(w, Random::Range(0, 3)); }

AI_Bike* AI_TrafficBikes::SpawnModel(Waypoint& w, int n) {
    if (n < 0 || n >= static_cast<int>(BikeNames().size()) || !player) return nullptr;
    AI_Bike* bike = Take<AI_Bike>(BikeNames()[static_cast<size_t>(n)], w);
    if (!bike) return nullptr;
    // Counted only after a successful take, so an empty pool leaves the total alone.
    ++totalBikes;
    bike->Initiate(this, &w, player->transform());
    return bike;
}

void AI_TrafficBikes::DecreaseCars() {
    // Stops at zero, so a surplus call cannot make room for more than maxBikes.
    if (totalBikes > 0) --totalBikes;
}

void AI_TrafficBikes::KillAllCars() { traffic::ReturnAll<AI_Bike>(); }

void AI_TrafficBikes::ChangeTarget(GameObject* target) {
    player = target;
    traffic::Retarget<AI_Bike>(target);
}

} // namespace furrow
