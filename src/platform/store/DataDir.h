#pragma once
// The game's data directory: the store file and the persistent data folder
// (the ground texture of each field lives there).
//
//   $XDG_DATA_HOME/furrow (default ~/.local/share/furrow), or --data-dir
//     prefs.sqlite        the key store
//     persistent/         files the game writes by name
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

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

    // Removes everything inside the persistent folder and nothing else: the
    // store stays, and links are removed as links (their targets stay).
    // False when something could not be removed (the rest is removed).
    static bool ClearPersistentFolder();

    // Writes a whole file or leaves the old one: the bytes go to a temporary
    // file in the same folder, are synced, and the temporary file is renamed
    // into place. False (with a log line) on failure; the old file stays.
    static bool WriteFileAtomic(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
};

} // namespace furrow
