#pragma once
// A traffic bike (a scooter and its rider) on the road graph. For now a
// plain stand-in for the rider's own driving: it navigates like a car (the
// same waypoints, branches, zones, held regulators and lane checks, with a
// bike's pass radii) but moves as a kinematic body, easing its heading
// toward the waypoint and its speed by the cars' speed rules; it stops for
// what is in front, goes back to the pool at a dead end and when it is too
// far from the camera. Its wheels, lamps and rider ride along unanimated.
#include "traffic/TrafficDriver.h"

namespace furrow {

class AI_TrafficBikes;

class AI_Bike : public TrafficDriver {
public:
    Ref<AI_TrafficBikes> trafficScript;
    Ref<GameObject> far, poz_spate, stop;

    void Initiate(AI_TrafficBikes* spawner, Waypoint* waypoint, Transform* centre);
    void Lights(bool on) override;
    void StopLights(bool on);
    void KillMe() override;

    void Configure(Config& c) override;
    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    float last_prune_ = 0;
};

} // namespace furrow
