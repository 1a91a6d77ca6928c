#include "traffic/AI_TrafficBikes.h"
#include "platform/core/ComponentRegistry.h"
#include "session/Session.h"

namespace furrow {

FURROW_COMPONENT(AI_TrafficBikes)

void AI_TrafficBikes::Go(Session* m, GameObject* playerObject, float minDist, float maxDist, int bikes) {
    main = m;
    player = playerObject;
    minimumDistance = minDist;
    maximumDistance = maxDist;
    maxBikes = bikes;
    go_called = true;
}

void AI_TrafficBikes::DecreaseCars() {
    if (totalBikes > 0) --totalBikes;
}

} // namespace furrow
