#pragma once
// What every traffic participant (car, bike, pedestrian) has: the centre it
// keeps near (the main camera's transform), whether it is live, how it goes
// back to the pool, and a watch over it that the scenario probes read: how
// long it has been past its despawn distance, how long it has stood still
// while nothing on the road held it, and how often two participants touched.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace furrow {

class Collider;
class Transform;

class TrafficParticipant : public Behaviour {
public:
    Ref<Transform> player;
    bool go = false;  // live: out of the pool and moving on its own

    // Back to the pool; acts once per life.
    virtual void KillMe() = 0;
    virtual float DespawnDistance() const = 0;
    // A regulator on the road (light, give-way, crossing, pedestrian zone,
    // lane) holds it where it stands.
    virtual bool Held() const { return false; }

    // Seconds it has been farther from the centre than its despawn distance
    // (0 while within); seconds it has not moved while nothing held it.
    float BeyondFor(float now) const { return beyond_since_ < 0 ? 0 : now - beyond_since_; }
    float StillFor(float now) const { return now - still_since_; }
    // Seconds it has not moved, held or not (the longest a regulator kept it).
    float StandingFor(float now) const { return now - standing_since_; }
    // Touches between two participants since the engine started.
    static int Collisions();
    // Touches of a participant with a train since the engine started.
    static int TrainTouches();
    // The solid collider of its body (found once), or null.
    const Collider* Body() const;
    // When this life began, in the order of all lives (the probes list the
    // live cars in spawn order).
    long Serial() const { return serial_; }

    void OnCollisionEnter(const Collision& c) override;

protected:
    // A new life starts the watch afresh; Watch runs each frame of a live one.
    void StartWatch();
    void Watch();
    // Distance to the centre, or a negative number without one.
    float DistanceToPlayer() const;

private:
    mutable Ref<Collider> body_;
    mutable bool body_looked_ = false;
    long serial_ = 0;
    float beyond_since_ = -1;
    float still_since_ = 0;
    Vector3 still_at_{};
    float standing_since_ = 0;
    Vector3 standing_at_{};
};

} // namespace furrow
