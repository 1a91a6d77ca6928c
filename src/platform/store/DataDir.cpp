/*
 * Works out the game's data folder, from an override or the environment, and builds the other
 * paths on it. Root is worked out afresh and the folder made on each call, so a change by Set
 * shows in the next path asked for. Clearing, tidying and writing go through SafeFolder handles,
 * which callers must test with IsOpen. Both Set and the clearing first cancel the writes queued in
 * StoreFiles. DataDirLock keeps a second game off the same folder for as long as someone holds the
 * shared pointer.
 */
#include "platform/store/DataDir.h"

#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "platform/core/Log.h"
#include "platform/store/StoreFiles.h"

namespace furrow {
namespace fs = std::filesystem;

namespace {

fs::path g_override;

fs::path DefaultRoot() {
    // Relative values of XDG_DATA_HOME are to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An unset, empty or relative value fails this test and falls through to the home folder;
    // "/data" gives "/data/furrow".
    if (xdg && *xdg == '/') return fs::path(xdg) / "furrow";
    const char* home = std::getenv("HOME");
    // Without a usable HOME, the user's entry in the password database is asked.
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    if (home && *home) return fs::path(home) / ".local" / "share" / "furrow";
    std::error_code ec;
    return fs::current_path(ec) / "furrow-data";
}

fs::path Ensure(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The path is returned even after a failure; the caller learns of it when opening the folder.
    if (ec) Log::Error("Could not create the folder {}: {}", dir.string(), ec.message());
    return dir;
}

} // namespace

void DataDir::Set(const fs::path& root) {
    // Files still waiting to be written belong to the folder left behind.
    StoreFiles::CancelAll();
    std::error_code ec;
    g_override = root.empty() ? fs::path() : fs::absolute(root, ec);
}

fs::path DataDir::Root() { return Ensure(g_override.empty() ? DefaultRoot() : g_override); }
fs::path DataDir::StoreFile() { return Root() / "prefs.sqlite"; }
fs::path DataDir::PersistentFolder() {
    fs::path root = Root();
    // Called only for its effect of making the folder; the handle is dropped at once.
    SafeFolder::Open(root, "persistent");
    return root / "persistent";
}

void DataDir::WarnOnce(const std::string& text) {
    static std::mutex m;
    static std::set<std::string> said;
    {
        std::lock_guard lock(m);
        // The text itself is the key, so a different problem with the same folder is still logged.
        if (!said.insert(text).second) return;
    }
    Log::Warn("{}", text);
}

SafeFolder DataDir::RootFolder() {
    std::string problem;
    SafeFolder f = SafeFolder::Open(Root(), "", true, &problem);
    if (!f.IsOpen()) WarnOnce("Data folder: " + problem);
    return f;
}

SafeFolder DataDir::Persistent() {
    std::string problem;
    SafeFolder f = SafeFolder::Open(Root(), "persistent", true, &problem);
    if (!f.IsOpen()) WarnOnce("Persistent folder: " + problem + "; its files are neither read nor written");
    return f;
}

std::optional<std::string> DataDir::PlainFileName(std::string_view name) {
    std::string_view plain = name;
    // Drops one slash only: "//map0" keeps its second one and is left to PlainName to judge.
    if (!plain.empty() && plain.front() == '/') plain.remove_prefix(1);
    if (!SafeFolder::PlainName(plain)) {
        std::string shown(name);
        // Control characters become "?", so that a name with a line break cannot split the log
        // line.
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20) c = '?';
        Log::Warn("Refused the file name \"{}\": not a plain name in the persistent folder", shown);
        return std::nullopt;
    }
    return std::string(plain);
}

std::optional<fs::path> DataDir::PersistentFile(std::string_view name) {
    auto plain = PlainFileName(name);
    if (!plain) return std::nullopt;
    return PersistentFolder() / *plain;
}

bool DataDir::ClearPersistentFolder() {
    // Nothing written before the clearing lands after it.
    StoreFiles::CancelAll();
    SafeFolder root = RootFolder();
    if (!root.IsOpen()) return false;
    std::string problem;
    SafeFolder::Kind k = root.KindOf("persistent");
    if (k != SafeFolder::Kind::Folder && k != SafeFolder::Kind::Missing) {
        // A link (or file) in place of the folder: remove it, never what it
        // points at, and put a real folder there.
        Log::Warn("{} is a link or a file, not a folder; replacing it with an empty folder",
                  (root.path() / "persistent").string());
        if (!root.Remove("persistent", &problem)) {
            Log::Error("Could not remove {}: {}", (root.path() / "persistent").string(), problem);
            return false;
        }
    }
    SafeFolder p = SafeFolder::Open(root.path(), "persistent", true, &problem);
    if (!p.IsOpen()) {
        Log::Error("Could not clear the persistent folder: {}", problem);
        return false;
    }
    if (!p.Clear(&problem)) {
        Log::Error("Could not clear the persistent folder: {}", problem);
        return false;
    }
    return true;
}

int DataDir::RemoveLeftovers() {
    int removed = 0;
    auto tidy = [&removed](const SafeFolder& f) {
        // A folder that did not open counts as zero, and the other one is still tidied.
        if (!f.IsOpen()) return;
        int n = f.RemoveLeftovers();
        if (n > 0) Log::Info("Removed {} unfinished temporary files from {}", n, f.path().string());
        removed += n;
    };
    tidy(RootFolder());
    tidy(Persistent());
    return removed;
}

bool DataDir::WriteFileAtomic(const fs::path& file, std::span<const std::uint8_t> bytes) {
    // A bare file name has no parent, so it is written in the current directory.
    fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::string problem;
    SafeFolder f = SafeFolder::Open(dir, "", false, &problem);
    // WriteFile runs only on an open folder, so `problem` tells of whichever step failed first.
    if (!f.IsOpen() || !f.WriteFile(file.filename().string(), bytes, true, &problem)) {
        Log::Error("Could not write {}: {}", file.string(), problem);
        return false;
    }
    // Makes the rename itself survive a power cut.
    f.Sync();
    return true;
}

std::shared_ptr<DataDirLock> DataDirLock::Take(std::string* problem) {
    static std::mutex m;
    // Weak pointers, so the map does not keep a lock alive; once the last holder lets go, the
    // entry is expired and the next Take replaces it.
    static std::map<fs::path, std::weak_ptr<DataDirLock>> held;
    // Held for the whole call: a lock taken by flock belongs to one opening of the file, so two
    // threads that both missed the map would shut each other out as if they were two games.
    std::lock_guard lock(m);
    std::string why;
    SafeFolder root = SafeFolder::Open(DataDir::Root(), "", true, &why);
    if (!root.IsOpen()) {
        if (problem) *problem = why;
        return nullptr;
    }
    std::error_code ec;
    // Resolved, so that the same folder reached through a link or ".." finds the same entry.
    const fs::path key = fs::weakly_canonical(root.path(), ec);
    if (auto it = held.find(key); it != held.end())
        if (auto mine = it->second.lock()) return mine;
    int fd = root.OpenDescriptor("furrow.lock", O_RDWR | O_CREAT);
    // A folder the game may not write to (its save is then read and never
    // written) is locked all the same: by the lock file read-only where it
    // is, else by the folder itself.
    bool writable = fd >= 0;
    // Depends on errno from the failed open above; a call put in between could change it.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        fd = root.OpenDescriptor("furrow.lock", O_RDONLY);
        if (fd < 0 && errno == ENOENT) fd = ::open(root.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0) {
        if (problem)
            *problem = "the lock file " + (root.path() / "furrow.lock").string() + " cannot be made: " + std::strerror(errno);
        return nullptr;
    }
    // Does not wait: a lock held elsewhere fails at once.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        char pid[32] = {};
        // The process number serves the message only; when the file is empty or cannot be read,
        // the message leaves it out.
        ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
        std::string who = n > 0 ? std::string(pid, static_cast<size_t>(n)) : "";
        while (!who.empty() && (who.back() == '\n' || who.back() == ' ')) who.pop_back();
        ::close(fd);
        if (problem)
            *problem = "another game is playing on the data folder " + root.path().string() +
                       (who.empty() ? "" : " (process " + who + ")") + "; only one game can use a data folder at a time";
        return nullptr;
    }
    const std::string me = std::to_string(::getpid()) + "\n";
    // Written only once the lock is held, so a refused game never overwrites the holder's number.
    // Emptied first because a shorter number would leave old digits behind: "981" over "12345"
    // would keep a stray 5 on a second line.
    if (writable && ::ftruncate(fd, 0) == 0) {
        ssize_t w = ::pwrite(fd, me.data(), me.size(), 0);
        (void)w;
    }
    // The constructor is private, so std::make_shared could not call it. From here on the
    // destructor closes the descriptor.
    std::shared_ptr<DataDirLock> taken(new DataDirLock(fd, root.path()));
    held[key] = taken;
    return taken;
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);  // the system lets the lock go with it
}

} // namespace furrow
