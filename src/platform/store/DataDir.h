#pragma once
// The game's data directory: the store file and the persistent data folder
// (the ground texture of each field lives there).
//
//   $XDG_DATA_HOME/furrow (default ~/.local/share/furrow), or --data-dir
//     prefs.sqlite        the key store
//     persistent/         files the game writes by name
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <optional>
#include <span>
#include <string_view>

#include "platform/store/SafeFolder.h"

namespace furrow {

class DataDir {
public:
    // Overrides the data directory (--data-dir); an empty path goes back to
    // the default. A relative path is taken from the current directory now.
    static void Set(const std::filesystem::path& root);
    // The data directory, created when missing.
    static std::filesystem::path Root();
    // Root()/prefs.sqlite.
    static std::filesystem::path StoreFile();
    // Root()/persistent, created when missing.
    static std::filesystem::path PersistentFolder();

    // The path of a file of the persistent folder. The game names its files
    // like "/map0_farm3": a leading slash is part of the name's form, not an
    // absolute path. Only plain names are accepted; a name with "..", a
    // further separator, a backslash or a NUL is refused (empty result and a
    // log line).
    static std::optional<std::filesystem::path> PersistentFile(std::string_view name);

    // The data directory and its persistent folder held open, every entry
    // reached without following a link (see SafeFolder). Not open when the
    // folder cannot be made or a link or a file stands in its place; that is
    // logged once per place and run.
    static SafeFolder RootFolder();
    static SafeFolder Persistent();
    // Just the plain name of a persistent file ("/map0_farm3" gives
    // "map0_farm3"), or nothing (logged) as PersistentFile refuses it.
    static std::optional<std::string> PlainFileName(std::string_view name);

    // Removes everything inside the persistent folder and nothing else: the
    // store stays, and links are removed as links (their targets stay). A
    // link or a file in place of the folder itself is removed the same way
    // and a real folder made. False when something could not be removed (the
    // rest is removed).
    static bool ClearPersistentFolder();

    // At the opening of a game: removes the temporary files that writes cut
    // short (the game was killed) left in the data directory and the
    // persistent folder. Returns how many went.
    static int RemoveLeftovers();

    // Writes a whole file or leaves the old one: the bytes go to a temporary
    // file in the same folder, are synced, and the temporary file is renamed
    // into place. A link at `file` is neither written through nor replaced.
    // False (with a log line) on failure; the old file stays.
    static bool WriteFileAtomic(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

    // Logs a problem with a place of the data directory once per run (a save
    // meets the same link on every field, every time).
    static void WarnOnce(const std::string& text);
};

// One game per data directory: the game holds this while it plays; a second
// game on the same folder cannot take it (the lock file "furrow.lock" in the
// data directory, locked by the system for the holder's lifetime, gone with
// its process however it ends). Taken again within one process, the lock is
// shared.
class DataDirLock {
public:
    // The lock of the data directory now (DataDir::Root()). Null when another
    // game holds it or it cannot be made; `problem` says which, in words.
    static std::shared_ptr<DataDirLock> Take(std::string* problem);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    const std::filesystem::path& folder() const { return folder_; }

private:
    DataDirLock(int fd, std::filesystem::path folder) : fd_(fd), folder_(std::move(folder)) {}
    int fd_;
    std::filesystem::path folder_;
};

} // namespace furrow
