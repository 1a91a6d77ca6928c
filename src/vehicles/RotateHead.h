#pragma once
// Turns its object steadily about its own axes (beacons, fans, reels).
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace furrow {

class RotateHead : public Behaviour {
public:
    Vector3 speed{};  // degrees per second about each local axis
    bool rotate = true;

    void Configure(Config& cfg) override;
    void LateUpdate() override;
};

} // namespace furrow
