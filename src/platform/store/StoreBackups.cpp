#include "platform/store/StoreBackups.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include <signal.h>
#include <unistd.h>

#include <sqlite3.h>

#include "platform/store/SafeFolder.h"

namespace furrow {
namespace fs = std::filesystem;

namespace {

// A store file of a few megabytes at most; anything beyond is no store of
// ours to copy.
constexpr std::size_t kMaxStoreBytes = 256u << 20;

std::string Numbered(const fs::path& file, int n) { return file.filename().string() + "." + std::to_string(n); }

constexpr std::string_view kPrivatePrefix = "furrow-readonly-";

// Private copies of games killed while they read them: "furrow-readonly-
// <process>-XXXXXX" of a process that is gone. A game still reading its own
// is left alone.
void RemoveStalePrivateCopies(const fs::path& temp) {
    std::error_code ec;
    for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kPrivatePrefix, 0) != 0) continue;
        const std::string rest = name.substr(kPrivatePrefix.size());
        const auto dash = rest.find('-');
        if (dash == std::string::npos || dash == 0 || dash > 10) continue;
        char* digitsEnd = nullptr;
        const long pid = std::strtol(rest.c_str(), &digitsEnd, 10);
        if (digitsEnd != rest.c_str() + dash || pid <= 0 || pid > INT_MAX) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code kind;
        if (it->is_symlink(kind) || !it->is_directory(kind)) continue;
        fs::remove_all(it->path(), kind);
    }
}

} // namespace

std::vector<fs::path> StoreBackups::List(const fs::path& file) {
    std::vector<fs::path> out;
    SafeFolder folder = SafeFolder::Open(file.parent_path(), "backups", false);
    if (!folder.IsOpen()) return out;
    for (int n = 1; n <= kKept; ++n)
        if (folder.KindOf(Numbered(file, n)) == SafeFolder::Kind::File) out.push_back(folder.path() / Numbered(file, n));
    return out;
}

bool StoreBackups::Rotate(sqlite3* db, const fs::path& file, std::string* problem) {
    std::string why;
    SafeFolder folder = SafeFolder::Open(file.parent_path(), "backups", true, &why);
    if (!folder.IsOpen()) {
        if (problem) *problem = why;
        return false;
    }
    // The new copy is made first, under a temporary name: a failure leaves
    // the three there were. One name, so that a copy cut short by a crash
    // goes at the next one (one game plays on a data folder at a time).
    const std::string temp = "." + Numbered(file, 1) + ".unfinished";
    folder.Remove(temp);
    folder.RemoveLeftovers();
    const std::string target = folder.Through(temp).string();
    if (target.empty()) {
        if (problem) *problem = folder.path().string() + " is no longer the folder it was";
        return false;
    }
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, target.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
    }
    const std::string error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        folder.Remove(temp);
        if (problem) *problem = "the copy failed: " + error;
        return false;
    }
    folder.Remove(Numbered(file, kKept));
    for (int n = kKept - 1; n >= 1; --n)
        if (folder.KindOf(Numbered(file, n)) == SafeFolder::Kind::File) folder.Rename(Numbered(file, n), Numbered(file, n + 1));
    if (!folder.Rename(temp, Numbered(file, 1), &why)) {
        folder.Remove(temp);
        if (problem) *problem = why;
        return false;
    }
    folder.Sync();
    return true;
}

bool StoreBackups::Restore(const fs::path& backup, const fs::path& file, std::string* problem) {
    std::string why;
    SafeFolder from = SafeFolder::Open(backup.parent_path(), "", false, &why);
    SafeFolder to = SafeFolder::Open(file.parent_path(), "", false, &why);
    if (!from.IsOpen() || !to.IsOpen()) {
        if (problem) *problem = why;
        return false;
    }
    auto bytes = from.ReadFile(backup.filename().string(), kMaxStoreBytes, &why);
    if (!bytes || !to.WriteFile(file.filename().string(), *bytes, true, &why)) {
        if (problem) *problem = why.empty() ? "the backup is gone" : why;
        return false;
    }
    to.Sync();
    return true;
}

std::optional<fs::path> StoreBackups::PrivateCopy(const fs::path& file, fs::path& folder, std::string* problem) {
    std::string why;
    SafeFolder source = SafeFolder::Open(file.parent_path(), "", false, &why);
    if (!source.IsOpen()) {
        if (problem) *problem = why;
        return std::nullopt;
    }
    const fs::path temp = fs::temp_directory_path();
    RemoveStalePrivateCopies(temp);
    std::string tmpl = (temp / (std::string(kPrivatePrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) {
        if (problem) *problem = "no private folder for a copy";
        return std::nullopt;
    }
    folder = tmpl;
    SafeFolder copy = SafeFolder::Open(folder, "", false, &why);
    const std::string name = file.filename().string();
    // Read through a link (reading writes nothing); the log only where it is
    // a plain file, else the file alone as its last fold left it.
    auto bytes = source.ReadFile(name, kMaxStoreBytes, &why);
    if (!bytes && source.KindOf(name) == SafeFolder::Kind::Link) {
        std::error_code ec;
        fs::path target = fs::canonical(file, ec);
        SafeFolder far = ec ? SafeFolder() : SafeFolder::Open(target.parent_path(), "", false);
        if (far.IsOpen()) bytes = far.ReadFile(target.filename().string(), kMaxStoreBytes, &why);
    }
    if (!bytes || !copy.IsOpen() || !copy.WriteFile(name, *bytes, false, &why)) {
        if (problem) *problem = why.empty() ? "the store file cannot be read" : why;
        return std::nullopt;
    }
    if (source.KindOf(name + "-wal") == SafeFolder::Kind::File)
        if (auto log = source.ReadFile(name + "-wal", kMaxStoreBytes)) copy.WriteFile(name + "-wal", *log, false);
    return folder / name;
}

} // namespace furrow
