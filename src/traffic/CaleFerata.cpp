#include "traffic/CaleFerata.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "session/Session.h"
#include "traffic/Barrier.h"
#include "traffic/TrafficTags.h"

namespace furrow {

FURROW_COMPONENT(CaleFerata)

namespace {
void Show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->SetActive(on);
}
void Tag(const Ref<GameObject>& g, const char* tag) {
    if (GameObject* o = g.get()) traffic::Retag(*o, tag);
}
} // namespace

void CaleFerata::Configure(Config& c) {
    c.Read("simple", simple);
    c.Read("bell", bell);
    c.Read("train_sound", train_sound);
    c.Read("dont_cross0", dont_cross0);
    c.Read("dont_cross1", dont_cross1);
    c.Read("bariera0", bariera0);
    c.Read("bariera1", bariera1);
    c.Read("train", train);
    c.Read("target_train_pos", target_train_pos);
    c.Read("halo_0", halo_0);
    c.Read("halo_1", halo_1);
    c.Read("traffic_go", traffic_go);
    c.Read("first_train", first_train);
    c.Read("train_interval", train_interval);
    speed_given_ = c.Read("train_speed", train_speed);
    if (train_speed <= 0) c.Error("train_speed: above zero");
}

void CaleFerata::Awake() {
    if (!speed_given_ && simple) train_speed = 25;
    // Where each run starts: where the scene placed the train. It waits out
    // of sight until the first run.
    if (GameObject* t = train.get()) {
        train_start_ = t->transform()->position();
        t->SetActive(false);
    }
}

void CaleFerata::Start() {
    if (!simple) {
        if (Barrier* b = bariera0.get()) b->Open();
        if (Barrier* b = bariera1.get()) b->Open();
        Halos(false);
    }
    next_train_ = Time::time + first_train;
}

void CaleFerata::Halos(bool on) {
    Show(halo_0, on);
    Show(halo_1, on);
}

void CaleFerata::Initiate() {
    // One train at a time.
    if (already_done) return;
    already_done = true;
    if (!simple) {
        if (Barrier* b = bariera0.get()) b->Close();
        if (Barrier* b = bariera1.get()) b->Close();
        Tag(dont_cross0, traffic::kCrossingStop);
        Tag(dont_cross1, traffic::kCrossingStop);
        traffic_go = false;
        if (AudioSource* s = bell.get()) s->Play();
    }
    // A fresh train: back on its start, whatever the last run left.
    if (GameObject* t = train.get()) {
        t->transform()->SetPosition(train_start_);
        if (Rigidbody* rb = t->GetComponent<Rigidbody>()) {
            rb->SetVelocity({});
            rb->SetAngularVelocity({});
        }
        t->SetActive(true);
    }
    last_update = Time::time;
    train_go = true;
    if (AudioSource* s = train_sound.get()) s->Play();
}

void CaleFerata::OpenRoad() {
    traffic_go = true;
    if (simple) return;
    if (Barrier* b = bariera0.get()) b->Open();
    if (Barrier* b = bariera1.get()) b->Open();
    Tag(dont_cross0, traffic::kUntagged);
    Tag(dont_cross1, traffic::kUntagged);
    if (AudioSource* s = bell.get()) s->Stop();
    Halos(false);
}

void CaleFerata::EndRun() {
    train_go = false;
    if (AudioSource* s = train_sound.get()) s->Stop();
    if (GameObject* t = train.get()) t->SetActive(false);
    already_done = false;
    ++trains_passed_;
    next_train_ = Time::time + train_interval;
}

void CaleFerata::MoveTrain(float dt) {
    GameObject* t = train.get();
    if (!t) {
        // No train to wait for: the road does not stay shut.
        if (!traffic_go) OpenRoad();
        EndRun();
        return;
    }
    Transform* tr = t->transform();
    const Vector3 at = tr->position();
    const Vector3 to = target_train_pos - at;
    const float left = to.magnitude();
    const float step = train_speed * dt;
    const Vector3 next = left <= step ? target_train_pos : at + to / left * step;
    // Placed each frame (a kinematic body follows its Transform): a move
    // spread over the next physics step would be lost in a frame without one.
    tr->SetPosition(next);
    if (left <= step) {
        // At the end of its run without having left the crossing's trigger
        // (a trigger off its line): the road opens and the run ends here, so
        // neither the road nor the timetable waits for good.
        if (!traffic_go) OpenRoad();
        EndRun();
    }
}

void CaleFerata::LateUpdate() {
    if (Session::paused) return;
    const float now = Time::time;
    if (!already_done && train_interval > 0 && now >= next_train_) Initiate();
    if (!train_go) return;
    if (!simple && !traffic_go) {
        const float t = now - last_update;
        if (t > 1) {
            Halos(false);
            last_update = now;
        } else {
            Halos(t > 0.5f);
        }
    }
    MoveTrain(Time::deltaTime);
}

void CaleFerata::OnTriggerEnter(Collider& other) {
    if (!train_go || !other.CompareTag(traffic::kTrain)) return;
    OpenRoad();
}

void CaleFerata::OnTriggerExit(Collider& other) {
    if (!train_go || !other.CompareTag(traffic::kTrain)) return;
    EndRun();
}

} // namespace furrow
