/*
 * Turns off collisions between the front sensors' layer and three others: road triggers, the
 * sensors themselves and pedestrians.
 */
#include "traffic/TrafficLayers.h"
#include "platform/physics/Physics.h"

namespace furrow::traffic {

void KeepSensorsOffTheRoadTriggers() {
    Physics::IgnoreLayerCollision(kSensorLayer, kRoadTriggerLayer, true);
    Physics::IgnoreLayerCollision(kSensorLayer, kSensorLayer, true);
    Physics::IgnoreLayerCollision(kSensorLayer, kPedestrianLayer, true);
}

} // namespace furrow::traffic
