#pragma once
// Copies of the store file the store keeps beside it: the last three good
// openings (in the folder "backups" next to the file, "prefs.sqlite.1" the
// newest), from which a store found damaged is restored; and a private copy
// of a store that cannot be written, read in a folder of its own so that
// nothing is written next to the original.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace furrow {

class StoreBackups {
public:
    static constexpr int kKept = 3;

    // The backups of `file` that exist, newest first.
    static std::vector<std::filesystem::path> List(const std::filesystem::path& file);

    // Makes a consistent copy of the open database `db` the newest backup
    // of `file`; the oldest beyond kKept goes. False (with the reason) when
    // the copy could not be made (the backups are left as they were).
    static bool Rotate(sqlite3* db, const std::filesystem::path& file, std::string* problem);

    // Puts a copy of `backup` in place of `file` (written whole, the old
    // file replaced at once). False with the reason.
    static bool Restore(const std::filesystem::path& backup, const std::filesystem::path& file, std::string* problem);

    // A copy of `file` and of its log, where they are plain files, in a new
    // private folder (`folder`, to be removed by the caller) in the system's
    // temporary folder; the copy's path, or nothing with the reason. Private
    // folders that games killed while reading left there go first.
    static std::optional<std::filesystem::path> PrivateCopy(const std::filesystem::path& file,
                                                            std::filesystem::path& folder, std::string* problem);
};

} // namespace furrow
