/*
 * Holds one folder open by descriptor and does its file work (read, write, rename, move aside,
 * remove, list) relative to that descriptor, so the work stays in the same folder even if its path
 * is later changed. Open walks down from a root one part at a time and refuses links below it; the
 * other methods take single plain names and look up what a name is before acting on it. New
 * contents go to a temporary name and are renamed into place, and RemoveLeftovers deletes
 * temporaries that an interrupted write left behind. Failures are reported in words through an
 * optional string.
 */
#include "platform/store/SafeFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace furrow {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempMark = ".tmp-";
constexpr int kTempLetters = 6;

// Callers may pass null for the problem when they don't want the reason, so messages go through
// here instead of being assigned directly.
void Set(std::string* problem, std::string text) {
    if (problem) *problem = std::move(text);
}

std::string Errno(int err) { return std::strerror(err); }

// The name as a C string (plain names hold no NUL).
std::string Z(std::string_view name) { return std::string(name); }

// Expects a stat taken without following links; a stat that followed them would report the target
// and Link could never come out.
SafeFolder::Kind KindOfStat(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return SafeFolder::Kind::Link;
    if (S_ISREG(st.st_mode)) return SafeFolder::Kind::File;
    if (S_ISDIR(st.st_mode)) return SafeFolder::Kind::Folder;
    return SafeFolder::Kind::Other;
}

// Any failure of the lookup counts as Missing, not only an absent name. The answer is a snapshot:
// the name may change before the next call, so the opens after it still pass O_NOFOLLOW or O_EXCL.
SafeFolder::Kind KindAt(int dir, const char* name) {
    struct stat st {};
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return SafeFolder::Kind::Missing;
    return KindOfStat(st);
}

const char* KindText(SafeFolder::Kind k) {
    switch (k) {
    case SafeFolder::Kind::Link: return "a link";
    case SafeFolder::Kind::Folder: return "a folder";
    case SafeFolder::Kind::Other: return "not a plain file";
    default: return "a file";
    }
}

// A single write may take fewer bytes than asked, so this loops until all are out; empty input
// succeeds without a call. On failure errno holds the reason, which WriteFile puts into its
// message.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is supplied; otherwise the caller would
            // report a stale reason.
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// ".NAME.tmp-" followed by random letters, made exclusively in `dir`.
int MakeTemporary(int dir, std::string_view name, std::string& temp) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 rng{std::random_device{}()};
    // The array has 62 letters and a closing NUL, so sizeof is 63 and the highest index drawn is
    // 61, the '9'. The NUL is never picked.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = "." + std::string(name) + std::string(kTempMark);
        for (int i = 0; i < kTempLetters; ++i) temp += kLetters[pick(rng)];
        int fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name already taken is worth another draw. Other errors, such as a full disk,
        // would repeat, so they go back at once with errno intact.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Removes everything inside the open folder `dir` (links as links).
bool ClearAt(int dir, const fs::path& where, std::string* problem) {
    // closedir also closes the descriptor given to fdopendir, so a duplicate is handed over and
    // `dir` stays usable for the removals below. The duplicate shares its read position with
    // `dir`, which is why the listing is rewound before reading; a second listing would otherwise
    // start at the end.
    int listFd = ::dup(dir);
    if (listFd < 0) {
        Set(problem, "cannot list " + where.string() + ": " + Errno(errno));
        return false;
    }
    DIR* d = ::fdopendir(listFd);
    if (!d) {
        ::close(listFd);
        Set(problem, "cannot list " + where.string() + ": " + Errno(errno));
        return false;
    }
    ::rewinddir(d);
    // The names are gathered before anything is removed, because deleting entries during readdir
    // leaves it unspecified which ones still turn up.
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n != "." && n != "..") names.emplace_back(n);
    }
    ::closedir(d);
    // One failure doesn't stop the loop: the remaining entries are still removed, the result is
    // false, and `problem` keeps the last failure reported.
    bool ok = true;
    for (const std::string& n : names) {
        if (KindAt(dir, n.c_str()) == SafeFolder::Kind::Folder) {
            int sub = ::openat(dir, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
                // The recursive call stands before `&& ok` so that it still runs after an earlier
                // failure. Each level of nesting keeps one more descriptor open until it returns.
                ok = ClearAt(sub, where / n, problem) && ok;
                ::close(sub);
            }
            // Tried even when the subfolder could not be opened or fully cleared: an empty one
            // still goes, and one with contents fails here and is reported. An entry that has
            // already vanished (ENOENT) counts as removed.
            if (::unlinkat(dir, n.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
                Set(problem, "cannot remove " + (where / n).string() + ": " + Errno(errno));
                ok = false;
            }
        } else if (::unlinkat(dir, n.c_str(), 0) != 0 && errno != ENOENT) {
            Set(problem, "cannot remove " + (where / n).string() + ": " + Errno(errno));
            ok = false;
        }
    }
    return ok;
}

} // namespace

SafeFolder::~SafeFolder() { CloseFd(); }

// The source is left with -1, so exactly one object closes the descriptor.
SafeFolder::SafeFolder(SafeFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

SafeFolder& SafeFolder::operator=(SafeFolder&& other) noexcept {
    // Without this check a self-move would close the descriptor and lose the folder.
    if (this != &other) {
        CloseFd();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

// Resetting to -1 makes a second call harmless; the destructor and move assignment both rely on
// that.
void SafeFolder::CloseFd() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// Accepts one path component only. Openat and its kin would follow a slash or ".." out of the
// folder, and O_NOFOLLOW guards only the last component. The explicit length 3 keeps the NUL in
// the searched set; a name holding one would be cut short as a C string.
bool SafeFolder::PlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Matches what MakeTemporary builds: for ".save.tmp-a1B2c3" the mark is at 5 and the six letters
// start at 10. The last mark is taken because the real name may contain one too, while the random
// letters cannot. A mark before position 2 leaves no name between the dot and the mark, so
// ".tmp-abcdef" is refused.
bool SafeFolder::IsTemporaryName(std::string_view name) {
    auto mark = name.rfind(kTempMark);
    if (name.size() < 2 || name.front() != '.' || mark == std::string_view::npos || mark < 2) return false;
    std::string_view letters = name.substr(mark + kTempMark.size());
    if (letters.size() != kTempLetters) return false;
    for (char c : letters)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Walks `sub` part by part, holding only the descriptor of the folder reached so far. For "a/b" it
// opens root, then "a" within it, then "b" within that, closing each parent in turn. Empty parts
// are skipped, so "a//b" gives the same folder and an empty `sub` gives the root itself. On
// failure an object with no folder is returned.
SafeFolder SafeFolder::Open(const fs::path& root, std::string_view sub, bool create, std::string* problem) {
    if (create) {
        std::error_code ec;
        // The error is not examined here: if the root could not be made, the open below fails and
        // reports why.
        fs::create_directories(root, ec);
    }
    // Unlike the parts below it, the root may itself be a link, since O_NOFOLLOW is not passed.
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Set(problem, "cannot open the folder " + root.string() + ": " + Errno(errno));
        return {};
    }
    fs::path where = root;
    while (!sub.empty()) {
        auto slash = sub.find('/');
        std::string_view part = sub.substr(0, slash);
        sub = slash == std::string_view::npos ? std::string_view() : sub.substr(slash + 1);
        if (part.empty()) continue;
        where /= std::string(part);
        if (!PlainName(part)) {
            ::close(fd);
            Set(problem, where.string() + " is not a plain folder name");
            return {};
        }
        const std::string name = Z(part);
        // EEXIST is accepted because something else may have made the name after the lookup; the
        // open below then decides whether it is a real folder.
        if (create && KindAt(fd, name.c_str()) == Kind::Missing && ::mkdirat(fd, name.c_str(), 0755) != 0 &&
            errno != EEXIST) {
            int err = errno;
            ::close(fd);
            Set(problem, "cannot make the folder " + where.string() + ": " + Errno(err));
            return {};
        }
        int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Saved at once, since the lookup and the close that follow may change errno. The lookup
        // must also come before the close, as it is relative to the parent.
        int err = errno;
        Kind k = next < 0 ? KindAt(fd, name.c_str()) : Kind::Folder;
        ::close(fd);
        if (next < 0) {
            if (k == Kind::Link || k == Kind::File || k == Kind::Other)
                Set(problem, where.string() + " is " + KindText(k) + ", not a folder of the game's");
            else
                Set(problem, "cannot open the folder " + where.string() + ": " + Errno(err));
            return {};
        }
        fd = next;
    }
    return SafeFolder(fd, where);
}

// For callers that need a path instead of a descriptor. Device and inode together identify a
// folder, so a folder swapped in at the same path is noticed. The check holds only for the moment
// of the call.
fs::path SafeFolder::Through(std::string_view name) const {
    // The folder's path must still lead to the folder held open, through no
    // link: else nothing.
    struct stat held {}, now {};
    if (!IsOpen() || !PlainName(name) || ::fstat(fd_, &held) != 0) return {};
    if (::lstat(path_.c_str(), &now) != 0 || !S_ISDIR(now.st_mode) || now.st_dev != held.st_dev ||
        now.st_ino != held.st_ino)
        return {};
    return path_ / std::string(name);
}

// The caller owns the descriptor returned and must close it. Failure gives -1 with errno set, as
// open does, with EINVAL for a name that isn't plain; `mode` matters only when the flags create a
// file.
int SafeFolder::OpenDescriptor(std::string_view name, int flags, int mode) const {
    if (!IsOpen() || !PlainName(name)) {
        errno = EINVAL;
        return -1;
    }
    return ::openat(fd_, Z(name).c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

SafeFolder::Kind SafeFolder::KindOf(std::string_view name) const {
    if (!IsOpen() || !PlainName(name)) return Kind::Missing;
    return KindAt(fd_, Z(name).c_str());
}

// An absent file returns nothing and leaves `problem` empty, which is how callers tell it from a
// file that could not be read. An empty file returns an empty vector, and a file of exactly
// `maxBytes` is still accepted.
std::optional<std::vector<std::uint8_t>> SafeFolder::ReadFile(std::string_view name, std::size_t maxBytes,
                                                              std::string* problem) const {
    Set(problem, "");
    if (!IsOpen() || !PlainName(name)) {
        Set(problem, "not a plain file name");
        return std::nullopt;
    }
    const std::string n = Z(name);
    // Non-blocking, so that a pipe put there cannot stall the game.
    int fd = ::openat(fd_, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        Kind k = KindAt(fd_, n.c_str());
        if (k == Kind::Missing) return std::nullopt;
        Set(problem, k == Kind::Link ? "is a link" : "cannot be read (" + Errno(err) + ")");
        return std::nullopt;
    }
    struct stat st {};
    std::optional<std::vector<std::uint8_t>> out;
    if (::fstat(fd, &st) != 0) {
        Set(problem, "cannot be read (" + Errno(errno) + ")");
    } else if (!S_ISREG(st.st_mode)) {
        Set(problem, "is not a plain file");
    } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        Set(problem, "is too large (" + std::to_string(st.st_size) + " bytes)");
    } else {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        bool ok = true;
        while (done < bytes.size()) {
            ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            // Reaching the end early means the file shrank after its size was taken; the whole
            // read is refused rather than returning a partial file.
            if (got <= 0) {
                ok = false;
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        if (ok) out = std::move(bytes);
        else Set(problem, "cannot be read");
    }
    ::close(fd);
    return out;
}

// The old contents stay under the name until the rename swaps in the complete new file, so a
// reader sees one or the other. `sync` flushes the new file's data before the rename; the folder
// entry itself is flushed by Sync.
bool SafeFolder::WriteFile(std::string_view name, std::span<const std::uint8_t> bytes, bool sync,
                           std::string* problem) const {
    if (!IsOpen() || !PlainName(name)) {
        Set(problem, "not a plain file name");
        return false;
    }
    const std::string n = Z(name);
    Kind k = KindAt(fd_, n.c_str());
    if (k == Kind::Link || k == Kind::Folder || k == Kind::Other) {
        Set(problem, (path_ / n).string() + " is " + KindText(k) + "; left alone");
        return false;
    }
    std::string temp;
    int fd = MakeTemporary(fd_, name, temp);
    if (fd < 0) {
        Set(problem, "cannot write " + (path_ / n).string() + ": " + Errno(errno));
        return false;
    }
    bool ok = WriteAll(fd, bytes) && (!sync || ::fsync(fd) == 0);
    int err = ok ? 0 : errno;
    // Close may report a write error that was held back until then, so its result counts, but it
    // doesn't replace an earlier error.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::renameat(fd_, temp.c_str(), fd_, n.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlinkat(fd_, temp.c_str(), 0);
        Set(problem, "cannot write " + (path_ / n).string() + ": " + Errno(err));
    }
    return ok;
}

// An existing plain file at `to` is replaced. MoveAside is the variant that keeps what is there.
bool SafeFolder::Rename(std::string_view from, std::string_view to, std::string* problem) const {
    if (!IsOpen() || !PlainName(from) || !PlainName(to)) {
        Set(problem, "not a plain file name");
        return false;
    }
    const std::string f = Z(from), t = Z(to);
    Kind kf = KindAt(fd_, f.c_str()), kt = KindAt(fd_, t.c_str());
    if (kf != Kind::File) {
        Set(problem, (path_ / f).string() + (kf == Kind::Missing ? " does not exist" : std::string(" is ") + KindText(kf)));
        return false;
    }
    if (kt != Kind::Missing && kt != Kind::File) {
        Set(problem, (path_ / t).string() + " is " + KindText(kt) + "; left alone");
        return false;
    }
    if (::renameat(fd_, f.c_str(), fd_, t.c_str()) != 0) {
        Set(problem, "cannot rename " + (path_ / f).string() + ": " + Errno(errno));
        return false;
    }
    return true;
}

std::optional<std::string> SafeFolder::MoveAside(std::string_view from, std::string_view to,
                                                 std::string* problem) const {
    if (!IsOpen() || !PlainName(from) || !PlainName(to)) {
        Set(problem, "not a plain file name");
        return std::nullopt;
    }
    const std::string f = Z(from);
    Kind kf = KindAt(fd_, f.c_str());
    if (kf != Kind::File && kf != Kind::Other) {
        Set(problem, (path_ / f).string() + (kf == Kind::Missing ? " does not exist" : std::string(" is ") + KindText(kf)));
        return std::nullopt;
    }
    // Tries `to`, then "to-1", "to-2" and on up to "to-9999", and returns the name that was free.
    for (int n = 0; n < 10000; ++n) {
        std::string name = std::string(to) + (n == 0 ? "" : "-" + std::to_string(n));
        // Linking first never replaces an existing name, on any file system.
        if (::linkat(fd_, f.c_str(), fd_, name.c_str(), 0) == 0) {
            ::unlinkat(fd_, f.c_str(), 0);
            return name;
        }
        if (errno == EEXIST) continue;
        // File systems without hard links: a rename into a name seen free.
        if (errno == EPERM || errno == EOPNOTSUPP || errno == EXDEV) {
            if (KindAt(fd_, name.c_str()) != Kind::Missing) continue;
            if (::renameat(fd_, f.c_str(), fd_, name.c_str()) == 0) return name;
        }
        Set(problem, "cannot move " + (path_ / f).string() + " aside: " + Errno(errno));
        return std::nullopt;
    }
    Set(problem, "cannot move " + (path_ / f).string() + " aside: every name is taken");
    return std::nullopt;
}

// A name that is already absent counts as success. A folder goes with all its contents, while a
// link is removed itself and its target is untouched.
bool SafeFolder::Remove(std::string_view name, std::string* problem) const {
    if (!IsOpen() || !PlainName(name)) {
        Set(problem, "not a plain file name");
        return false;
    }
    const std::string n = Z(name);
    Kind k = KindAt(fd_, n.c_str());
    if (k == Kind::Missing) return true;
    if (k == Kind::Folder) {
        int sub = ::openat(fd_, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        bool ok = sub >= 0 && ClearAt(sub, path_ / n, problem);
        if (sub >= 0) ::close(sub);
        if (::unlinkat(fd_, n.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
            Set(problem, "cannot remove " + (path_ / n).string() + ": " + Errno(errno));
            return false;
        }
        return ok || KindAt(fd_, n.c_str()) == Kind::Missing;
    }
    if (::unlinkat(fd_, n.c_str(), 0) != 0 && errno != ENOENT) {
        Set(problem, "cannot remove " + (path_ / n).string() + ": " + Errno(errno));
        return false;
    }
    return true;
}

bool SafeFolder::Clear(std::string* problem) const {
    if (!IsOpen()) {
        Set(problem, "the folder is not open");
        return false;
    }
    return ClearAt(fd_, path_, problem);
}

// The names come in whatever order the file system gives. An empty result means either an empty
// folder or one that could not be listed.
std::vector<std::string> SafeFolder::List() const {
    std::vector<std::string> names;
    if (!IsOpen()) return names;
    int listFd = ::dup(fd_);
    if (listFd < 0) return names;
    DIR* d = ::fdopendir(listFd);
    if (!d) {
        ::close(listFd);
        return names;
    }
    ::rewinddir(d);
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n != "." && n != "..") names.emplace_back(n);
    }
    ::closedir(d);
    return names;
}

// Flushes the folder's own entries, which makes finished renames and removals last through a power
// loss; flushing a file doesn't cover its name.
bool SafeFolder::Sync() const { return IsOpen() && ::fsync(fd_) == 0; }

// Call it only while no write is under way in this folder: a temporary still being filled looks
// the same, and removing it would make that write's rename fail. Folders and links with such names
// are kept, and a file that cannot be removed is just not counted.
int SafeFolder::RemoveLeftovers() const {
    int removed = 0;
    for (const std::string& n : List())
        if (IsTemporaryName(n) && KindAt(fd_, n.c_str()) == Kind::File && ::unlinkat(fd_, n.c_str(), 0) == 0)
            ++removed;
    return removed;
}

} // namespace furrow
