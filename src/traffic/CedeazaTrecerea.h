#pragma once
// A give-way junction. Its approach trigger ("cedeaza_traffic") lies on the
// road that gives way, at the junction; its control box ("control_cedeaza")
// covers the road with the right of way on both sides of the junction and
// the junction itself. A driver on the main road entering the control box
// registers (CarEntered) and the junction is busy; a driver that entered
// the approach waits while it is busy and goes on (forgetting it) once it
// is not. At most every 3 s the junction counts the registered drivers
// still live and with their body in the control box, forgets the others,
// and is free again when none is left.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <vector>

namespace furrow {

class BoxCollider;
class TrafficDriver;

class CedeazaTrecerea : public Behaviour {
public:
    bool isBusy = false;
    Ref<BoxCollider> control_trigger;
    float last_update_check = 0;
    std::vector<Ref<TrafficDriver>> traffic_cars;  // registered and not yet counted out
    int cars_inside = 0;
    float check_interval = 3;

    // A driver entered the control box (once in the list however often it enters).
    void CarEntered(TrafficDriver* car);
    void Busy(bool on) { isBusy = on; }
    // The count of the control box now (what the periodic check does).
    void Check();

    void Configure(Config& c) override;
    void Awake() override;
    void LateUpdate() override;
};

} // namespace furrow
