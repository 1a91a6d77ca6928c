#include "platform/store/DataDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Log.h"

namespace furrow {
namespace fs = std::filesystem;

namespace {

fs::path g_override;

fs::path DefaultRoot() {
    // Relative values of XDG_DATA_HOME are to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return fs::path(xdg) / "furrow";
    const char* home = std::getenv("HOME");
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
    if (ec) Log::Error("Could not create the folder {}: {}", dir.string(), ec.message());
    return dir;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself survive a power cut.
void SyncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void DataDir::Set(const fs::path& root) {
    std::error_code ec;
    g_override = root.empty() ? fs::path() : fs::absolute(root, ec);
}

fs::path DataDir::Root() { return Ensure(g_override.empty() ? DefaultRoot() : g_override); }
fs::path DataDir::StoreFile() { return Root() / "prefs.sqlite"; }
fs::path DataDir::PersistentFolder() { return Ensure(Root() / "persistent"); }

std::optional<fs::path> DataDir::PersistentFile(std::string_view name) {
    std::string_view plain = name;
    if (!plain.empty() && plain.front() == '/') plain.remove_prefix(1);
    bool bad = plain.empty() || plain == "." || plain == ".." ||
               plain.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos;
    if (bad) {
        std::string shown(name);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20) c = '?';
        Log::Warn("Refused the file name \"{}\": not a plain name in the persistent folder", shown);
        return std::nullopt;
    }
    return PersistentFolder() / plain;
}

bool DataDir::ClearPersistentFolder() {
    fs::path dir = Root() / "persistent";
    std::error_code ec;
    auto st = fs::symlink_status(dir, ec);
    if (!fs::exists(st)) {
        Ensure(dir);
        return true;
    }
    if (!fs::is_directory(st)) {
        // A link (or file) in place of the folder: remove it, never what it
        // points at, and put a real folder there.
        Log::Warn("{} is a link or a file, not a folder; replacing it with an empty folder", dir.string());
        fs::remove(dir, ec);
        if (ec) {
            Log::Error("Could not remove {}: {}", dir.string(), ec.message());
            return false;
        }
        Ensure(dir);
        return true;
    }

    std::vector<fs::path> entries;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    bool ok = !ec;
    if (ec) Log::Error("Could not list {}: {}", dir.string(), ec.message());
    for (const fs::path& p : entries) {
        // remove_all does not follow links: a link inside goes as a link.
        auto s = fs::symlink_status(p, ec);
        if (fs::is_directory(s))
            fs::remove_all(p, ec);
        else
            fs::remove(p, ec);
        if (ec) {
            Log::Error("Could not remove {}: {}", p.string(), ec.message());
            ok = false;
        }
    }
    return ok;
}

bool DataDir::WriteFileAtomic(const fs::path& file, std::span<const std::uint8_t> bytes) {
    fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::string temp = (dir / ("." + file.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Log::Error("Could not write {}: {}", file.string(), std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0644);
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Error("Could not write {}: {}", file.string(), std::strerror(err));
        return false;
    }
    SyncFolder(dir);
    return true;
}

} // namespace furrow
