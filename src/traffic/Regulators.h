#pragma once
// What the drivers read of the regulators on the road: a traffic light's
// approach (SemaforPart), a level crossing (CaleFerata) and a give-way
// junction (CedeazaTrecerea). Drivers that enter one of their triggers hold
// a reference and poll these fields; the regulators never call a driver.
// The light cycle, the crossing's train and barriers and the give-way's
// check of its control box are the signals' own work (with the signals);
// here are the faces the drivers poll.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include <vector>

namespace furrow {

class AI_Car;

class SemaforPart : public Component {
public:
    bool isOn = false;  // green or yellow: drive on
    void Configure(Config& c) override;
};

class CaleFerata : public Component {
public:
    bool traffic_go = true;  // the road over the crossing is open
    void Configure(Config& c) override;
};

class CedeazaTrecerea : public Component {
public:
    bool isBusy = false;
    std::vector<Ref<AI_Car>> traffic_cars;  // every car that registered (duplicates kept)

    void CarEntered(AI_Car* car);
    void Busy(bool on) { isBusy = on; }
    void Configure(Config& c) override;
};

} // namespace furrow
