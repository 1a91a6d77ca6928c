#pragma once
// The cloud copy of a saved game (a component of the gameplay scene): the
// pause menu's save button copies the core of the game into a snapshot of
// the platform's snapshot service; its load button shows the service's list
// of snapshots, and the one the player picks is written back into the keys.
//
// What a copy holds (CloudSaveMessage): "xppoints", "farmlevel", status and
// seed of fields 0 to 19 as entries FIELD.STATUS.SEED each closed by ","
// ("0.0.-1,1.4.0,2.0.-1,..."), and "ownedvehicle" and "ownedfarm" of ids 0
// to 39 as 40 values each closed by ",". Not money, places, fuel, loads,
// animals or settings.
//
// Saving. The snapshot is named "SaveGame" followed by the local hour,
// minute, second, day, month and year without leading zeros or separators
// ("SaveGame957342024" at 09:05:07 on 3 April 2024). Such names can meet
// (12:03:04 and 01:23:04 of one day are both ...1234...): a name already
// taken gets "-2", "-3", ... instead of replacing the older copy.
//
// Loading. A copy is untrusted. It is read whole and checked first: a
// message that does not read, xp below 0, a farm level outside 0-2, a field
// entry that is not three whole numbers, a field outside 0-19 or named
// twice, more than 20 entries, a status outside 0-4, a seed outside -1-3 (a
// sown field needs 0-3), ownership texts that are not exactly 40 values of 0
// or 1, or a copy the game's own check refuses (checkCopy): the copy is
// named in the log and nothing is written. A copy that passes is written in
// one go (one commit of the store), and what the fields and vehicles it
// changes had of their old state goes with it: a field whose status or seed
// changes starts its step afresh (no painted count, no ground file, the
// growth stage of its status, every plant of a grown field ripe), a vehicle
// that becomes owned comes as a new one (no place, fuel or load of an
// earlier life). Then onLoaded runs: the game refreshes the statistics and
// opens the gameplay scene again, so that fields and roster are built from
// the loaded keys (and nothing of the old scene is saved over them).
#include "platform/core/Behaviour.h"
#include "platform/services/LocalClock.h"
#include "save/CloudSaveMessage.h"
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace furrow {

struct Snapshot;
struct SnapshotMetadata;

// A copy that passed every check: what it writes.
struct CloudCopy {
    struct Field {
        int id, status, seed;
    };
    int xp = 0;
    int farm_level = 0;
    std::vector<Field> fields;
    std::array<int, 40> vehicles{};
    std::array<int, 40> farms{};
};

class CloudSave : public Behaviour {
public:
    static constexpr int kFields = 20;      // status and seed of fields 0 to 19
    static constexpr int kOwnedIds = 40;    // ownership of ids 0 to 39
    static constexpr int kListShown = 100;  // entries of the load list
    // Plant grids are at most 47 x 47 cells.
    static constexpr int kMaxGrid = 47;

    // Set by the gameplay controller: runs after a copy was written.
    std::function<void()> onLoaded;
    // Set by the gameplay controller: the reason a checked copy cannot be
    // played (no drivable vehicle owned), or "".
    std::function<std::string(const CloudCopy&)> checkCopy;

    void SaveToCloud();
    void LoadFromCloud();

    // The snapshot service's events while enabled.
    void loadSnapshotSucceededEvent(const Snapshot& snapshot);
    void snapshotListUserSelectedSnapshotEvent(const SnapshotMetadata& metadata);

    // The texts and the message of the game as the keys hold it now.
    static std::string FieldsText();
    static std::string OwnedVehiclesText();
    static std::string OwnedFarmsText();
    static CloudSaveMessage MessageOfGame();
    // "SaveGame" + hour, minute, second, day, month, year.
    static std::string SnapshotName(const LocalTime& t);
    // The name itself when no snapshot has it, else with "-2", "-3", ...
    static std::string FreeName(const std::string& name, const std::vector<std::string>& taken);

    // Checks a read message; nothing with the reason in `why`.
    static std::optional<CloudCopy> Check(const CloudSaveMessage& m, std::string* why);
    // Writes a checked copy into the keys.
    static void Apply(const CloudCopy& c);
    // Reads, checks and writes a copy's bytes; false (logged) when nothing
    // was written.
    bool LoadCopy(std::span<const std::uint8_t> bytes, const std::string& name);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace furrow
