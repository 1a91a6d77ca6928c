#pragma once
// The hitch trigger of a trailer (on a child object): hitches the trailer
// when a vehicle's hitch collider (tag "Vehicle_Attach") enters it.
#include "platform/core/Behaviour.h"
#include <limits>

namespace furrow {

class Trailer;
class Vehicle;

class TrailerAttach : public Behaviour {
public:
    static constexpr float kRehitchDelay = 2.0f;

    Ref<Trailer> trailer;       // the trailer of the parent object
    Ref<Vehicle> vehicle;
    float detachTime = -std::numeric_limits<float>::infinity();
    bool doOnce = true;
    bool only_combines = false;        // the headers
    bool pickup_compatibility = false;

    // Whether a vehicle of these kinds may hitch this trailer.
    bool Accepts(bool isTractor, bool isOther, bool isPickup) const;

    void Configure(Config& cfg) override;
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
};

} // namespace furrow
