#pragma once
// Keeps a small population of traffic cars alive around the main camera:
// a first fill 15-50 m from it when the game starts, then every 2 seconds a
// pass over a random sample of the car waypoints inside the spawn ring.
// Each car comes from the pool "Traffic" and drives itself (AI_Car); it
// counts itself out again when it goes back.
#include "traffic/TrafficSpawner.h"

namespace furrow {

class AI_Car;

class AI_Traffic : public TrafficSpawner {
public:
    int totalCars = 0, maxCars = 2;

    // Start of play: the centre, the ring, the limit by quality tier, the
    // pool's copies for that limit, then (from the next frame, once the
    // camera stands where it was handed over) the first fill. Trucks stay off.
    void Go(Session* m, GameObject* playerObject, float minDist, float maxDist, bool allowTrucks);
    void SpawnAroundPlayer();
    // A car on a waypoint: the model drawn from those of the map.
    AI_Car* Spawn(Waypoint& w);
    // A car of a given model ("traffic" + model) on a waypoint; null when the
    // pool has none free.
    AI_Car* SpawnModel(Waypoint& w, int model);
    void DecreaseCars();
    void KillAllCars() override;
    void ChangeTarget(GameObject* target);

    // The models a car is drawn from on the map being played.
    static std::vector<int> MapModels();

    int Live() const override { return totalCars; }
    int Limit() const override { return maxCars; }

    void LateUpdate() override;

protected:
    void SpawnOn(Waypoint& w) override { Spawn(w); }

private:
    int fill_frame_ = -1;  // the frame Go was called in, until the first fill has run
};

} // namespace furrow
