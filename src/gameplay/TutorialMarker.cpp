/*
 * Point stores the target and switches the arrow object; LateUpdate then asks anchor for the
 * target's current top and moves this component's own object above it, so a moving target needs no
 * further calls.
 */
#include "gameplay/TutorialMarker.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include <cmath>

namespace furrow {

FURROW_COMPONENT(TutorialMarker)

void TutorialMarker::Configure(Config& cfg) {
    cfg.Read("arrow", arrow);
    cfg.Read("height", height);
    cfg.Read("bob", bob);
}

void TutorialMarker::Start() {
    // A target given before Start keeps its arrow showing.
    if (!target_)
        if (GameObject* a = arrow.get()) a->SetActive(false);
}

void TutorialMarker::Point(Transform* target) {
    target_ = target;
    if (GameObject* a = arrow.get()) a->SetActive(target != nullptr);
    // Places the marker at once instead of waiting for the next frame's pass.
    LateUpdate();
}

bool TutorialMarker::shown() const {
    GameObject* a = arrow.get();
    return target_ && a && a->activeInHierarchy();
}

// The top of the target's first collider (a field's trigger spans the field,
// a machine's its body), else the target's own place.
Vector3 TutorialMarker::anchor() const {
    Transform* t = target_.get();
    if (!t) return transform()->position();
    if (Collider* c = t->gameObject()->GetComponentInChildren<Collider>()) {
        Bounds b = c->bounds();
        Vector3 top = b.center;
        top.y = b.max().y;
        return top;
    }
    return t->position();
}

void TutorialMarker::LateUpdate() {
    if (!target_) {
        if (GameObject* a = arrow.get(); a && a->activeSelf()) a->SetActive(false);
        return;
    }
    const float t = Time::time;
    Vector3 p = anchor();
    // With height 7 and bob 0.6 the offset swings between 6.4 and 7.6 metres, about every 2.5
    // seconds.
    p.y += height + bob * std::sin(t * 2.5f);
    // Turns 60 degrees a second, a full circle in 6 seconds.
    transform()->SetPositionAndRotation(p, Quaternion::Euler(0, std::fmod(t * 60.0f, 360.0f), 0));
}

} // namespace furrow
