#pragma once
// Keeps a few pedestrians walking near the main camera. Its waypoints come
// in pairs: points 2k and 2k+1 are the two ends of one sidewalk segment. A
// first fill uses segments whose first end is 15-50 m from the camera, the
// pass every 2 seconds those 150-300 m away; a pedestrian starts at a
// random point of the segment when no other stands within 5 m.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <vector>

namespace furrow {

class AI_Human;
class Collider;
class Session;
struct PedestrianHit;

class AI_TrafficHumans : public Behaviour {
public:
    Ref<Session> main;
    Ref<GameObject> player;
    int totalHumans = 0, maxHumans = 2;
    float minimumDistance = 150, maximumDistance = 250;
    float last_update = 0;
    std::vector<Ref<Transform>> waypoints;
    bool spawning = true;

    void Go(Session* m, GameObject* playerObject, float minDist, float maxDist);
    void SpawnAroundPlayer();
    void DecreaseCars();
    void KillAllCars();
    void ChangeTarget(GameObject* target);
    // A pedestrian of model n (0 to 5) at a random point of segment k (its
    // ends are points 2k and 2k+1), clearance or not; null when the pool has
    // none free.
    AI_Human* SpawnOn(int k, int n);
    // Another pedestrian stands within 5 m of the point.
    bool CheckSomethingNear(const Vector3& p);

    // The player's vehicle ran into one of the pedestrians walking the pavements.
    void OnPedestrianHit(const PedestrianHit& e);

    void Configure(Config& c) override;
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void Pass(float minDist, float maxDist);
    AI_Human* Place(const Vector3& at, const Vector3& a, const Vector3& b, int n);
    std::vector<Collider*> near_;
};

} // namespace furrow
