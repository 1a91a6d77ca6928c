#pragma once
// Keeps a few pedestrians walking near the main camera.
// Stub of the traffic subsystem: Go stores its arguments and the limit by
// quality tier; spawning comes with the traffic work.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class Session;

class AI_TrafficHumans : public Behaviour {
public:
    Ref<Session> main;
    Ref<GameObject> player;
    int totalHumans = 0, maxHumans = 2;
    float minimumDistance = 150, maximumDistance = 250;
    float last_update = 0;
    bool go_called = false;  // Go has been called

    void Go(Session* m, GameObject* playerObject, float minDist, float maxDist);
    void DecreaseCars();
    void KillAllCars() {}
    void ChangeTarget(GameObject* target) { player = target; }
};

} // namespace furrow
