#pragma once
// A traffic bike: a scooter and its rider on the road graph. It is the car
// driver with fewer parts: the same navigation (with a bike's pass radii:
// 4 at a junction node, 1.5 on the fast stretches, 3 elsewhere), speed
// rules, zones, despawn distances and held regulators, and it takes the
// ways on that only bikes take (into the yards, through their gates). It
// rides on two wheel colliders (its body kept upright, turning about the
// vertical only) and turns itself toward the waypoint as it goes, the front
// wheel steering one way and the rear the other; the rear wheel drives. The
// rider puts a foot down below 1 m/s ("scooter_stop") and rides above
// ("scooter"). A bike opens a yard's gate as it rides into its trigger and
// closes it as it leaves. It has no blinkers, hazards, flash or trailer.
//
// Like the cars it waits at lane checks and give-way junctions: a bike
// that pulled out in front of the main road's traffic would be run into.
#include "traffic/TrafficDriver.h"

namespace furrow {

class AI_TrafficBikes;
class Animator;
class Barrier;
class WheelCollider;

class AI_Bike : public TrafficDriver {
public:
    Ref<AI_TrafficBikes> trafficScript;
    Ref<Animator> driver_animator;
    Ref<WheelCollider> wheel_coll_f, wheel_coll_r;
    Ref<Transform> wheel_f, wheel_f_steerable, wheel_r;
    Ref<GameObject> far, poz_spate, stop;

    void Initiate(AI_TrafficBikes* spawner, Waypoint* waypoint, Transform* centre);
    void Lights(bool on) override;
    void StopLights(bool on);
    void KillMe() override;
    // The rider's state now ("" without an animator).
    const char* RiderState() const;
    bool BrakeLightShown() const;

    void Configure(Config& c) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    bool RidesBikeWays() const override { return true; }
    void Control(float dt);
    void Rider();
    void AnimateWheels(float dt, float speed);
    void SetWheels(float steer, float motor, float brake);
    void LeaveBarrier();
    Ref<Barrier> barrier_;  // the gate it is riding through
    float last_prune_ = 0;
};

} // namespace furrow
