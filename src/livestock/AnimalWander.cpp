/*
 * Walks an animal about a square on the ground. SetPen gives the square and a first rest; from
 * then on Update either counts the rest down or turns and walks towards the chosen spot, and
 * arriving starts a new rest. Without a pen Update does nothing.
 */
#include "livestock/AnimalWander.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include <cmath>
#include <numbers>

namespace furrow {

FURROW_COMPONENT(AnimalWander)

void AnimalWander::Configure(Config& cfg) {
    cfg.Read("speed", speed);
    cfg.Read("turn_speed", turn_speed);
    if (speed < 0) {
        cfg.Error("speed: never negative");
        speed = 0;
    }
}

// A size of 0 or less means no pen. A walk under way is dropped, since its target may lie outside
// the new square.
void AnimalWander::SetPen(const Vector3& corner, float size) {
    corner_ = corner;
    size_ = size > 0 ? size : 0;
    walking_ = false;
    rest_ = Random::Range(1.0f, 5.0f);
}

bool AnimalWander::InPen(const Vector3& p) const {
    return size_ > 0 && p.x >= corner_.x - 0.01f && p.x <= corner_.x + size_ + 0.01f && p.z >= corner_.z - 0.01f &&
           p.z <= corner_.z + size_ + 0.01f;
}

void AnimalWander::PickTarget() {
    target_ = {corner_.x + Random::Range(0.0f, size_), transform()->position().y, corner_.z + Random::Range(0.0f, size_)};
    walking_ = true;
}

void AnimalWander::Update() {
    const float dt = Time::deltaTime;
    if (size_ <= 0 || dt <= 0) return;
    if (!walking_) {
        rest_ -= dt;
        if (rest_ <= 0) PickTarget();
        return;
    }
    Transform* t = transform();
    Vector3 at = t->position();
    Vector3 to{target_.x - at.x, 0, target_.z - at.z};
    const float dist = std::sqrt(to.x * to.x + to.z * to.z);
    if (dist < 0.2f) {
        walking_ = false;
        rest_ = Random::Range(2.0f, 6.0f);
        return;
    }
    // Turn towards the spot, walking only once roughly facing it.
    const float want = std::atan2(to.x, to.z) * 180.0f / std::numbers::pi_v<float>;
    const float yaw = t->eulerAngles().y;
    const float delta = Mathf::DeltaAngle(yaw, want);
    const float step = Mathf::Clamp(delta, -turn_speed * dt, turn_speed * dt);
    t->SetRotation(Quaternion::Euler(0, yaw + step, 0));
    // Tests the angle from before this frame's turn: 40 degrees off with 9 turned (90 a second for
    // 0.1 s) still means no step.
    if (std::fabs(delta) > 30) return;
    // Never past the spot, however long the frame. dist is at least 0.2 here, so the divisions
    // below have no zero.
    const float move = std::fmin(speed * dt, dist);
    Vector3 next{at.x + to.x / dist * move, at.y, at.z + to.z / dist * move};
    // An animal put down outside the pen is brought to its edge by its first step.
    next.x = Mathf::Clamp(next.x, corner_.x, corner_.x + size_);
    next.z = Mathf::Clamp(next.z, corner_.z, corner_.z + size_);
    t->SetPosition(next);
}

} // namespace furrow
