#pragma once
// Keeps a few bikes alive around the main camera.
// Stub of the traffic subsystem: Go stores its arguments; spawning comes
// with the traffic work.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class Session;

class AI_TrafficBikes : public Behaviour {
public:
    Ref<Session> main;
    Ref<GameObject> player;
    int totalBikes = 0, maxBikes = 2;
    float minimumDistance = 200, maximumDistance = 350;
    float last_update = 0;
    bool go_called = false;  // Go has been called

    void Go(Session* m, GameObject* playerObject, float minDist, float maxDist, int bikes);
    void DecreaseCars();
    void KillAllCars() {}
    void ChangeTarget(GameObject* target) { player = target; }
};

} // namespace furrow
