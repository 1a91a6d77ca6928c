#pragma once
// Keeps a few bikes alive around the main camera: every 2 seconds a pass
// over a random sample of the bike waypoints inside the spawn ring (no
// first fill). Each bike comes from the pool "Traffic" (AI_Bike).
#include "traffic/TrafficSpawner.h"

namespace furrow {

class AI_Bike;

class AI_TrafficBikes : public TrafficSpawner {
public:
    int totalBikes = 0, maxBikes = 2;

    void Go(Session* m, GameObject* playerObject, float minDist, float maxDist, int bikes);
    AI_Bike* Spawn(Waypoint& w);
    // A bike of model n (0 to 2) on the waypoint; null when the pool has none free.
    AI_Bike* SpawnModel(Waypoint& w, int n);
    void DecreaseCars();
    void KillAllCars() override;
    void ChangeTarget(GameObject* target);

    int Live() const override { return totalBikes; }
    int Limit() const override { return maxBikes; }

protected:
    void SpawnOn(Waypoint& w) override { Spawn(w); }
};

} // namespace furrow
