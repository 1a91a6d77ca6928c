#include "traffic/TrafficDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "session/Session.h"
#include "traffic/Lane.h"
#include "traffic/CaleFerata.h"
#include "traffic/CedeazaTrecerea.h"
#include "traffic/Semafor.h"
#include "traffic/TrafficTags.h"
#include "traffic/TrafficLayers.h"
#include "traffic/Waypoint.h"
#include <algorithm>

namespace furrow {

namespace {
// Below this a vector has no direction to speak of.
constexpr float kTiny = 1e-4f;
}

float TrafficDriver::Lateral(const Transform& self, const Vector3& target) {
    Vector3 me = self.position();
    Vector3 u = self.InverseTransformPoint({target.x, me.y, target.z});
    float len = u.magnitude();
    // A target right on the driver gives no bearing: a NaN here would reach
    // the wheels and the body.
    if (!(len > kTiny)) return 0;
    return u.x / len * 5.0f;
}

Vector3 TrafficDriver::NextVelocity(const Vector3& v, const Vector3& forward, float torque, float target, float dt) {
    Vector3 velocity = v;
    // Rolling back (a bump, a push, the suspension settling at a stop): the
    // rules would carry on along the backward direction and drive the car
    // in reverse, faster and faster.
    if (Vector3::Dot(velocity, forward) < 0) velocity = forward * 0.00002f;
    float s = velocity.magnitude();
    Vector3 d = s > 0.00001f ? velocity / s : Vector3{};
    if (torque > 0.5f) return d * (s + (target - s) * Mathf::Clamp01(0.7f * dt));
    if (torque > 0.3f) return d * (s + (4.5f - s) * Mathf::Clamp01(dt));
    if (torque > 0) return d * (s + (4.0f - s) * Mathf::Clamp01(2 * dt));
    return velocity + (d * 0.0001f - velocity) * Mathf::Clamp01(6.5f * dt);
}

float TrafficDriver::SpeedTarget() const {
    if (zone != 2) return max_speed_allowed;
    // A sharp bearing would give a target below standstill, and the speed
    // rule would then drive the car backwards: stopping is the most it asks.
    return std::max(max_speed_allowed - 25.0f * std::fabs(inputSteer), 0.0f);
}

void TrafficDriver::ZoneLimits() {
    switch (zone) {
    case 1: despawn_distance = 250; max_speed_allowed = slow_max_speed; break;
    case 2: despawn_distance = 350; max_speed_allowed = hw_max_speed; break;
    default: despawn_distance = 250; max_speed_allowed = normal_max_speed; break;
    }
}

bool TrafficDriver::Held() const {
    return semafor || cedeaza_trecerea || caleferata || trecere_pietoni || lane;
}

const char* TrafficDriver::HeldName() const {
    if (semafor) return "light";
    if (cedeaza_trecerea) return "give_way";
    if (caleferata) return "crossing";
    if (trecere_pietoni) return "crossing_zone";
    if (lane) return "lane";
    return "none";
}

void TrafficDriver::ForgetRegulators() {
    semafor.reset();
    cedeaza_trecerea.reset();
    caleferata.reset();
    trecere_pietoni.reset();
    lane.reset();
}

void TrafficDriver::ResetDriving(Waypoint* start, Transform* centre) {
    curr_waypoint = start;
    player = centre;
    intersection_next_wp = 0;
    int z = start ? start->Zone() : -1;
    zone = z >= 0 ? z : 0;
    ZoneLimits();
    waypoint_passed = 1;
    inputSteer = inputTorque = 0;
    obstacle = false;
    obstacles_in_front.clear();
    slowdown_on_turn = slowdown_on_intersection = low_speed = false;
    ForgetRegulators();
    checking_lane = false;
    lastTime = Time::time;
    current_speed = 0;
    wheel_steer_factor = 0;
    wheel_rotation = Vector3{};
    StartWatch();
}

// ---------------------------------------------------------------- navigation

bool TrafficDriver::HeldRules() {
    // Each held regulator, in this order, decides alone: drive on and forget
    // it once it lets the driver go, else stand with straight wheels.
    auto decide = [&](bool free, auto& held) {
        if (free) {
            inputTorque = 1;
            held.reset();
        } else {
            Stop();
        }
        return true;
    };
    if (SemaforPart* s = semafor.get()) return decide(s->isOn, semafor);
    // A give-way: wait while a driver with the right of way is in the
    // junction's control box, go once it is empty.
    if (CedeazaTrecerea* g = cedeaza_trecerea.get()) return decide(!g->isBusy, cedeaza_trecerea);
    if (CaleFerata* x = caleferata.get()) return decide(x->traffic_go, caleferata);
    if (GameObject* z = trecere_pietoni.get()) return decide(!z->CompareTag(traffic::kWalkerInZone), trecere_pietoni);
    if (Lane* l = lane.get()) return decide(!l->occupied, lane);
    return false;
}

void TrafficDriver::Navigate(const PassRadii& radii) {
    Waypoint* c = curr_waypoint.get();
    if (!c) return;
    if (c->IsDeadEnd()) {
        KillMe();
        return;
    }
    waypoint_passed = c->is_intersection ? radii.junction : zone == 2 ? radii.highway : radii.normal;
    Transform& t = *transform();
    const Vector3 me = t.position();
    const Vector3 wp = c->transform()->position();
    const Vector3 v = t.InverseTransformPoint({wp.x, me.y, wp.z});
    const bool passed = v.magnitude() < waypoint_passed || Vector3::Distance(me, wp) < waypoint_passed;
    if (!passed) {
        inputSteer = Lateral(t, wp);
        if (HeldRules()) return;
        inputTorque = obstacle                     ? 0.0f
                      : slowdown_on_turn           ? 0.4f
                      : slowdown_on_intersection   ? 0.2f
                      : low_speed                  ? 0.4f
                                                   : 1.0f;
        return;
    }

    const bool bike = RidesBikeWays();
    Waypoint* n = c->Next(0);
    // The branch of the junction one node ahead is drawn now.
    if (n->NextCount(bike) > 1) {
        intersection_next_wp = Random::Range(0, n->NextCount(bike));
        if (Waypoint* target = n->Next(static_cast<size_t>(intersection_next_wp), bike)) OnBranchDrawn(target);
    }
    if (c->NextCount(bike) > 1) {
        // At a junction node: onto the branch drawn for it.
        Waypoint* branch =
            intersection_next_wp >= 0 ? c->Next(static_cast<size_t>(intersection_next_wp), bike) : nullptr;
        if (branch) {
            curr_waypoint = branch;
            OnJunctionTaken();
        }
    } else {
        curr_waypoint = n;
        // Two nodes ahead, past no junction: slow down if the road turns.
        Waypoint* m = n->Next(0);
        if (m && !m->is_intersection) {
            Waypoint* k = m->Next(0);
            if (k && !k->is_intersection) slowdown_on_turn = IsTurn(Lateral(t, k->transform()->position()));
        }
    }
    if (Waypoint* now = curr_waypoint.get()) {
        int z = now->Zone();
        if (z >= 0) zone = z;
    }
}

// ---------------------------------------------------------------- triggers

bool TrafficDriver::EnterShared(Collider& other) {
    const std::string& tag = other.tag();
    if (tag == traffic::kLightOn || tag == traffic::kLightOff) {
        semafor = other.GetComponent<SemaforPart>();
        return true;
    }
    if (tag == traffic::kCrossingStop) {
        GameObject* parent = other.gameObject()->parentObject();
        caleferata = parent ? parent->GetComponent<CaleFerata>() : nullptr;
        return true;
    }
    if (tag == traffic::kWalkerInZone) {
        trecere_pietoni = other.gameObject();
        return true;
    }
    if (tag == traffic::kGiveWayApproach) {
        GameObject* parent = other.gameObject()->parentObject();
        cedeaza_trecerea = parent ? parent->GetComponent<CedeazaTrecerea>() : nullptr;
        return true;
    }
    if (tag == traffic::kGiveWayControl) {
        GameObject* parent = other.gameObject()->parentObject();
        if (CedeazaTrecerea* g = parent ? parent->GetComponent<CedeazaTrecerea>() : nullptr) g->CarEntered(this);
        return true;
    }
    if (tag == traffic::kLaneCheckStart) {
        CheckLane* check = other.GetComponent<CheckLane>();
        lane = check ? check->lane.get() : nullptr;
        checking_lane = true;
        return true;
    }
    if (tag == traffic::kLaneCheckEnd) {
        if (checking_lane) {
            checking_lane = false;
            lane.reset();
        }
        return true;
    }
    if (tag == traffic::kPlayerCarTag || tag == traffic::kTrafficTag) {
        // Only bodies are obstacles (another car's front trigger is never tagged).
        if (!other.isTrigger()) obstacles_in_front.emplace_back(&other);
        return true;
    }
    return false;
}

void TrafficDriver::ExitShared(Collider& other) {
    const std::string& tag = other.tag();
    if (tag == traffic::kLightOn || tag == traffic::kLightOff) semafor.reset();
    if (tag == traffic::kCrossingStop || tag == traffic::kCrossingGo) caleferata.reset();
    if (tag == traffic::kWalkerInZone) trecere_pietoni.reset();
    if (tag == traffic::kLaneCheckEnd) lane.reset();
    if (tag == traffic::kPlayerCarTag || tag == traffic::kTrafficTag) RemoveObstacle(other);
}

void TrafficDriver::RemoveObstacle(const Collider& c) {
    auto it = std::find_if(obstacles_in_front.begin(), obstacles_in_front.end(),
                           [&](const Ref<Collider>& r) { return r.get() == &c; });
    if (it != obstacles_in_front.end()) obstacles_in_front.erase(it);
}

void TrafficDriver::PruneObstacles() {
    Collider* front = front_trigger.get();
    if (!front) {
        obstacles_in_front.clear();
        return;
    }
    const Bounds fb = front->bounds();
    std::erase_if(obstacles_in_front, [&](const Ref<Collider>& r) {
        Collider* c = r.get();
        return !c || !c->isActiveAndEnabled() || !c->bounds().Intersects(fb);
    });
}

bool TrafficDriver::DistanceAndLightsCheck(Session* main) {
    if (Time::time - lastTime < 3.0f) return false;
    lastTime = Time::time;
    if (DistanceToPlayer() > static_cast<float>(despawn_distance)) {
        KillMe();
        return true;
    }
    if (!main) main = Session::Current();
    Lights(main && main->IsNight());
    return false;
}

} // namespace furrow
