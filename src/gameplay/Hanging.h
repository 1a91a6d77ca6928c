#pragma once
// A sign or lamp hanging from a chain: it swings about its local z axis
// between -hang_angle/2 and +hang_angle/2 degrees, ever slower and smaller
// as hang_angle settles towards 0.
//
// Scene file: { "type": "Hanging", "hang": true, "hang_angle": 50 }
#include "platform/core/Behaviour.h"

namespace furrow {

class Hanging : public Behaviour {
public:
    bool hang = true;
    float hang_angle = 50;

    void Configure(Config& cfg) override;
    void Update() override;
};

} // namespace furrow
