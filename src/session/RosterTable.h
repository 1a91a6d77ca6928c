#pragma once
// The roster ids of the game, 0 to 28: one id space for the drivable
// vehicles (`veh_id`) and the implements and trailers (`trailer_id`). An id
// names the resource "Vehicles/" + name and is the suffix of every
// per-vehicle key. With each id: its kind, its price in the shop (0: not
// sold) and the map's rescue point it goes back to.
#include <cstdint>
#include <span>
#include <string_view>

namespace furrow {

enum class MachineKind : uint8_t {
    Tractor,
    Combine,
    Plough,
    Seeder,
    GrainTrailer,   // grain, wood or hay; keeps its load in the save
    Sprayer,
    CornHeader,
    WheatHeader,
    Truck,
    WoodTrailer,    // a truck's trailer for wood
    TruckTrailer,   // a truck's trailer for grain, wood or hay (keeps its load)
    Pickup,
};

struct RosterEntry {
    int id;
    const char* name;
    MachineKind kind;
    int price;
    int rescue_point;  // index into the map's rescue points
};

class RosterTable {
public:
    static constexpr int kCount = 29;

    static std::span<const RosterEntry> Entries();
    // The entry of an id, or null.
    static const RosterEntry* Find(int id);
    // The resource name of an id; "" for any other id.
    static std::string_view Name(int id);
    static int Price(int id);
    // Tractors, combines, trucks and pickups; the rest are hitched.
    static bool IsDrivable(int id);
    static bool IsDrivable(MachineKind k);
    // The trailers that take grain and keep their load in the save (13, 14,
    // 15, 25).
    static bool CarriesGrain(int id);
    // The ids a first game owns from the start (tractor0, combina0, remorca0,
    // plug0, corn_small, semanatoare0, wheat_small).
    static std::span<const int> StartingSet();
    // Ids a player can come to own: the starting set and what the shop sells
    // (sprayer0, id 16, is neither).
    static bool CanBeOwned(int id);
    // Where a machine of this id is rescued to; 0 for ids that are not of the
    // machine's kind (drivable or hitched) and ids not in the table.
    static int RescuePoint(int id, bool drivable);
};

} // namespace furrow
