#include "platform/walker/Walker.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include <algorithm>
#include <cmath>

namespace furrow {

FURROW_COMPONENT(Walker)

namespace {
constexpr float kGravity = 9.81f;
constexpr float kMaxDrop = 500.0f;  // how far below the feet ground is looked for
constexpr float kSkin = 0.02f;

float Input01(float v) { return std::isfinite(v) ? Mathf::Clamp(v, -1.0f, 1.0f) : 0.0f; }

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v.normalized();
}
} // namespace

void Walker::Configure(Config& cfg) {
    cfg.Read("speed", speed);
    cfg.Read("radius", radius);
    cfg.Read("height", height);
    cfg.Read("eyeHeight", eyeHeight);
    cfg.Read("stepHeight", stepHeight);
    cfg.Read("maxPitch", maxPitch);
    cfg.Read("groundHeight", groundHeight);
    cfg.Read("groundMask", groundMask);
    cfg.Read("target", target);
}

void Walker::Awake() {
    if (target) return;
    if (Transform* eye = transform()->Find("Eye")) {
        target = eye;
        return;
    }
    GameObject* eye = GameObject::Create("Eye", transform());
    eye->transform()->SetLocalPosition({0, eyeHeight, 0});
    target = eye->transform();
}

void Walker::Look(float yaw, float pitchDegrees) {
    if (std::isfinite(yaw) && yaw != 0) transform()->Rotate(Vector3::up(), yaw, Space::World);
    if (!std::isfinite(pitchDegrees)) return;
    pitch_ = Mathf::Clamp(pitch_ + pitchDegrees, -maxPitch, maxPitch);
    if (Transform* eye = target.get()) {
        Vector3 e = eye->localEulerAngles();
        eye->SetLocalEulerAngles({pitch_, e.y, 0});
    }
}

Vector3 Walker::eyePosition() const {
    if (Transform* eye = target.get()) return eye->position();
    return transform()->position() + Vector3::up() * eyeHeight;
}

float Walker::GroundAt(const Vector3& feet) const {
    RaycastHit hit;
    Vector3 from = feet + Vector3::up() * height;
    if (Physics::Raycast(from, Vector3::down(), hit, height + kMaxDrop, groundMask, QueryTriggerInteraction::Ignore))
        return hit.point.y;
    return groundHeight;  // no ground under the walker: the flat ground height
}

void Walker::Step(float dt) {
    if (!(dt > 0)) return;
    Transform* t = transform();
    Vector3 pos = t->position();
    Vector3 move = Flat(t->forward()) * Input01(vertical) + Flat(t->right()) * Input01(horizontal);
    if (move.sqrMagnitude() > 1) move = move.normalized();
    move *= speed * dt;

    // Walls: rays at knee height along the walk and 60 degrees to either
    // side find the nearest wall being walked into; the walker goes up to
    // radius from its face, then along it (twice, for corners).
    const Vector3 knee = pos + Vector3::up() * (stepHeight + kSkin);
    static const Quaternion kFan[] = {Quaternion::identity(), Quaternion::AngleAxis(60, Vector3::up()),
                                      Quaternion::AngleAxis(-60, Vector3::up())};
    for (int pass = 0; pass < 2 && move.sqrMagnitude() > 1e-10f; ++pass) {
        const float len = move.magnitude();
        const Vector3 dir = move / len;
        float nearest = Mathf::Infinity;
        Vector3 wall;
        for (const Quaternion& q : kFan) {
            Vector3 ray = q * dir;
            RaycastHit hit;
            if (!Physics::Raycast(knee, ray, hit, len + radius, groundMask, QueryTriggerInteraction::Ignore)) continue;
            Vector3 n = Flat(hit.normal);
            float facing = -Vector3::Dot(ray, n);
            if (n.sqrMagnitude() < 0.5f || facing <= 0.01f || Vector3::Dot(move, n) >= 0) continue;
            float distance = hit.distance * facing;  // from the knee to the wall's face
            if (distance < nearest) { nearest = distance; wall = n; }
        }
        if (nearest == Mathf::Infinity) break;
        float into = Vector3::Dot(move, wall);
        float approach = std::min(-into, std::max(0.0f, nearest - radius));
        move = move - wall * into - wall * approach;
    }

    Vector3 next = pos + move;
    float ground = GroundAt(next);
    if (ground > pos.y + stepHeight) {
        // Too high to step onto: stay where we were. (When the ground here is
        // as high, the walker was put below the surface and climbs onto it.)
        float here = GroundAt(pos);
        if (here <= pos.y + stepHeight) {
            next = pos;
            ground = here;
        }
    }
    if (next.y <= ground + kSkin || (grounded_ && next.y - ground <= stepHeight)) {
        next.y = ground;  // on the ground, also walking down a slope or a step
        fallSpeed_ = 0;
        grounded_ = true;
    } else {
        fallSpeed_ += kGravity * dt;
        next.y -= fallSpeed_ * dt;
        grounded_ = next.y <= ground;
        if (grounded_) { next.y = ground; fallSpeed_ = 0; }
    }
    t->SetPosition(next);
}

void Walker::Update() { Step(Time::deltaTime); }

} // namespace furrow
