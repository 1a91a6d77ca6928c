#pragma once
// What a vehicle meets in the world: the world triggers it drives into (a
// field, the fuel, animals, wood and hay points, water) and the bodies it
// crashes into. It keeps the vehicle's `current_farm`, `current_point`,
// `inWater` and `last_update_crash`, loads wood or hay onto the trailer, and
// tells the rest of the game through events (a field offered for sale, a
// point entered or left, a crash, a pedestrian hit).
#include "platform/core/Ref.h"
#include <array>

namespace furrow {

class Collider;
class Vehicle;
struct Collision;

class VehicleContacts {
public:
    explicit VehicleContacts(Vehicle& v) : v_(v) {}

    void TriggerEnter(Collider& other);
    void TriggerExit(Collider& other);
    void CollisionEnter(const Collision& collision);

private:
    // Enter and exit of a world trigger, counted over the vehicle's colliders;
    // true when the trigger is entered first or left last.
    bool CountOverlap(Collider& other, int delta);

    Vehicle& v_;
    struct Overlap {
        Ref<Collider> collider;
        int count = 0;
    };
    static constexpr int kOverlapSlots = 8;
    std::array<Overlap, kOverlapSlots> overlaps_{};
};

} // namespace furrow
