/*
 * Keeps snapshots in a folder that is opened and read again for each operation, so files changed
 * from outside are seen at the next call. Scan decodes the files and settles which copy of a name
 * counts; List, Load and SaveNow build on it, while Delete goes through FilesOf to reach the
 * copies Scan drops. Save and Load post their answers instead of raising the signals directly.
 * While the list screen is shown, a save or delete that reaches the folder ends by filling it
 * again through RefreshList.
 */
#include "platform/services/local/FolderSnapshots.h"
#include "platform/application/AppSettings.h"
#include "platform/core/Log.h"
#include "platform/services/LocalClock.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/local/ServicePanels.h"
#include "platform/services/local/SnapshotFile.h"
#include "platform/store/DataDir.h"
#include <algorithm>

namespace furrow {

// Reads the setting on each call, so a changed folder counts from the next operation on. Callers
// must check IsOpen, since a folder that cannot be used is still returned.
SafeFolder FolderSnapshots::Folder() {
    const std::string chosen = AppSettings::Get("cloud_folder");
    std::string problem;
    SafeFolder f = chosen.empty() ? SafeFolder::Open(DataDir::Root(), "cloud", true, &problem)
                                  : SafeFolder::Open(chosen, "", true, &problem);
    if (!f.IsOpen())
        DataDir::WarnOnce("cloud: the snapshot folder " + (chosen.empty() ? std::string("'cloud'") : "'" + chosen + "'") +
                          " cannot be used: " + problem);
    return f;
}

std::vector<FolderSnapshots::Found> FolderSnapshots::Scan(bool withData) const {
    std::vector<Found> out;
    SafeFolder f = Folder();
    if (!f.IsOpen()) return out;
    for (const std::string& file : f.List()) {
        if (!SnapshotFile::IsSnapshotFile(file) || SafeFolder::IsTemporaryName(file)) continue;
        if (f.KindOf(file) != SafeFolder::Kind::File) continue;
        std::string problem;
        auto bytes = f.ReadFile(file, SnapshotFile::kMaxFileBytes, &problem);
        // Holds the read error when no bytes came back; otherwise Decode gets the same string for
        // its own reason.
        std::string why = problem;
        std::optional<Snapshot> s;
        if (bytes) s = SnapshotFile::Decode(*bytes, &why);
        if (!s) {
            // insert gives true only for a file name not met before, so repeated scans by this
            // object do not log it again.
            if (reported_.insert(file).second) Log::Warn("cloud: {} is not a snapshot ({}); left as it is", file, why);
            continue;
        }
        // The file was decoded in full even for a plain listing, so one that does not decode is
        // missing from the list too, not just from Load.
        if (!withData) s->data.clear();
        auto same = std::find_if(out.begin(), out.end(),
                                 [&](const Found& e) { return e.snapshot.metadata.name == s->metadata.name; });
        if (same == out.end()) {
            out.push_back({file, std::move(*s)});
            continue;
        }
        // The most recently modified copy counts; on a tie the file of the
        // name's own form.
        const std::int64_t a = same->snapshot.metadata.modifiedMs, b = s->metadata.modifiedMs;
        // Of copies modified at 500 and 700 the one at 700 stays, whichever is listed first. At
        // 700 and 700, a file named by FileName wins regardless of the listing order.
        if (b > a || (b == a && file == SnapshotFile::FileName(s->metadata.name))) *same = {file, std::move(*s)};
    }
    // Each name is in the list once by now, so comparing names after times leaves no ties and the
    // order is the same for the same files.
    std::sort(out.begin(), out.end(), [](const Found& x, const Found& y) {
        if (x.snapshot.metadata.modifiedMs != y.snapshot.metadata.modifiedMs)
            return x.snapshot.metadata.modifiedMs > y.snapshot.metadata.modifiedMs;
        return x.snapshot.metadata.name < y.snapshot.metadata.name;
    });
    return out;
}

std::vector<SnapshotMetadata> FolderSnapshots::List() const {
    std::vector<SnapshotMetadata> out;
    for (Found& e : Scan(false)) out.push_back(std::move(e.snapshot.metadata));
    return out;
}

// Checks everything before the write, and sets lastSaved_ only after it, so a refused or failed
// save leaves the last saved name as it was.
SnapshotSaveResult FolderSnapshots::SaveNow(const SnapshotSave& s) {
    if (!ValidName(s.name)) {
        Log::Warn("cloud: '{}' cannot be a snapshot's name; nothing saved", s.name);
        return SnapshotSaveResult::Refused;
    }
    if (s.data.size() > kMaxData || s.description.size() > SnapshotFile::kMaxDescription) {
        Log::Warn("cloud: snapshot {} is larger than a snapshot can be; nothing saved", s.name);
        return SnapshotSaveResult::Refused;
    }
    SafeFolder f = Folder();
    if (!f.IsOpen()) return SnapshotSaveResult::Failed;
    Snapshot snap;
    snap.metadata = {s.name, s.description, LocalClock::NowMs(), s.playedMs, s.progress};
    snap.data = s.data;
    const std::vector<Found> all = Scan(false);
    auto existing = std::find_if(all.begin(), all.end(), [&](const Found& e) { return e.snapshot.metadata.name == s.name; });
    if (existing == all.end() && !s.createIfMissing) return SnapshotSaveResult::Missing;
    // Only a strictly later copy blocks the save: a stored time of 900 against a clock at 800
    // gives KeptNewer, while 800 against 800 is written.
    if (existing != all.end() && existing->snapshot.metadata.modifiedMs > snap.metadata.modifiedMs) {
        Log::Info("cloud: snapshot {} was modified later elsewhere; that copy stays", s.name);
        return SnapshotSaveResult::KeptNewer;
    }
    std::string problem;
    const std::vector<std::uint8_t> bytes = SnapshotFile::Encode(snap);
    // Writes to the name's own file and leaves copies under other file names alone. None of them
    // is later than this save, so Scan prefers the new file by its time or, on a tie, by its file
    // name.
    if (!f.WriteFile(SnapshotFile::FileName(s.name), bytes, true, &problem)) {
        Log::Warn("cloud: snapshot {} could not be written ({}); the folder is as it was", s.name, problem);
        return SnapshotSaveResult::Failed;
    }
    f.Sync();
    lastSaved_ = s.name;
    Log::Info("cloud: snapshot {} saved ({} bytes)", s.name, s.data.size());
    if (IsListShown()) RefreshList();
    return SnapshotSaveResult::Saved;
}

void FolderSnapshots::Save(const SnapshotSave& s) {
    const SnapshotSaveResult r = SaveNow(s);
    PlatformServices::Post([name = s.name, r] { PlatformServices::SnapshotSaved().Raise(name, r); });
}

// Decodes the whole folder, because the name is stored inside the file and the newest copy is
// known only after comparing them all. A file that does not decode counts as absent and ends in
// SnapshotLoadFailed.
void FolderSnapshots::Load(std::string_view name) {
    std::vector<Found> all = Scan(true);
    auto it = std::find_if(all.begin(), all.end(), [&](const Found& e) { return e.snapshot.metadata.name == name; });
    if (it == all.end()) {
        Log::Warn("cloud: no snapshot {} to load", name);
        PlatformServices::Post(
            [n = std::string(name)] { PlatformServices::SnapshotLoadFailed().Raise(n, "no such snapshot"); });
        return;
    }
    PlatformServices::Post([s = std::move(it->snapshot)] { PlatformServices::SnapshotLoaded().Raise(s); });
}

// Matches the name stored in the file, not the file's own name, which finds renamed copies. Files
// that cannot be read or decoded are passed over, so Delete does not touch them.
std::vector<std::string> FolderSnapshots::FilesOf(const SafeFolder& f, std::string_view name) const {
    std::vector<std::string> files;
    for (const std::string& file : f.List()) {
        if (!SnapshotFile::IsSnapshotFile(file) || f.KindOf(file) != SafeFolder::Kind::File) continue;
        auto bytes = f.ReadFile(file, SnapshotFile::kMaxFileBytes);
        if (!bytes) continue;
        if (auto s = SnapshotFile::Decode(*bytes, nullptr); s && s->metadata.name == name) files.push_back(file);
    }
    return files;
}

bool FolderSnapshots::Delete(std::string_view name) {
    SafeFolder f = Folder();
    if (!f.IsOpen()) return false;
    bool any = false;
    // Every copy has to go: with copies at 700 and 500, removing only the first would bring the
    // older one back at the next Scan.
    for (const std::string& file : FilesOf(f, name)) {
        std::string problem;
        if (f.Remove(file, &problem)) any = true;
        else Log::Warn("cloud: {} could not be removed ({})", file, problem);
    }
    f.Sync();
    if (any) Log::Info("cloud: snapshot {} deleted", name);
    if (IsListShown()) RefreshList();
    return any;
}

// Relies on listMax_ and listDelete_ as ShowList set them. List is newest first, so cutting the
// tail drops the oldest entries.
void FolderSnapshots::RefreshList() {
    std::vector<ServicePanels::Row> rows;
    std::vector<SnapshotMetadata> all = List();
    if (static_cast<int>(all.size()) > listMax_) all.resize(static_cast<size_t>(listMax_));
    for (SnapshotMetadata& m : all) {
        std::string text = m.name + "   " + LocalClock::Format(LocalClock::FromMs(m.modifiedMs));
        ServicePanels::Row row{m.name, std::move(text), nullptr, nullptr};
        row.onPick = [this, m] {
            CloseList();
            PlatformServices::Post([m] { PlatformServices::SnapshotSelected().Raise(m); });
        };
        if (listDelete_) row.onDelete = [this, n = m.name] { Delete(n); };
        rows.push_back(std::move(row));
    }
    ServicePanels::Replace(std::move(rows));
}

void FolderSnapshots::ShowList(int maxShown, std::string_view title, bool allowAdd, bool allowDelete) {
    // A request for 0 shows 1 entry and one for 500 shows 100; RefreshList needs a limit that is
    // not negative for its cast to size_t.
    listMax_ = std::clamp(maxShown, 1, 100);
    listDelete_ = allowDelete;
    std::function<void()> add;
    if (allowAdd)
        add = [this] {
            // Counts all snapshots, not the rows on screen: with 8 stored and 5 shown, the signal
            // carries 8.
            const int n = static_cast<int>(List().size());
            CloseList();
            PlatformServices::Post([n] { PlatformServices::SnapshotAddRequested().Raise(n); });
        };
    ServicePanels::Show(ServicePanels::Screen::Snapshots, title, "", {}, std::move(add));
    RefreshList();
}

bool FolderSnapshots::IsListShown() const { return ServicePanels::Shown() == ServicePanels::Screen::Snapshots; }

void FolderSnapshots::CloseList() {
    // The panel is shared with other screens, so it is closed only while it shows the snapshots.
    if (IsListShown()) ServicePanels::Close();
}

} // namespace furrow
