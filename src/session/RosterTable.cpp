/*
 * Holds the fixed table of machines and answers lookups by id from it. Find is the one bounds
 * check: the other lookups by id go through it, so an id outside the table yields an empty name, 0
 * or false instead of a read past the end. The data is constant, so the returned spans and
 * pointers stay valid for the whole run.
 */
#include "session/RosterTable.h"

namespace furrow {

namespace {

using K = MachineKind;

// Find uses the id as the index, so each row must stay at the position equal to its id.
constexpr RosterEntry kRoster[RosterTable::kCount] = {
    // id  name            kind              price   rescue point
    {0, "tractor0", K::Tractor, 0, 15},
    {1, "tractor1", K::Tractor, 85000, 16},
    {2, "tractor2", K::Tractor, 110000, 17},
    {3, "tractor3", K::Tractor, 120000, 18},
    {4, "tractor4", K::Tractor, 140000, 19},
    {5, "combina0", K::Combine, 0, 0},
    {6, "combina1", K::Combine, 200000, 1},
    {7, "plug0", K::Plough, 0, 4},
    {8, "plug1", K::Plough, 8000, 5},
    {9, "plug2", K::Plough, 13500, 6},
    {10, "semanatoare0", K::Seeder, 0, 10},
    {11, "semanatoare1", K::Seeder, 25000, 11},
    {12, "semanatoare2", K::Seeder, 35000, 12},
    {13, "remorca0", K::GrainTrailer, 0, 7},
    {14, "remorca1", K::GrainTrailer, 15000, 8},
    {15, "remorca2", K::GrainTrailer, 5000, 9},  // the pickup's trailer
    {16, "sprayer0", K::Sprayer, 0, 13},
    {17, "sprayer1", K::Sprayer, 11000, 14},
    {18, "corn_small", K::CornHeader, 0, 3},
    {19, "corn_big", K::CornHeader, 8000, 2},
    {20, "wheat_small", K::WheatHeader, 0, 24},
    {21, "wheat_big", K::WheatHeader, 8000, 25},
    {22, "truck0", K::Truck, 135000, 20},
    {23, "truck1", K::Truck, 185000, 21},
    {24, "trailer0", K::WoodTrailer, 15000, 22},
    {25, "trailer1", K::TruckTrailer, 22000, 23},
    {26, "pickup0", K::Pickup, 105000, 0},
    {27, "pickup1", K::Pickup, 125000, 0},
    {28, "tractor5", K::Tractor, 225000, 0},
};

constexpr int kStartingSet[] = {0, 5, 13, 7, 18, 10, 20};

} // namespace

std::span<const int> RosterTable::StartingSet() { return kStartingSet; }

// A price of 0 alone would shut out the free starting machines, so those are looked up as well. Id
// 7 costs 0 but is in the starting set, giving true; id 16 costs 0 and is not, giving false.
bool RosterTable::CanBeOwned(int id) {
    if (Price(id) > 0) return true;
    for (int s : kStartingSet)
        if (s == id) return true;
    return false;
}

std::span<const RosterEntry> RosterTable::Entries() { return kRoster; }

const RosterEntry* RosterTable::Find(int id) {
    if (id < 0 || id >= kCount) return nullptr;
    return &kRoster[id];
}

std::string_view RosterTable::Name(int id) {
    const RosterEntry* e = Find(id);
    return e ? e->name : "";
}

int RosterTable::Price(int id) {
    const RosterEntry* e = Find(id);
    return e ? e->price : 0;
}

bool RosterTable::IsDrivable(MachineKind k) {
    return k == K::Tractor || k == K::Combine || k == K::Truck || k == K::Pickup;
}

bool RosterTable::IsDrivable(int id) {
    const RosterEntry* e = Find(id);
    return e && IsDrivable(e->kind);
}

bool RosterTable::CarriesGrain(int id) {
    const RosterEntry* e = Find(id);
    return e && (e->kind == K::GrainTrailer || e->kind == K::TruckTrailer);
}

// Id 7 gives 4 when asked for as hitched and 0 when asked for as drivable. 0 is also a real index,
// combina0's own point, so the result alone does not tell a mismatch.
int RosterTable::RescuePoint(int id, bool drivable) {
    const RosterEntry* e = Find(id);
    if (!e || IsDrivable(e->kind) != drivable) return 0;
    return e->rescue_point;
}

} // namespace furrow
