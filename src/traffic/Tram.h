#pragma once
// The tram: one vehicle round a closed loop of points on its rails. Each
// physics step it steers toward the point it drives to (the sine of the
// bearing times 5, turning by that many degrees a step), eases its speed
// toward `maxSpeed_toSet` while it may drive and brakes hard while it may
// not, and moves on along its heading. It waits at a red light (a
// "semaforOff" trigger it runs into holds it, a "semaforOn" one lets it
// through) and for anything within 6 m in front on its ray's layers. Past
// the last point it goes on to the first: the loop is closed, so it never
// needs putting back.
//
// The tram is a kinematic body riding at the rails' height: nothing pushes
// it off its loop and it never falls; it pushes what it meets, which is
// why it looks ahead and stops.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include <vector>

namespace furrow {

class Collider;
class Rigidbody;
class SemaforPart;
class Transform;

class Tram : public Behaviour {
public:
    std::vector<Ref<Transform>> waypoints;  // the loop, in driving order
    int currentWaypoint = 0;
    float inputSteer = 0, inputTorque = 0;
    float maxSpeed_toSet = 5;
    bool obstacle = false;
    Ref<Transform> ray_F;  // where the ray starts, along its forward axis
    int myLayerMask = 0;
    bool avoidObs = false;
    bool go = false;
    Ref<SemaforPart> semafor;
    float last_update_init = 0;
    Ref<Rigidbody> rigidbody;

    // Metres per second along its heading.
    float Speed() const { return speed_; }
    // Laps completed since it started.
    int Laps() const { return laps_; }
    // Furthest it has been from the line of its loop (metres, level).
    float Straying() const { return straying_; }
    // Touches of a traffic car or bike since it started.
    int Touches() const { return touches_; }

    void Configure(Config& c) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& c) override;

private:
    Vector3 Point(int i) const;
    int Count() const { return static_cast<int>(points_.size()); }
    float DistanceToLoop(const Vector3& p) const;
    std::vector<Vector3> points_;
    float speed_ = 0;
    float height_ = 0;  // the rails' height: the level it rides at
    int laps_ = 0;
    int touches_ = 0;
    float straying_ = 0;
};

} // namespace furrow
