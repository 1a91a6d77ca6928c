#include "traffic/AI_TrafficHumans.h"
#include "platform/core/ComponentRegistry.h"
#include "save/Level.h"
#include "session/Session.h"

namespace furrow {

FURROW_COMPONENT(AI_TrafficHumans)

void AI_TrafficHumans::Go(Session* m, GameObject* playerObject, float minDist, float maxDist) {
    main = m;
    player = playerObject;
    minimumDistance = minDist;
    maximumDistance = maxDist;
    int tier = Level::GetDeviceRange();
    if (tier == 2) maxHumans = 10;
    else if (tier == 3) maxHumans = 15;
    go_called = true;
}

void AI_TrafficHumans::DecreaseCars() {
    if (totalHumans > 0) --totalHumans;
}

} // namespace furrow
