#pragma once
// A pedestrian on one sidewalk segment. For now a plain stand-in for the
// pedestrian's own behaviour: it walks back and forth between the two ends
// of its segment at `speed`, turning toward the end it walks to, and goes
// back to the pool when it is too far from the camera (checked every 3 s,
// also while the game is paused). Its body is kinematic.
#include "platform/math/Vector3.h"
#include "traffic/TrafficParticipant.h"
#include <array>

namespace furrow {

class AI_TrafficHumans;
class Rigidbody;

class AI_Human : public TrafficParticipant {
public:
    Ref<AI_TrafficHumans> trafficScript;
    Ref<Rigidbody> rigidbody;
    std::array<Vector3, 2> waypoints{};  // the two ends of the segment
    int curr_wp = 1;                     // the end walked to
    float speed = 2;
    int despawn_distance = 250;
    float lastTime = 0;

    void Initiate(AI_TrafficHumans* spawner, const Vector3& a, const Vector3& b, Transform* centre);
    void KillMe() override;
    float DespawnDistance() const override { return static_cast<float>(despawn_distance); }

    void Configure(Config& c) override;
    void Awake() override;
    void LateUpdate() override;
};

} // namespace furrow
