#pragma once
// The vehicle the current.* probes of a scenario read: the driven one, or,
// while a vehicle[I].* probe is answered, the vehicle at index I of the
// roster list. A current.* probe that reads its vehicle from here is a
// vehicle[I].* probe too.
#include <optional>

namespace furrow {

class Vehicle;
class VehicleController;

class ProbedVehicle {
public:
    // Nothing without a gameplay controller or such a vehicle.
    static Vehicle* Get();
    static VehicleController* Controller();
    // Its index in the roster list (the driven one's even while the list is
    // empty); nothing without a gameplay controller.
    static std::optional<int> Index();
};

} // namespace furrow
