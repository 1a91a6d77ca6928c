#pragma once
// What the car and bike spawners share: the population kept alive around a
// centre (the main camera, handed over by Go), the waypoints they may spawn
// on, the clearance test, the direction coin, and the periodic pass that
// every 2 seconds samples the waypoint list (a skip of 3 to 9 after each
// waypoint tried) for spots inside the spawn ring.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"
#include <string>
#include <vector>

namespace furrow {

class Collider;
class Session;
class SpawnPool;
class Waypoint;

class TrafficSpawner : public Behaviour {
public:
    Ref<Session> main;
    Ref<GameObject> player;
    float minimumDistance = 200, maximumDistance = 350;
    float last_update = 0;  // time of the last periodic pass
    std::vector<Ref<Waypoint>> waypoints;
    // Spawning is on (the scenario command "traffic off" stops it).
    bool spawning = true;

    // What the spawns of the first fill and of the passes were like: how
    // many, the nearest and farthest from the centre, and by how much the
    // nearest other participant's body cleared the spawn spot's clearance
    // radius (negative: a spawn inside it).
    struct SpawnRecord {
        int count = 0;
        float nearest = 0, farthest = 0, clearance_margin = 0;
        void Add(float distance, float margin);
    };
    SpawnRecord first_fill, passes;

    // Live participants and their limit.
    virtual int Live() const = 0;
    virtual int Limit() const = 0;
    // Another participant is within 15 m of the waypoint (30 m for a highway
    // start): a body tagged "Traffic", or the player's vehicle.
    bool CheckSomethingNear(const Waypoint& w, bool highway);
    // The fair coin: heads accepts a waypoint whose lane runs toward the
    // centre (the centre is farther from it than from its first successor),
    // tails one whose lane runs away. Equal distances are never accepted.
    bool DirectionCoin(const Waypoint& w);
    // Turns the waypoint to face its first successor (spawned bodies take its rotation).
    static void FaceSuccessor(Waypoint& w);
    // Sends every live participant of this spawner back to the pool.
    virtual void KillAllCars() = 0;
    // One pass (the spawner runs it every 2 s while spawning is on): nothing
    // while paused, at the limit or without a centre.
    void PeriodicPass();

    void Configure(Config& c) override;
    void Awake() override;
    void LateUpdate() override;

protected:
    // One spot of the pass passed every test: spawn there.
    virtual void SpawnOn(Waypoint& w) = 0;
    // The pass over the list within the ring (minDist, maxDist): the
    // periodic pass samples it (skip), the first fill walks all of it.
    void Pass(float minDist, float maxDist, bool skip);
    // How far the nearest live car's or bike's body is from a spot.
    static float NearestBody(const Vector3& spot);
    // A participant of kind T from the pool's template `name`, on the
    // waypoint (turned to its successor first) raised by 0.2 m with its
    // rotation; null when the pool has none free (the pool counts that) or
    // there is no centre yet.
    template <typename T> T* Take(const std::string& name, Waypoint& w) {
        GameObject* go = TakeObject(name, w);
        T* t = go ? go->template GetComponent<T>() : nullptr;
        if (go && !t) GiveBack(go);
        return t;
    }

private:
    GameObject* TakeObject(const std::string& name, Waypoint& w);
    static void GiveBack(GameObject* go);
    std::vector<Collider*> near_;  // the overlap query's results, kept between passes
};

} // namespace furrow
