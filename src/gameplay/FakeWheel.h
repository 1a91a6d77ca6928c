#pragma once
// A wheel without a wheel collider of its own (a model wheel of a machine
// or a car): after every frame it turns about its own x axis by as many
// degrees as the vehicle's body moves metres per second.
//
// Scene file: { "type": "FakeWheel", "vehicle": "Path/To/Body" }
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace furrow {

class FakeWheel : public Behaviour {
public:
    Ref<GameObject> vehicle;

    void Configure(Config& cfg) override;
    void LateUpdate() override;
};

} // namespace furrow
