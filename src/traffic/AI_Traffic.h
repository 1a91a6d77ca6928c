#pragma once
// Keeps a small population of traffic cars alive around the main camera.
// Stub of the traffic subsystem: Go stores its arguments and the car limit
// by quality tier; spawning along the waypoints comes with the traffic work.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class Session;

class AI_Traffic : public Behaviour {
public:
    Ref<Session> main;
    Ref<GameObject> player;
    int totalCars = 0, maxCars = 2;
    float minimumDistance = 200, maximumDistance = 350;
    float last_update = 0;
    bool go_called = false;  // Go has been called

    void Go(Session* m, GameObject* playerObject, float minDist, float maxDist, bool allowTrucks);
    void DecreaseCars();
    void KillAllCars() {}
    void ChangeTarget(GameObject* target) { player = target; }
};

} // namespace furrow
