#pragma once
// The events of the game (raised and heard through Events<E>).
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
// crossing (`touched` is the object hit).
struct PedestrianHit {
    Vehicle* vehicle;
    GameObject* touched;
    bool at_crossing;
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

} // namespace furrow
