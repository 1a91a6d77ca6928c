#include "traffic/AI_Traffic.h"
#include "platform/core/ComponentRegistry.h"
#include "save/Level.h"
#include "session/Session.h"

namespace furrow {

FURROW_COMPONENT(AI_Traffic)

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
    go_called = true;
}

void AI_Traffic::DecreaseCars() {
    if (totalCars > 0) --totalCars;
}

} // namespace furrow
