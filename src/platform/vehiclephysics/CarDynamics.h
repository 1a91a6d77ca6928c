#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <vector>

namespace furrow {

class Axles;
class Skidmarks;

// Per-step effects of a vehicle's wheels: sliding tyres leave skid marks on
// the skid-mark renderer set here (none: no marks).
class CarDynamics final : public Behaviour {
public:
    Ref<Skidmarks> skidmarks;
    float skidThreshold = 0.25f;   // slip above which a tyre marks the ground

    void FixedUpdate() override;
    // Content fields: skidmarks (object path), skidThreshold.
    void Configure(Config& c) override;

private:
    std::vector<int> lastMark_;
};

} // namespace furrow
