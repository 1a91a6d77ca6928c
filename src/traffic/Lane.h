#pragma once
// A stretch of road a driver may have to wait for: while `occupied`, a car
// that entered a lane check (CheckLane) for it stands. The scene sets the
// flag: by hand, or through LaneSensor boxes laid over the stretch, which
// hold it set while a traffic body or the player's vehicle is inside.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include <vector>

namespace furrow {

class LaneSensor;

class Lane : public Component {
public:
    bool occupied = false;

    void Configure(Config& c) override;

    // The sensors that watch this lane; the flag follows them once any exists.
    void AddSensor(LaneSensor* s);
    void SensorChanged();

private:
    std::vector<Ref<LaneSensor>> sensors_;
};

// Marks the trigger (tag "start_lane_check") that starts a lane check.
class CheckLane : public Component {
public:
    Ref<Lane> lane;
    void Configure(Config& c) override;
};

} // namespace furrow
