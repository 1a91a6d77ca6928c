#pragma once
// Snapshots as files of a folder: by default `cloud/` in the data directory;
// the setting "cloud_folder" points it at any folder the player chooses (a
// folder a sync tool keeps makes it a real cloud copy). Each snapshot is one
// file, NAME.snapshot (see SnapshotFile), written to a temporary file, synced
// and renamed into place.
//
// Two files can carry one snapshot name (a sync tool's copy of a conflict,
// or a copy brought from another machine): the one modified most recently
// counts, in the list and when loading. Saving over a name that a copy
// modified later already holds keeps that copy (SnapshotSaveResult::KeptNewer).
// A file that is not a snapshot is left where it is and named once in the log.
#include "platform/services/SnapshotService.h"
#include "platform/store/SafeFolder.h"
#include <set>
#include <string>
#include <vector>

namespace furrow {

class FolderSnapshots : public SnapshotService {
public:
    void Save(const SnapshotSave& s) override;
    void Load(std::string_view name) override;
    void ShowList(int maxShown, std::string_view title, bool allowAdd, bool allowDelete) override;
    bool IsListShown() const override;
    void CloseList() override;
    std::vector<SnapshotMetadata> List() const override;
    bool Delete(std::string_view name) override;
    std::string LastSaved() const override { return lastSaved_; }

    // The snapshot folder (not open when it cannot be used; logged once).
    static SafeFolder Folder();
    // Saves at once and says how it went (Save posts that as SnapshotSaved).
    SnapshotSaveResult SaveNow(const SnapshotSave& s);

private:
    struct Found {
        std::string file;
        Snapshot snapshot;
    };
    // Every readable snapshot, the most recently modified copy of each name,
    // newest first.
    std::vector<Found> Scan(bool withData) const;
    std::vector<std::string> FilesOf(const SafeFolder& f, std::string_view name) const;
    void RefreshList();
    std::string lastSaved_;
    int listMax_ = 0;
    bool listDelete_ = false;
    mutable std::set<std::string> reported_;
};

} // namespace furrow
