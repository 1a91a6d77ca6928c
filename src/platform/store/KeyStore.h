#pragma once
// The persistent key-value store: every setting and all progress of the game.
//
// One SQLite file in WAL mode holds one table of (key, type, value) rows.
// Open() loads every row into memory; reads are served from memory only.
// Sets and deletes change memory at once and are queued; Commit() writes the
// whole queue in one transaction (the engine commits at the end of each frame
// and on shutdown), so a crash leaves the previous batch or the new one on
// disk, never a mix.
//
// Reads never write. A read returns the caller's default when the key is
// absent and also when the key holds a value of another type (no conversion:
// "money" stored as a float reads as the default of GetInt).
//
// With no file open the store lives in memory only (tests of game code);
// Commit then just drops the queue.
//
// All calls come from the main thread.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace furrow {

class KeyStore {
public:
    enum class Type { None = 0, Int = 1, Float = 2, String = 3 };

    // Opens (or creates) the store file and loads it, never through a link.
    // A file that is not a store or fails its integrity check is moved aside
    // next to it (never deleted) and the newest good backup takes its place
    // (see StoreBackups), else the store starts empty. A file that cannot be
    // opened for writing (a read-only folder, a full disk, a lock held by
    // another process, a link or a folder in place of the file or its log)
    // is read where it can be and the store is read-only: the game plays on
    // from it and nothing is written. After each good opening for writing
    // the store's backups move on by one. Returns true when the file is open
    // for writing. Whatever the store held in memory before is replaced by
    // the file's contents.
    static bool Open(const std::filesystem::path& file);

    // What the last Open found (for the notice the player sees).
    struct Opening {
        bool readOnly = false;           // nothing is written this run
        std::string readOnlyReason;      // why, in words
        bool damaged = false;            // the file was not a sound store
        std::filesystem::path aside;     // where it was moved to
        std::filesystem::path backup;    // the backup it was restored from (empty: none)
    };
    static const Opening& LastOpening();
    // Whether what the game sets reaches the file: false while the store is
    // read-only or its commits fail (a full disk, a lock held elsewhere).
    static bool Saving();
    // Commits what is queued, closes the file and empties memory.
    static void Close();
    static bool IsOpen();
    // The open file, empty in memory-only mode.
    static const std::filesystem::path& File();
    // Closes any open file (committing it) and empties memory: a fresh,
    // memory-only store for test fixtures.
    static void ResetInMemory();

    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static std::string GetString(std::string_view key, std::string_view def = "");

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    // Type::None when absent.
    static Type TypeOf(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Number of keys present.
    static std::size_t Count();

    // Writes every set and delete queued since the last commit in one
    // transaction. When the write fails (disk full, file locked) the queue is
    // kept and the next Commit tries again. Returns false on such a failure.
    static bool Commit();
    // The end of a frame's commit: as Commit, but while the log is long and
    // the thread that folds it has not caught up, the changes wait in memory
    // for a later frame (a few at most) instead of the frame folding the log
    // itself. Never stalls a frame on folding.
    static bool CommitFrame();
    // Number of queued changes (sets and deletes of distinct keys).
    static std::size_t PendingCount();
};

} // namespace furrow
