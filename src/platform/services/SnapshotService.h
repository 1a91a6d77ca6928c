#pragma once
// The platform's saved-game snapshots: named blobs of bytes with a little
// metadata, saved, listed in the service's own list screen, loaded by name.
// The bytes come back exactly as they were saved; what they mean is the
// game's business (and they are never to be trusted: a copy may be damaged
// or made elsewhere).
//
// Answers come as PlatformServices signals on the main thread:
// SnapshotSaved after Save, SnapshotLoaded (or SnapshotLoadFailed) after
// Load, SnapshotSelected when the player picks an entry of the list screen
// and SnapshotAddRequested when they press its add button.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

struct SnapshotMetadata {
    std::string name;
    std::string description;
    std::int64_t modifiedMs = 0;  // when it was last written (LocalClock::NowMs)
    std::int64_t playedMs = 0;
    std::int64_t progress = -1;
    // "name (description), modified YYYY-MM-DD HH:MM:SS, played N ms,
    // progress P", for the log.
    std::string ToString() const;
};

struct Snapshot {
    SnapshotMetadata metadata;
    std::vector<std::uint8_t> data;
    std::string ToString() const;  // the metadata and the size of the data
};

// What wins when a snapshot of that name already exists with other contents.
enum class SnapshotConflict {
    MostRecentlyModified,  // the copy written last (by its modified time) stays
};

struct SnapshotSave {
    std::string name;
    bool createIfMissing = true;
    std::vector<std::uint8_t> data;
    std::string description;
    SnapshotConflict conflict = SnapshotConflict::MostRecentlyModified;
    std::int64_t playedMs = 0;
    std::int64_t progress = -1;
};

enum class SnapshotSaveResult {
    Saved,       // written
    KeptNewer,   // a copy modified later stands under the name; it stays
    Missing,     // no such snapshot and createIfMissing was false
    Refused,     // the name cannot be a snapshot's name, or the data is too large
    Failed,      // could not be written (the old copy stays)
};

class SnapshotService {
public:
    virtual ~SnapshotService() = default;

    // The longest name and data a snapshot takes.
    static constexpr std::size_t kMaxName = 64;
    static constexpr std::size_t kMaxData = 1u << 20;
    // A snapshot's name: 1 to kMaxName of A-Z, a-z, 0-9, '_' and '-'.
    static bool ValidName(std::string_view name);

    virtual void Save(const SnapshotSave& s) = 0;
    virtual void Load(std::string_view name) = 0;
    // The list screen: the newest `maxShown` snapshots under `title`, with
    // an add button and a delete button on each entry when allowed.
    virtual void ShowList(int maxShown, std::string_view title, bool allowAdd, bool allowDelete) = 0;
    virtual bool IsListShown() const = 0;
    virtual void CloseList() = 0;

    // Every snapshot there is, newest first.
    virtual std::vector<SnapshotMetadata> List() const = 0;
    virtual bool Delete(std::string_view name) = 0;
    // The name of the snapshot the game saved last ("" none yet).
    virtual std::string LastSaved() const = 0;
};

} // namespace furrow
