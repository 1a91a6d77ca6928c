#pragma once
// The events of the game (raised and heard through Events<E>).
#include "platform/math/Vector3.h"
#include <cstdint>

namespace furrow {

class GameObject;
class Vehicle;

// A counted crash of a vehicle's body (touches closer than two seconds
// count once). `strength`: the speed of the touch, metres per second.
struct VehicleCrashed {
    Vehicle* vehicle;
    float strength;
};

// The world points a vehicle drives into.
enum class WorldPoint : uint8_t { Gas, Animals, Wood, Hay, Water };

// A vehicle entered a point; `loaded` when its trailer took a load of wood or
// hay there.
struct PointEntered {
    Vehicle* vehicle;
    WorldPoint point;
    bool loaded;
};

// A vehicle left a point.
struct PointLeft {
    Vehicle* vehicle;
    WorldPoint point;
};

// A vehicle drove onto a field the player does not own: it is for sale.
struct FieldOffered {
    Vehicle* vehicle;
    int farm_id;
    int price;
};

// A vehicle touched a pedestrian: one walking on the pavement, or one of a
// crossing (`touched` is the object hit); `velocity`: the vehicle's at the
// touch, metres per second (the push the pedestrian gets).
struct PedestrianHit {
    Vehicle* vehicle;
    GameObject* touched;
    bool at_crossing;
    Vector3 velocity{};
};

// The achievements of the game. ManyFields: every field of the map owned
// (ten on a map of ten or more); BigFleet: every vehicle and machine of ids
// 0 to 19 that can be owned; Millionaire: five million in the bank.
enum class Achievement : uint8_t { WoodByTruck, FirstSale, ManyFields, BigFleet, Millionaire };

struct AchievementEarned {
    Achievement achievement;
};

// A vehicle or machine was bought in the shop (the games services report it).
struct VehiclePurchased {
    int veh_id;
};

// The combine's tank filled up while it worked: it stops working.
struct CombineTankFull {
    Vehicle* vehicle;
};

// A field moved on in its cycle; `status` is its new status: 1 ploughed,
// 2 sown, 3 sprayed (the player's work), 4 its crop ripe, 0 harvested.
struct FieldStepDone {
    int farm_id;
    int status;
};

// A trailer's load was sold at a sell point: grain unit by unit (`units` at
// `unit_price`, `crop` the seed type it was grown from), or a load of wood or
// hay at once (`units` 1, `crop` -1). `total` is what the player was paid.
struct LoadSold {
    bool grain;
    int crop;
    int units;
    int unit_price;
    int total;
};

// Something the player could not pay for: the price asked (the money needed
// is more than that for a refill and a rescue).
enum class Purchase : uint8_t { Field, Vehicle, Refill, Rescue, Upgrade };

struct MoneyShort {
    Purchase what;
    int price;
};

} // namespace furrow
