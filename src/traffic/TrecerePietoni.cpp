/*
 * Takes the walker of a pedestrian crossing between walking, waiting at the kerb and lying knocked
 * down, and tells the traffic through tags. Each LateUpdate turns the walker's position into tags
 * on the trigger boxes, then pauses or resumes its path according to the vehicles in the
 * crossing's area. A PedestrianHit event leads to Hit, which hands the body to the ragdoll, and
 * LateUpdate calls ResetWalker once OutOfSight agrees. The flags down_ and held_at_kerb_ carry
 * this state from frame to frame.
 */
#include "traffic/TrecerePietoni.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/scene/Camera.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include "session/Session.h"
#include "traffic/TrafficDriver.h"
#include "traffic/TrafficPool.h"
#include "traffic/TrafficTags.h"

namespace furrow {

FURROW_COMPONENT(TrecerePietoni)

namespace {
// A missing or disabled box contains nothing, so its stop zone or marker falls back to untagged.
bool Inside(const Ref<BoxCollider>& box, const Vector3& p) {
    const BoxCollider* b = box.get();
    return b && b->isActiveAndEnabled() && b->bounds().Contains(p);
}
void Tag(const Ref<BoxCollider>& box, bool on, const char* tag) {
    if (BoxCollider* b = box.get()) traffic::Retag(*b->gameObject(), on ? tag : traffic::kUntagged);
}
} // namespace

void TrecerePietoni::Configure(Config& c) {
    c.Read("anim", anim);
    c.Read("human", human);
    c.Read("path_script", path_script);
    c.Read("trigger_masini", trigger_masini);
    c.Read("trigger_om", trigger_om);
    c.Read("traffic_stop_0", traffic_stop_0);
    c.Read("traffic_stop_1", traffic_stop_1);
    c.Read("main_human_collider", main_human_collider);
    c.Read("reset_distance", reset_distance);
}

void TrecerePietoni::Awake() {
    Events<PedestrianHit>::Subscribe<&TrecerePietoni::OnPedestrianHit>(this);
    GameObject* h = human.get();
    // The parts that fall: what lies under the walker's own body.
    ragdoll_.Take(h ? h : nullptr);
}

// Without this the event would still refer to a destroyed object.
void TrecerePietoni::OnDestroy() { Events<PedestrianHit>::Unsubscribe(this); }

void TrecerePietoni::Start() {
    SetRagdoll(false);
    Tag(trigger_masini, false, nullptr);
}

void TrecerePietoni::SetRagdoll(bool on) { ragdoll_.Set(on); }

void TrecerePietoni::Hit() { Hit(Vector3{}); }

void TrecerePietoni::Hit(const Vector3& push) {
    // A second hit on a fallen walker changes nothing, so its push is not added to the first.
    if (down_) return;
    down_ = true;
    if (Collider* c = main_human_collider.get()) c->SetEnabled(false);
    ragdoll_.Set(true, push);
    if (PathFollower* p = path_script.get()) p->Pause();
    if (Animator* a = anim.get()) a->SetEnabled(false);
    held_at_kerb_ = false;
}

void TrecerePietoni::OnPedestrianHit(const PedestrianHit& e) {
    if (!e.at_crossing || !e.touched) return;
    GameObject* parent = e.touched->parentObject();
    // The event is not addressed to one crossing, so a hit on neither this walker nor a direct
    // child of this object is ignored.
    if (parent != gameObject() && e.touched != human.get()) return;
    // A velocity of (10, 0, 0) becomes a push of (8, 1.5, 0), the second part throwing the walker
    // upward.
    Hit(e.velocity * 0.8f + Vector3(0, 1.5f, 0));
}

void TrecerePietoni::ResetWalker() {
    ragdoll_.Set(false);
    ragdoll_.Restore();
    if (Collider* c = main_human_collider.get()) c->SetEnabled(true);
    // The animator is enabled before Play is called; one without a "walk" state is still enabled.
    if (Animator* a = anim.get()) {
        a->SetEnabled(true);
        if (a->HasState("walk")) a->Play("walk");
    }
    if (PathFollower* p = path_script.get()) p->Restart();
    down_ = false;
    held_at_kerb_ = false;
}

// A missing camera counts as out of sight, so a fallen walker is not left down for want of one.
// With the default of 60 m, a walker 12 m behind the camera is reset and one 8 m behind is not.
bool TrecerePietoni::OutOfSight() const {
    GameObject* h = human.get();
    if (!h) return true;
    Camera* cam = Camera::main();
    if (!cam) return true;
    Transform* ct = cam->transform();
    const Vector3 to = h->transform()->position() - ct->position();
    if (to.magnitude() > reset_distance) return true;
    // Behind the camera (and not right beside it).
    return Vector3::Dot(to, ct->forward()) < 0 && to.magnitude() > 10;
}

// Only live vehicles from the pool count, and without an area the answer is false, so the walker
// is never held. The callback cannot end the pool's walk, so once busy is set the remaining calls
// return at once.
bool TrecerePietoni::AreaHasTraffic() const {
    const BoxCollider* area = trigger_masini.get();
    if (!area) return false;
    const Bounds b = area->bounds();
    bool busy = false;
    traffic::ForEachOut<TrafficDriver>([&](TrafficDriver& d) {
        if (busy || !d.go) return;
        const Collider* body = d.Body();
        busy = body && body->bounds().Intersects(b);
    });
    return busy;
}

void TrecerePietoni::LateUpdate() {
    GameObject* h = human.get();
    if (!h) return;
    if (down_ && !Session::paused && OutOfSight()) ResetWalker();
    // Read after a possible reset, so that the tags follow where the walker is now.
    const Vector3 p = h->transform()->position();
    const bool onCrossing = Inside(trigger_masini, p);
    Tag(trigger_om, onCrossing, traffic::kWalkerOnCrossing);
    Tag(traffic_stop_0, Inside(traffic_stop_0, p), traffic::kWalkerInZone);
    Tag(traffic_stop_1, Inside(traffic_stop_1, p), traffic::kWalkerInZone);
    // At the kerb: the walker steps out only once no vehicle is on or just
    // before the crossing.
    PathFollower* path = path_script.get();
    // The tags are set before this return, so a fallen walker still keeps a stop zone it lies in
    // tagged.
    if (!path || down_) return;
    // Looked at five times a second while it waits.
    if (!(held_at_kerb_ || path->waiting()) || Time::time - last_area_check_ < 0.2f) return;
    last_area_check_ = Time::time;
    if (held_at_kerb_) {
        if (!AreaHasTraffic()) {
            held_at_kerb_ = false;
            path->Resume();
        }
    } else if (!onCrossing && AreaHasTraffic()) {
        // A hold begins only off the crossing; on it, the walker would block the very traffic it
        // waits for. The flag also ensures that only a pause made here is resumed here.
        held_at_kerb_ = true;
        path->Pause();
    }
}

} // namespace furrow
