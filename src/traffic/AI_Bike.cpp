#include "traffic/AI_Bike.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/pool/SpawnPool.h"
#include "session/Session.h"
#include "traffic/AI_TrafficBikes.h"
#include "traffic/Lane.h"
#include "traffic/TrafficLayers.h"
#include "traffic/TrafficPool.h"
#include "traffic/Waypoint.h"

namespace furrow {

FURROW_COMPONENT(AI_Bike)

void AI_Bike::Configure(Config& c) {
    c.Read("front_trigger", front_trigger);
    c.Read("shadow", shadow);
    c.Read("engine_sound", engine_sound);
    c.Read("far", far);
    c.Read("poz_spate", poz_spate);
    c.Read("stop", stop);
}

void AI_Bike::Awake() {
    rigidbody = GetComponent<Rigidbody>();
    obstacles_in_front.reserve(8);
    traffic::KeepSensorsOffTheRoadTriggers();
    Body();  // found now, while the pool makes its copies
}

void AI_Bike::Initiate(AI_TrafficBikes* spawner, Waypoint* waypoint, Transform* centre) {
    trafficScript = spawner;
    ResetDriving(waypoint, centre);
    hw_max_speed = static_cast<float>(Random::Range(15, 25));
    ZoneLimits();
    last_prune_ = Time::time;
    Lights(lights);
    StopLights(false);
    go = true;
}

void AI_Bike::Lights(bool on) {
    lights = on;
    if (GameObject* g = far.get()) g->SetActive(on);
    if (GameObject* g = poz_spate.get()) g->SetActive(on);
}

void AI_Bike::StopLights(bool on) {
    if (GameObject* g = stop.get()) g->SetActive(on);
}

void AI_Bike::KillMe() {
    if (!go) return;
    ForgetRegulators();
    obstacles_in_front.clear();
    if (AI_TrafficBikes* s = trafficScript.get()) s->DecreaseCars();
    go = false;
    SpawnPool* pool = traffic::Pool();
    if (!pool || !pool->Despawn(gameObject())) gameObject()->SetActive(false);
}

void AI_Bike::FixedUpdate() {
    if (!go || Session::paused) return;
    Navigate({4.0f, 1.5f, 3.0f});
    if (!go) return;
    const float dt = Time::fixedDeltaTime;
    Transform* t = transform();
    maxSpeed_toSet = SpeedTarget();
    Vector3 v = NextVelocity(t->forward() * std::max(current_speed, 0.001f), t->forward(), inputTorque, maxSpeed_toSet, dt);
    if (inputTorque <= 0 && zone == 2) v = v - v * Mathf::Clamp01(dt);
    current_speed = v.magnitude();
    // Heading eases toward the waypoint while the road ahead is free.
    Quaternion rot = t->rotation();
    if (!obstacle)
        if (Waypoint* w = curr_waypoint.get()) {
            Vector3 to = w->transform()->position() - t->position();
            to.y = 0;
            if (to.sqrMagnitude() > 1e-6f) rot = Quaternion::Slerp(rot, Quaternion::LookRotation(to), 2 * dt);
        }
    wheel_steer_factor = inputSteer;
    Vector3 next = t->position() + (rot * Vector3::forward()) * (current_speed * dt);
    if (Rigidbody* rb = rigidbody.get(); rb && rb->isKinematic()) {
        rb->MovePosition(next);
        rb->MoveRotation(rot);
    } else {
        t->SetPositionAndRotation(next, rot);
    }
}

void AI_Bike::LateUpdate() {
    if (!go || Session::paused || !player) return;
    const float now = Time::time;
    ZoneLimits();
    if (Collider* f = front_trigger.get())
        f->transform()->SetLocalEulerAngles({0, current_speed > 1 ? inputSteer * 10.0f : 0.0f, 0});
    if (now - last_prune_ >= 2) {
        last_prune_ = now;
        PruneObstacles();
    }
    obstacle = !obstacles_in_front.empty();
    StopLights(obstacle);
    Watch();
    if (DistanceAndLightsCheck(trafficScript ? trafficScript->main.get() : nullptr)) return;
}

void AI_Bike::OnTriggerEnter(Collider& other) {
    if (!go || EnterShared(other)) return;
    // The stand-in waits at lane checks as cars do.
    if (other.CompareTag("start_lane_check")) {
        CheckLane* check = other.GetComponent<CheckLane>();
        lane = check ? check->lane.get() : nullptr;
        checking_lane = true;
    } else if (other.CompareTag("lane_check") && checking_lane) {
        checking_lane = false;
        lane.reset();
    }
}

void AI_Bike::OnTriggerExit(Collider& other) {
    if (!go) return;
    ExitShared(other);
    if (other.CompareTag("lane_check")) lane.reset();
}

} // namespace furrow
