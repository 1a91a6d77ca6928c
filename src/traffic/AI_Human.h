#pragma once
// A pedestrian on one pavement segment: walks at `speed` toward one end,
// then the other, turning smoothly toward where it goes, and veers right
// while another pedestrian is close ahead. Every 3 s (also while the game
// is paused, or while it lies on the ground) it goes back to the pool when
// the camera is farther than its despawn distance. The player's vehicle
// knocking it over (Hit) stops its walk and animation and lets its body
// parts fall; a pedestrian taken from the pool again starts its new life
// whole and upright.
#include "platform/math/Vector3.h"
#include "traffic/Ragdoll.h"
#include "traffic/TrafficParticipant.h"
#include <array>
#include <vector>

namespace furrow {

class AI_TrafficHumans;
class Animator;
class Collider;
class GameObject;
class Rigidbody;

class AI_Human : public TrafficParticipant {
public:
    Ref<AI_TrafficHumans> trafficScript;
    Ref<Rigidbody> rigidbody;
    std::array<Vector3, 2> waypoints{};  // the two ends of the segment
    int curr_wp = 1;                     // the end walked to
    float speed = 2;
    int despawn_distance = 250;
    float lastTime = 0;  // the last distance check, unscaled seconds (it runs while paused)
    bool avoid_human = false;  // another pedestrian close ahead
    Ref<GameObject> human;     // the figure, with the parts that fall
    Ref<Animator> animator;
    Ref<Collider> main_collider;
    bool hit = false;

    // How close ahead (metres) another pedestrian makes it step aside.
    static constexpr float kSidestepRange = 1.6f;

    void Initiate(AI_TrafficHumans* spawner, const Vector3& a, const Vector3& b, Transform* centre);
    void SetRagdoll(bool on);
    void Hit(const Vector3& push = {});
    void KillMe() override;
    float DespawnDistance() const override { return static_cast<float>(despawn_distance); }
    // Lying where it fell is not standing stuck on the way.
    bool Held() const override { return hit; }
    // Standing (the figure's parts at their walking height) rather than lying.
    bool Upright() const;
    bool RagdollOn() const { return ragdoll_.on(); }

    // The pedestrians walking now (each frame every one looks for the others
    // near it: a short list instead of the pool's every copy).
    static const std::vector<AI_Human*>& Walking();

    void Configure(Config& c) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Listed(bool on);
    // Another live pedestrian within reach in front.
    bool SomeoneAhead() const;
    Ragdoll ragdoll_;
};

} // namespace furrow
