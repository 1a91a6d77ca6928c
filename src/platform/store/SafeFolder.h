#pragma once
// A folder of the game's data directory, reached and changed without ever
// following a link: the data directory is a boundary that no write, rename
// or delete of the game crosses.
//
// The folder is held open; every operation names an entry of it by a plain
// name (no separator, not "." or "..") and works relative to the open
// folder, so a link put in place of a folder or a file later cannot redirect
// it. A link found where the game would read or write is left alone: the
// operation fails and says so (the caller logs and skips it). Only Remove
// and Clear touch links, and then they remove the link itself, never what it
// points at.
//
//     SafeFolder f = SafeFolder::Open(DataDir::Root(), "persistent");
//     if (f.IsOpen()) f.WriteFile("map0_farm3", bytes);   // temp file, sync, rename
//
// Whole-file writes go to a temporary ".NAME.tmp-XXXXXX" in the same folder
// and are renamed into place; RemoveLeftovers clears what a write that was
// interrupted (the game was killed) left behind.
//
// Thread-safe in the sense that different SafeFolder objects may be used on
// different threads; one object is not shared between threads while in use.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class SafeFolder {
public:
    enum class Kind { Missing, File, Folder, Link, Other };

    SafeFolder() = default;
    ~SafeFolder();
    SafeFolder(SafeFolder&& other) noexcept;
    SafeFolder& operator=(SafeFolder&& other) noexcept;
    SafeFolder(const SafeFolder&) = delete;
    SafeFolder& operator=(const SafeFolder&) = delete;

    // The folder `sub` below `root`: plain names separated by '/', empty for
    // the root itself. The root is opened as given (the folder the player
    // chose may itself be reached through a link); each folder below it is
    // opened without following a link, and made when missing with `create`.
    // Not open (IsOpen false, the reason in `problem`) when a link or a file
    // stands in the way or a folder cannot be opened or made.
    static SafeFolder Open(const std::filesystem::path& root, std::string_view sub = "", bool create = true,
                           std::string* problem = nullptr);

    bool IsOpen() const { return fd_ >= 0; }
    // Where the folder is, for messages (and paths handed to libraries).
    const std::filesystem::path& path() const { return path_; }

    // A path to the entry `name` for a library that opens files by path,
    // given only while the folder's own path still leads to the folder held
    // open through no link (else empty).
    std::filesystem::path Through(std::string_view name) const;

    // A descriptor of the entry `name` opened with the open(2) `flags` (a
    // link is never followed), for the caller to close; -1 with errno set.
    int OpenDescriptor(std::string_view name, int flags, int mode = 0644) const;

    // Whether `name` is a plain name of an entry of a folder.
    static bool PlainName(std::string_view name);

    // What stands at `name` (links are reported as links, not followed).
    Kind KindOf(std::string_view name) const;

    // The whole file `name`. Nothing (with `problem` empty) when it does not
    // exist; nothing with the reason in `problem` when it is a link, not a
    // plain file, larger than maxBytes or cannot be read.
    std::optional<std::vector<std::uint8_t>> ReadFile(std::string_view name, std::size_t maxBytes,
                                                      std::string* problem = nullptr) const;

    // Writes a whole file or leaves the old one: the bytes go to a temporary
    // file of this folder, are synced (with `sync`), and the temporary file
    // is renamed over `name`. A link or a folder at `name` is never replaced
    // or written through: false with the reason. The folder itself is not
    // synced (see Sync): several writes can share one folder sync.
    bool WriteFile(std::string_view name, std::span<const std::uint8_t> bytes, bool sync = true,
                   std::string* problem = nullptr) const;

    // Renames the file `from` to `to`, replacing a file there. False when
    // either is a link or a folder, or the rename fails.
    bool Rename(std::string_view from, std::string_view to, std::string* problem = nullptr) const;

    // Moves the file `from` aside under the first free name of `to`, `to-1`,
    // `to-2`, ...: an earlier copy kept under one of those names is never
    // replaced. Returns the name used; nothing when `from` is a link (it
    // stays) or the move fails.
    std::optional<std::string> MoveAside(std::string_view from, std::string_view to,
                                         std::string* problem = nullptr) const;

    // Removes the entry `name`: a file, a link (the link itself) or a folder
    // with everything in it (links inside removed as links). True when
    // nothing is left there.
    bool Remove(std::string_view name, std::string* problem = nullptr) const;
    // Removes everything inside this folder (as Remove does each entry).
    bool Clear(std::string* problem = nullptr) const;

    // The names of the entries, in no particular order.
    std::vector<std::string> List() const;

    // Makes renames and new files of this folder survive a power cut.
    bool Sync() const;

    // Removes the temporary files that interrupted writes left here; the
    // number removed.
    int RemoveLeftovers() const;
    // Whether `name` has the form of such a temporary file.
    static bool IsTemporaryName(std::string_view name);

private:
    SafeFolder(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    void CloseFd();
    int fd_ = -1;
    std::filesystem::path path_;
};

} // namespace furrow
