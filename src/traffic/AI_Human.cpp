#include "traffic/AI_Human.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/pool/SpawnPool.h"
#include "session/Session.h"
#include "traffic/AI_TrafficHumans.h"
#include "traffic/TrafficLayers.h"
#include "traffic/TrafficPool.h"

namespace furrow {

FURROW_COMPONENT(AI_Human)

void AI_Human::Configure(Config& c) {
    c.Read("speed", speed);
    c.Read("despawn_distance", despawn_distance);
}

void AI_Human::Awake() {
    rigidbody = GetComponent<Rigidbody>();
    traffic::KeepSensorsOffTheRoadTriggers();
    Body();  // found now, while the pool makes its copies
}

void AI_Human::Initiate(AI_TrafficHumans* spawner, const Vector3& a, const Vector3& b, Transform* centre) {
    if (Rigidbody* rb = rigidbody.get()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
    }
    trafficScript = spawner;
    player = centre;
    waypoints = {a, b};
    curr_wp = Random::Range(0, 2);
    lastTime = Time::time;
    StartWatch();
    go = true;
}

void AI_Human::KillMe() {
    if (!go) return;
    if (AI_TrafficHumans* s = trafficScript.get()) s->DecreaseCars();
    go = false;
    SpawnPool* pool = traffic::Pool();
    if (!pool || !pool->Despawn(gameObject())) gameObject()->SetActive(false);
}

void AI_Human::LateUpdate() {
    const float now = Time::time;
    if (go && now - lastTime >= 3) {
        lastTime = now;
        float d = DistanceToPlayer();
        if (d > static_cast<float>(despawn_distance)) {
            KillMe();
            return;
        }
    }
    if (!go || Session::paused) return;
    Watch();
    const float dt = Time::deltaTime;
    Transform* t = transform();
    Vector3 to = waypoints[static_cast<size_t>(curr_wp)] - t->position();
    to.y = 0;
    Quaternion rot = t->rotation();
    if (to.sqrMagnitude() > 1e-6f) rot = Quaternion::Slerp(rot, Quaternion::LookRotation(to), 5 * dt);
    t->SetPositionAndRotation(t->position() + (rot * Vector3::forward()) * (speed * dt), rot);
    if (to.magnitude() < 0.5f) curr_wp = 1 - curr_wp;
}

} // namespace furrow
