/*
 * Steers a vehicle round a closed ring of points by pure pursuit and turns the result into gas,
 * brake and steering values. Drive loads the points from a parent's children and picks the nearest
 * as the start. Each Inputs call then advances currentWaypoint, places an aim on the path ahead,
 * and derives steering from that aim and speed from the bends. FixedUpdate works on the rigidbody
 * instead, capping its speed and recording speed and lean while driving is set. Awake must have
 * found the vehicle and rigidbody first.
 */
#include "vehicles/AutoDrive.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehiclephysics/Axles.h"
#include "vehicles/Implement.h"
#include "vehicles/Vehicle.h"
#include <algorithm>
#include <cmath>

namespace furrow {

FURROW_COMPONENT(AutoDrive)

namespace {

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// Middle of an axle's wheel mounts in the world, false without wheels.
bool AxleMiddle(const Axle& a, Vector3& out) {
    const WheelCollider* l = a.leftWheel.get();
    const WheelCollider* r = a.rightWheel.get();
    if (!l || !r) return false;
    out = (l->transform()->TransformPoint(l->center) + r->transform()->TransformPoint(r->center)) * 0.5f;
    return true;
}

} // namespace

void AutoDrive::Configure(Config& cfg) {
    cfg.Read("max_speed", max_speed);
    // Written as a negated range so that NaN, which fails both comparisons, is reported too.
    if (!(max_speed > 0 && max_speed <= 50)) cfg.Error("max_speed: expected 0 to 50 metres per second");
}

void AutoDrive::Awake() {
    vehicle = GetComponent<Vehicle>();
    rigidbody = GetComponent<Rigidbody>();
}

// Stopping keeps the points and last inputs. Starting with a null w empties the list, and Inputs
// then just repeats its stored values.
void AutoDrive::Drive(bool on, Transform* w) {
    driving = on;
    if (!on) return;
    lowestUp_ = 1;
    topSpeed_ = 0;
    GetAllChildren(w, waypoints);
    currentWaypoint = GetNearestWaypoint();
}

void AutoDrive::GetAllChildren(Transform* t, std::vector<Ref<Transform>>& out) {
    out.clear();
    if (!t) return;
    out.reserve(t->children().size());
    for (Transform* c : t->children()) out.emplace_back(c);
}

int AutoDrive::GetNearestWaypoint() const {
    const Vector3 here = transform()->position();
    float best = kSearchDistance;
    // Index 0 is also the answer when the list is empty or no point lies within kSearchDistance.
    int index = 0;
    for (size_t i = 0; i < waypoints.size(); ++i) {
        const Transform* p = waypoints[i].get();
        if (!p) continue;
        const float d = Vector3::Distance(here, p->position());
        if (d < best) {
            best = d;
            index = static_cast<int>(i);
        }
    }
    return index;
}

// The point the path is followed from: the middle of the axle that does not
// steer (the rear one of a tractor, the front one of a combine).
Vector3 AutoDrive::Reference() const {
    Vector3 p = transform()->position();
    const Vehicle* v = vehicle.get();
    const Axles* ax = v ? v->axles.get() : nullptr;
    if (!ax) return p;
    const Axle& fixed = std::fabs(ax->rearAxle.maxSteeringAngle) <= std::fabs(ax->frontAxle.maxSteeringAngle)
                            ? ax->rearAxle
                            : ax->frontAxle;
    // AxleMiddle leaves p untouched when a wheel is missing, so the vehicle's own position stands
    // in.
    AxleMiddle(fixed, p);
    return p;
}

void AutoDrive::Inputs(float& gas, float& brake, float& steer) {
    const int n = static_cast<int>(waypoints.size());
    Transform* t = transform();
    // Wraps negative indices too: with n = 5, -1 gives (-1 + 5) % 5 = 4. The bounds test below
    // runs first, so n = 0 never gets here.
    auto point = [&](int i) -> const Transform* { return waypoints[static_cast<size_t>((i % n + n) % n)].get(); };
    if (currentWaypoint < 0 || currentWaypoint >= n || !point(currentWaypoint)) {
        gas = inputTorque;
        brake = brake_;
        steer = inputSteer;
        return;
    }
    const Vector3 here = Flat(Reference());
    const Rigidbody* rb = rigidbody.get();
    const float speed = rb ? Vector3::Dot(rb->velocity(), t->forward()) : 0.0f;

    // Onwards past the points reached or left behind.
    for (int guard = 0; guard < n; ++guard) {
        const Transform* p = point(currentWaypoint);
        const Transform* before = point(currentWaypoint - 1);
        if (!p) break;
        const Vector3 at = Flat(p->position());
        const Vector3 dir = before ? at - Flat(before->position()) : Flat(t->forward());
        const bool reached = Vector3::Distance(here, at) < kReachDistance;
        // A point missed sideways counts as passed once the vehicle is beyond it along the
        // incoming segment, but only within 4 * 1.5 = 6 m.
        const bool passed = Vector3::Dot(dir, here - at) > 0 && Vector3::Distance(here, at) < 4 * kReachDistance;
        if (!reached && !passed) break;
        currentWaypoint = (currentWaypoint + 1) % n;
    }

    // The point to steer for: a look-ahead along the path, longer the faster.
    const float look = std::clamp(2.5f + 0.8f * std::fabs(speed), 4.0f, 8.0f);
    Vector3 aim = Flat(point(currentWaypoint) ? point(currentWaypoint)->position() : here);
    float curve = 0;  // the sharpest bend ahead within twice the look-ahead
    {
        Vector3 from = here;
        float walked = 0;
        // An aim already outside the look-ahead circle is kept, and the walk below then only
        // measures bends.
        bool found = Vector3::Distance(here, aim) >= look;
        Vector3 lastDir = Flat(t->forward()).normalized();
        for (int k = 0; k < n && walked < 2 * look; ++k) {
            const Transform* p = point(currentWaypoint + k);
            if (!p) break;
            const Vector3 at = Flat(p->position());
            const Vector3 seg = at - from;
            const float len = seg.magnitude();
            if (len > 1e-3f) {
                const Vector3 dir = seg / len;
                // Curvature is the turn angle over the segment length: 90 degrees into 5 m gives
                // 1.57 / 5 = 0.31. The 1 m floor keeps close points from exaggerating it, and k =
                // 0 is only the way to the path.
                if (k > 0) curve = std::max(curve, Vector3::Angle(lastDir, dir) * Mathf::Deg2Rad / std::max(len, 1.0f));
                lastDir = dir;
            }
            if (!found && Vector3::Distance(here, at) >= look) {
                // Where the segment crosses the look-ahead circle.
                const Vector3 d = seg, f = from - here;
                // Solves |f + u * d| = look. The segment starts inside the circle and ends
                // outside, so the larger root is the exit. Starting 3 m ahead, ending 9 m ahead,
                // with look 4: a = 36, b = 36, c = -7, u = 1/6, so the aim is 4 m ahead.
                const float a = Vector3::Dot(d, d), b = 2 * Vector3::Dot(f, d), c = Vector3::Dot(f, f) - look * look;
                const float disc = std::max(b * b - 4 * a * c, 0.0f);
                const float u = a > 0 ? std::clamp((-b + std::sqrt(disc)) / (2 * a), 0.0f, 1.0f) : 1.0f;
                aim = from + d * u;
                found = true;
            }
            walked += len;
            from = at;
        }
    }
    aim_ = aim;

    // Pure pursuit: the circle through the reference point and the aim.
    const Vector3 local = t->InverseTransformDirection(aim - here);
    // The 0.5 m floor keeps the division below finite when the aim lies on the reference point.
    const float dist = std::max(std::sqrt(local.x * local.x + local.z * local.z), 0.5f);
    float kappa = 2.0f * local.x / (dist * dist);  // positive: a right turn
    // For an aim straight behind, the formula above would give nearly zero and drive on away from
    // it.
    if (local.z < 0) kappa = local.x >= 0 ? 2.0f / dist : -2.0f / dist;  // behind: turn round firmly
    float s = 0;
    if (const Vehicle* v = vehicle.get(); v && v->axles) {
        const Axles& ax = *v->axles;
        Vector3 front, rear;
        const float wheelbase = AxleMiddle(ax.frontAxle, front) && AxleMiddle(ax.rearAxle, rear)
                                    ? Vector3::Distance(front, rear)
                                    : 2.5f;
        // Front and rear steering add up (the rear turns the other way).
        const float lock = (ax.frontAxle.maxSteeringAngle - ax.rearAxle.maxSteeringAngle) * Mathf::Deg2Rad;
        // Without usable steering lock s stays 0, which avoids dividing by zero. Otherwise kappa
        // 0.16 and wheelbase 2.5 give atan(0.4) = 0.38 rad, about 0.54 of a 40 degree lock.
        if (std::fabs(lock) > 1e-3f) s = std::atan(kappa * wheelbase) / lock;
    }
    steer = inputSteer = std::clamp(s, -1.0f, 1.0f);

    // Speed: the limit, less in the bends and while the aim is far off the
    // bonnet; the pedals hold it.
    float target = max_speed;
    const float bend = std::max(curve, std::fabs(kappa));
    // From v * v * bend = kTurnAcceleration: a bend of 0.3 allows sqrt(1.2 / 0.3) = 2 m/s.
    if (bend > 1e-3f) target = std::min(target, std::sqrt(kTurnAcceleration / bend));
    // Keeps a crawl of 1.5 m/s, or max_speed if lower, so that a sharp bend cannot stall the
    // vehicle.
    target = std::max(target, std::min(1.5f, max_speed));
    const float err = target - speed;
    gas = inputTorque = std::clamp(err * 2.0f, 0.0f, 1.0f);
    // Up to 0.3 m/s too fast, neither pedal is pressed, which stops them alternating around the
    // target; 1 m/s too fast brakes at 0.4.
    brake = brake_ = err < -0.3f ? std::clamp(-err * 0.4f, 0.0f, 1.0f) : 0.0f;
}

// Never faster than its limit.
void AutoDrive::FixedUpdate() {
    if (!driving) return;
    Rigidbody* rb = rigidbody.get();
    if (!rb) return;
    const Vector3 v = rb->velocity();
    const float speed = v.magnitude();
    // Scales the whole vector, so the direction stays the same.
    if (speed >= max_speed && speed > 0) rb->SetVelocity(v / speed * max_speed);
    topSpeed_ = std::max(topSpeed_, std::min(speed, max_speed));
    lowestUp_ = std::min(lowestUp_, transform()->up().y);
    if (const Vehicle* veh = vehicle.get())
        if (const Implement* i = veh->trailer.get()) lowestUp_ = std::min(lowestUp_, i->transform()->up().y);
}

} // namespace furrow
