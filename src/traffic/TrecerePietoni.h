#pragma once
// A pedestrian crossing with its walker, who goes across and back on a path
// follower. From where the walker stands, after every frame: the marker
// trigger is tagged "trecere_pietoni" while the walker is on the crossing
// (inside the crossing's area), and each direction's stop zone is tagged
// "traffic_stop_trecere" while the walker is inside it; a driver that
// entered a stop zone while it was tagged waits until the tag goes.
//
// The walker waits at the kerb, at each end of the path, until no car or
// bike is inside the crossing's area (which reaches over the last metres
// before the crossing): one that is there already goes first.
//
// The player's vehicle hitting the walker (tag "HumanTrecere") knocks it
// over: its main collider off, its body parts physical, its path and its
// animation stopped. A walker that is down comes back upright at its start
// once the main camera is `reset_distance` away or looks away from it, so
// a fallen walker holds the traffic no longer than it is seen.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "traffic/Ragdoll.h"

namespace furrow {

class Animator;
class BoxCollider;
class Collider;
class GameObject;
class PathFollower;
class Rigidbody;
class Transform;
struct PedestrianHit;

class TrecerePietoni : public Behaviour {
public:
    Ref<Animator> anim;
    Ref<GameObject> human;
    Ref<PathFollower> path_script;
    Ref<BoxCollider> trigger_masini;  // the crossing's area
    Ref<BoxCollider> trigger_om;      // the marker
    Ref<BoxCollider> traffic_stop_0, traffic_stop_1;
    Ref<Collider> main_human_collider;
    float reset_distance = 60;  // metres from the main camera

    void Hit();
    void Hit(const Vector3& push);
    // Every body under the walker physical (on) or out of the physics world.
    void SetRagdoll(bool on);
    bool IsDown() const { return down_; }
    // The walker back upright at its start, walking.
    void ResetWalker();
    // Waiting at the kerb for the crossing's area to clear.
    bool HeldAtKerb() const { return held_at_kerb_; }

    void Configure(Config& c) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnPedestrianHit(const PedestrianHit& e);

private:
    bool AreaHasTraffic() const;
    bool OutOfSight() const;
    Ragdoll ragdoll_;
    bool down_ = false;
    bool held_at_kerb_ = false;
    float last_area_check_ = -1;
};

} // namespace furrow
