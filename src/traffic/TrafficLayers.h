#pragma once
// The layers and tags of the traffic. Traffic bodies and their models share
// one layer (the main camera's traffic distance); the front sensor of a car
// sees vehicles but never the road's own triggers (blink, lane-check and
// lane-watch boxes), which only the bodies drive through.
namespace furrow::traffic {

constexpr int kBodyLayer = 20;         // car and bike bodies and models
constexpr int kSensorLayer = 21;       // front triggers
constexpr int kRoadTriggerLayer = 22;  // triggers laid on the road
constexpr int kPedestrianLayer = 11;   // pedestrians and crossing walkers (what the player's vehicle knocks over)
constexpr int kSmallPartsLayer = 24;   // lamps and wheels (drawn nearer than the bodies)
constexpr int kTramLayer = 20;         // the tram shares the bodies' layer: cars see it ahead

// Object tags.
constexpr const char* kTrafficTag = "Traffic";
constexpr const char* kHumanTag = "TrafficHuman";
constexpr const char* kPlayerCarTag = "Car";

// The layer pairs the traffic needs apart in the collision matrix: front
// sensors against the road's triggers and against each other. Idempotent;
// every traffic participant asks for it when it is made.
void KeepSensorsOffTheRoadTriggers();

} // namespace furrow::traffic
