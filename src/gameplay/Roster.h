#pragma once
// The roster of a game: the drivable vehicles and the implements and
// trailers, each list in creation order, and the index of the driven
// vehicle (`vehicles`, `machineries`, `currVehicle`; MainGameplay shows them
// under these names). It makes them (the starting set of a first game, the
// saved ones, a bought one), switches the driven vehicle and the wheel
// physics of the parked ones, writes them into the save and knows where each
// is rescued to.
#include "platform/core/Ref.h"
#include "session/Tutorial.h"
#include <string>
#include <vector>

namespace furrow {

class Component;
class Map;
class Session;
class Trailer;
class Transform;
class Vehicle;

class Roster {
public:
    explicit Roster(Session& owner) : owner_(owner) {}

    std::vector<Ref<Vehicle>> vehicles;     // drivable, in creation order
    std::vector<Ref<Trailer>> machineries;  // implements and trailers, in creation order
    int currVehicle = 0;

    // The driven vehicle, or null (empty roster, index out of range).
    Vehicle* Current() const;
    // The resource name of a roster id ("" for any other id).
    static std::string GetVehicleByID(int id);

    // The first game's starting set: owned in the save, then made at the
    // map's start spawn points.
    static void OwnStartingSet();
    void SpawnStartingVehicles(const Map* map);
    // Every owned vehicle and implement, where the save has it.
    void SpawnSavedItems(const Map* map);
    // A machine that does not load is left out (with its load error); with
    // no vehicle at all there is no game to play: false, and the game stops
    // with the first load error (Engine::FailContent).
    bool CanPlay() const;
    // Drives the vehicle the save drove (the first when that is not in the
    // roster) and parks the others.
    void DriveSavedVehicle();
    // A bought vehicle or implement at the first purchase spot that is not
    // busy and where it stands clear of every other machine (past the last
    // spot, further along their row, when none is); a vehicle is driven from
    // then on. The vehicle or implement made, or null.
    Component* SpawnBought(int v_id, const Map* map);
    // The first purchase spot whose BuyPosition is not busy, or null.
    static Transform* SearchFreeSpawnPoint(const Map* map);
    // The driven vehicle and the trailer it pulls to rescue point 15, or the
    // next point (then a place beside it) where they stand clear of the
    // other machines.
    void RescueDriven(const Map* map);
    // Every vehicle (its trailer unhitched) and every machine to its own
    // rescue point, or the next one that is clear of those already put
    // down; all held still but the driven vehicle.
    void RescueAll(const Map* map);
    // Every machine of the roster: the vehicles, then the implements.
    std::vector<Component*> Bodies() const;
    // Wheel physics and engine sound on for the vehicle at that index, off
    // for the parked ones (a vehicle driving itself keeps its wheels).
    void enableDisableWheels(int machine_id);
    // Drives the next vehicle of the list; the one now driven, or null.
    Vehicle* SwitchToNext();
    // Places, fuel, tanks and loads into the save, and the driven index.
    void Save() const;
    // Where the tutorial points the minimap: a field, a machine, a vehicle or
    // a sell point; null when there is none.
    Transform* TutorialDestination(TutorialTarget target, const Map* map) const;

private:
    // Puts a spawned machine where the save says; a place that is not a
    // number sends it to its rescue point instead.
    static void PlaceFromSave(const Map* map, Component& c, int id);
    static Transform* RescuePointFor(const Map* map, Component& c, int id);
    // Puts `body` (and `towed` at its hitch) at the first of the places where
    // both keep clear of `others`; at the first place when none is clear.
    // False then.
    struct Place;
    static bool PutClear(Component& body, Component* towed, const std::vector<Place>& places,
                         const std::vector<Component*>& others);
    static std::vector<Place> RescuePlaces(const Map* map, int preferred);
    // The purchase spots that are not busy, in order, then further along
    // their row (the origin on a map without any).
    static std::vector<Place> PurchaseSpots(const Map* map);
    // Machines owned with no place saved (owned through a cloud copy) go
    // down at the purchase spots, clear of every other machine.
    void PutDownUnplaced(const Map* map, const std::vector<Component*>& unplaced);
    static Transform* StartSpawnPoint(const Map* map, int index);

    Session& owner_;
    std::string failure_;  // why the first machine that was left out did not load
};

} // namespace furrow
