#pragma once
// What the drivers of the road graph (cars and bikes) share: the waypoint
// they drive to and the branch chosen for the next junction, the speed zone
// and its limits, the two numbers the navigator hands the controller
// (inputSteer in [-5, 5], inputTorque: 1 drive, 0.4 or 0.2 creep, 0 stop),
// what is in front of them, the regulators they hold, and the rules that
// turn these into a steering input, a torque and a speed.
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "traffic/TrafficParticipant.h"
#include <vector>

namespace furrow {

class AudioSource;
class CaleFerata;
class CedeazaTrecerea;
class Collider;
class GameObject;
class Lane;
class Rigidbody;
class SemaforPart;
class Session;
class Waypoint;

class TrafficDriver : public TrafficParticipant {
public:
    Ref<Waypoint> curr_waypoint;
    int intersection_next_wp = 0;  // the branch chosen for the next junction
    float waypoint_passed = 1;     // pass radius of the current waypoint
    int zone = 0;                  // 0 normal, 1 slow, 2 highway
    float normal_max_speed = 5.5f, slow_max_speed = 2, hw_max_speed = 20, max_speed_allowed = 5.5f;
    float maxSpeed_toSet = 10;
    int despawn_distance = 250;
    float inputSteer = 0, inputTorque = 0;
    bool obstacle = false;
    // Vehicles in the front trigger; the same one may be listed more than once.
    std::vector<Ref<Collider>> obstacles_in_front;
    bool slowdown_on_turn = false, slowdown_on_intersection = false, low_speed = false;
    // Regulators held: a light's approach, a give-way, a level crossing, a
    // pedestrian crossing's stop zone (the trigger's object), a lane.
    Ref<SemaforPart> semafor;
    Ref<CedeazaTrecerea> cedeaza_trecerea;
    Ref<CaleFerata> caleferata;
    Ref<GameObject> trecere_pietoni;
    Ref<Lane> lane;
    bool checking_lane = false;
    bool lights = false;
    float lastTime = 0;  // the last distance and lights check
    float current_speed = 0;
    float wheel_steer_factor = 0;
    Vector3 wheel_rotation{};

    // Parts of the template.
    Ref<Rigidbody> rigidbody;
    Ref<Collider> front_trigger;
    Ref<GameObject> shadow;
    Ref<AudioSource> engine_sound;

    // The lateral test of a target: its place at the driver's height in the
    // driver's frame, u; u.x / |u| x 5 (the sine of the bearing, times 5),
    // 0 for a target right on the driver.
    static float Lateral(const Transform& self, const Vector3& target);
    // A bearing of more than about 17.5 degrees.
    static bool IsTurn(float lateral) { return lateral < -1.5f || lateral > 1.5f; }
    // The velocity the controller sets, from the current one and a torque
    // input: along the current direction of travel, the three drive rules
    // or the fast stop. A driver never drives backwards: while the body rolls
    // back (against `forward`), it counts as standing, facing forward.
    static Vector3 NextVelocity(const Vector3& velocity, const Vector3& forward, float inputTorque, float target,
                                float dt);

    // The speed target of the zone: in the highway zone lowered with the
    // steering (never below standstill).
    float SpeedTarget() const;

    float DespawnDistance() const override { return static_cast<float>(despawn_distance); }
    bool Held() const override;
    // What holds it, as the probes name it: "light", "give_way", "crossing"
    // (a level crossing), "crossing_zone" (a pedestrian crossing's stop
    // zone), "lane" or "none".
    const char* HeldName() const;

protected:
    struct PassRadii {
        float junction, highway, normal;
    };
    // One navigation step: dead end, pass radius, steering and torque toward
    // the current waypoint, or the move to the next one (the branch drawn one
    // junction ahead).
    void Navigate(const PassRadii& radii);
    // Bikes take the ways on that are theirs only, too.
    virtual bool RidesBikeWays() const { return false; }
    // A branch was drawn for the junction ahead; `target` is its first node.
    virtual void OnBranchDrawn(Waypoint* /*target*/) {}
    // The driver moved from a junction node onto its chosen branch.
    virtual void OnJunctionTaken() {}
    // Housekeeping: limit and despawn distance of the zone.
    void ZoneLimits();
    // A fresh life: every per-life field of the shared state back to its start.
    void ResetDriving(Waypoint* start, Transform* centre);
    void ForgetRegulators();

    // The shared rows of the trigger table; true when one matched.
    bool EnterShared(Collider& other);
    void ExitShared(Collider& other);
    void RemoveObstacle(const Collider& c);
    // Drops listed vehicles no longer touching the front trigger's box.
    void PruneObstacles();
    // The check every 3 s: back to the pool beyond the despawn distance
    // (true), else the lights on exactly at night (asked of `main`, or of
    // the game being played).
    bool DistanceAndLightsCheck(Session* main);
    virtual void Lights(bool on) = 0;
    void Stop() { inputSteer = inputTorque = 0; }

private:
    // The torque rules in order; true when a held regulator decided.
    bool HeldRules();
};

} // namespace furrow
