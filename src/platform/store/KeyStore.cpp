#include "platform/store/KeyStore.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/store/StoreBackups.h"
#include "platform/store/StoreFiles.h"

namespace furrow {
namespace fs = std::filesystem;

namespace {

// Not noexcept on purpose: the map then keeps each key's hash in its node, and
// a lookup of an absent key compares hashes instead of hashing its neighbours.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// A key in memory. Type::None marks a key deleted since the last commit: it
// stays in the map until the delete is written, so that the queue can point
// at it.
struct Entry {
    KeyStore::Type type = KeyStore::Type::None;
    bool dirty = false;
    std::int32_t i = 0;
    float f = 0.0f;
    std::string s;
};

using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
using Node = Map::value_type;

// How an attempt to open the file ended: a file that is not a sound store is
// moved aside; any other failure (permissions, a full disk, a lock held by
// another process) leaves the file where it is.
enum class OpenResult { Ok, NotAStore, Failed };

struct OpenError {
    OpenResult result;
    std::string reason;
};

OpenResult Classify(int rc) {
    int primary = rc & 0xff;
    return (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) ? OpenResult::NotAStore : OpenResult::Failed;
}

// A multi-line message of SQLite, shortened to one line for the log.
std::string OneLine(std::string text) {
    if (text.size() > 160) text.resize(160);
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Sets are written this many rows to a statement: a save of the whole game
// spends its time in the table, not in starting statements.
constexpr int kRowsPerStatement = 64;

constexpr const char* kUpsertEnd = " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

std::string UpsertSql(int rows) {
    std::string sql = "INSERT INTO prefs (key, type, value) VALUES (?, ?, ?)";
    for (int r = 1; r < rows; ++r) sql += ", (?, ?, ?)";
    return sql + kUpsertEnd;
}

// Folds the log back into the store file on a thread of its own, with its
// own connection: the frame's commit only appends to the log and never waits
// for the disk, and the sync that folding needs happens off the main thread.
// The committing thread never folds: when commits outrun the folding (a
// tight loop of big saves), the frame's commit waits a few frames instead,
// its changes kept in memory, until the folding has caught up and the log
// can start again from its beginning.
class Checkpointer {
public:
    // Log size (in pages) from which the log is folded.
    static constexpr int kPages = 1000;
    // From this size a frame's commit waits for the folding to catch up.
    static constexpr int kCatchUpPages = 8000;

    void Start(const fs::path& file) {
        stop_ = wanted_ = false;
        logPages_ = foldedPages_ = 0;
        thread_ = std::thread([this, file] { Run(file); });
    }
    void Request() {
        {
            std::lock_guard lock(mutex_);
            wanted_ = true;
        }
        wake_.notify_one();
    }
    void Stop() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    // The log is long and the folding has not caught up with it.
    bool Behind() const { return logPages_.load() >= kCatchUpPages && foldedPages_.load() < logPages_.load(); }
    int LogPages() const { return logPages_.load(); }
    // Commits made outside frames, one after another with nothing else
    // between (a tool, a test), can outrun the folding for good: from this
    // size the committing thread folds the log itself, so that the file
    // stays bounded. Frames never get there (CommitFrame waits first).
    static constexpr int kRunawayPages = 4 * kCatchUpPages;
    // The main connection's hook after each commit, with the log's size.
    static int OnCommit(void* self, sqlite3* db, const char*, int pages) {
        auto* me = static_cast<Checkpointer*>(self);
        me->logPages_ = pages;
        if (pages >= kRunawayPages) {
            int log = 0, folded = 0;
            if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &folded) == SQLITE_OK)
                me->foldedPages_ = folded;
        } else if (pages >= kPages) {
            me->Request();
        }
        return SQLITE_OK;
    }

private:
    void Run(const fs::path& file) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            db = nullptr;
        }
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return wanted_ || stop_; });
            if (stop_) break;
            wanted_ = false;
            lock.unlock();
            // Passive: never blocks a commit; what it cannot fold now it folds
            // the next time.
            if (db) {
                int log = 0, folded = 0;
                if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &folded) == SQLITE_OK)
                    foldedPages_ = folded;
            }
            lock.lock();
        }
        sqlite3_close_v2(db);
    }

    std::thread thread_;
    std::mutex mutex_;    // guards the flags
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stop_ = false;
    std::atomic<int> logPages_{0};     // the log's size after the last commit
    std::atomic<int> foldedPages_{0};  // pages of it folded by the last run
};

struct Store {
    Map map;
    std::vector<Node*> dirty;   // every node with dirty == true, once
    bool eraseAll = false;      // DeleteAll since the last commit
    bool failing = false;       // the last commit failed (log once per streak)
    bool readOnly = false;      // a file was asked for and cannot be written
    KeyStore::Opening opening;  // what the last Open found
    int deferred = 0;           // frame commits waiting for the folding in a row

    fs::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;      // one row
    sqlite3_stmt* upsertMany = nullptr;  // kRowsPerStatement rows
    std::vector<const Node*> rows;       // sets of the batch being written
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseEverything = nullptr;
    Checkpointer checkpointer;

    // At exit without Close: write what is queued (quietly, the log may be
    // gone already) and stop the folding thread.
    ~Store() {
        if (db && !dirty.empty() && !WriteQueue() && !sqlite3_get_autocommit(db)) Step(rollback);
        CloseDb();
    }

    void MarkDirty(Node& n) {
        if (!n.second.dirty) {
            n.second.dirty = true;
            dirty.push_back(&n);
        }
    }

    Node& Slot(std::string_view key) {
        auto it = map.find(key);
        if (it == map.end()) it = map.emplace(std::string(key), Entry{}).first;
        return *it;
    }

    const Entry* Find(std::string_view key) const {
        auto it = map.find(key);
        if (it == map.end() || it->second.type == KeyStore::Type::None) return nullptr;
        return &it->second;
    }

    // The queue has been written (or there is no file): forget it.
    void Settle() {
        for (Node* n : dirty) {
            n->second.dirty = false;
            if (n->second.type == KeyStore::Type::None) map.erase(map.find(std::string_view(n->first)));
        }
        dirty.clear();
        eraseAll = false;
    }

    void CloseDb() {
        checkpointer.Stop();
        for (sqlite3_stmt** st : {&begin, &commit, &rollback, &upsert, &upsertMany, &erase, &eraseEverything}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        file.clear();
    }

    void Clear() {
        map.clear();
        dirty.clear();
        eraseAll = false;
        failing = false;
    }

    std::string DbError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    std::optional<OpenError> Exec(const char* sql) {
        char* msg = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
        if (rc == SQLITE_OK) return std::nullopt;
        OpenError e{Classify(rc), msg ? msg : sqlite3_errstr(rc)};
        sqlite3_free(msg);
        return e;
    }

    std::optional<OpenError> Prepare(const char* sql, sqlite3_stmt** st) {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
        if (rc == SQLITE_OK) return std::nullopt;
        return OpenError{Classify(rc), DbError()};
    }

    std::optional<OpenError> QuickCheck() {
        sqlite3_stmt* st = nullptr;
        if (auto e = Prepare("PRAGMA quick_check", &st)) return e;
        std::optional<OpenError> result;
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            std::string verdict = text ? text : "";
            // The first of its findings is enough for the log.
            if (verdict != "ok")
                result = OpenError{OpenResult::NotAStore, "integrity check: " + OneLine(verdict)};
        } else {
            result = OpenError{Classify(rc), DbError()};
        }
        sqlite3_finalize(st);
        return result;
    }

    // A file with tables but none of ours (or ours of another layout) belongs
    // to someone else; it must not be changed.
    std::optional<OpenError> CheckLayout() {
        sqlite3_stmt* st = nullptr;
        if (auto e = Prepare("SELECT count(*), count(CASE WHEN name = 'prefs' THEN 1 END) FROM sqlite_master", &st))
            return e;
        int rc = sqlite3_step(st);
        std::optional<OpenError> result;
        if (rc != SQLITE_ROW) {
            result = OpenError{Classify(rc), DbError()};
        } else if (sqlite3_column_int(st, 0) > 0) {
            sqlite3_stmt* probe = nullptr;
            if (sqlite3_column_int(st, 1) == 0)
                result = OpenError{OpenResult::NotAStore, "a database without the store table"};
            else if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &probe, nullptr) != SQLITE_OK)
                result = OpenError{OpenResult::NotAStore, "store table of another layout: " + DbError()};
            sqlite3_finalize(probe);
        }
        sqlite3_finalize(st);
        return result;
    }

    // Reads one row into memory; false when the row is not a value this
    // store writes (the row is skipped).
    bool LoadRow(sqlite3_stmt* st) {
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_INTEGER) return false;
        std::string_view key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                             static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        std::int64_t type = sqlite3_column_int64(st, 1);
        int valueType = sqlite3_column_type(st, 2);
        Entry e;
        if (type == static_cast<int>(KeyStore::Type::Int) && valueType == SQLITE_INTEGER) {
            std::int64_t v = sqlite3_column_int64(st, 2);
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
            e.type = KeyStore::Type::Int;
            e.i = static_cast<std::int32_t>(v);
        } else if (type == static_cast<int>(KeyStore::Type::Float) &&
                   (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
            e.type = KeyStore::Type::Float;
            e.f = static_cast<float>(sqlite3_column_double(st, 2));
        } else if (type == static_cast<int>(KeyStore::Type::String) && valueType == SQLITE_TEXT) {
            e.type = KeyStore::Type::String;
            e.s.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                       static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
        } else {
            return false;
        }
        map.insert_or_assign(std::string(key), std::move(e));
        return true;
    }

    std::optional<OpenError> Load() {
        sqlite3_stmt* st = nullptr;
        if (auto e = Prepare("SELECT key, type, value FROM prefs", &st)) return e;
        std::size_t skipped = 0;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            if (!LoadRow(st)) ++skipped;
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return OpenError{Classify(rc), DbError()};
        if (skipped)
            Log::Warn("Store file {}: skipped {} entries that are not int, float or string values", file.string(),
                      skipped);
        return std::nullopt;
    }

    // Anything but an empty file or a database is left untouched by SQLite
    // (which would drop a log file it cannot use on closing).
    static std::optional<OpenError> CheckHeader(const fs::path& path) {
        std::error_code ec;
        auto st = fs::status(path, ec);
        if (!fs::exists(st)) return std::nullopt;
        if (!fs::is_regular_file(st)) return OpenError{OpenResult::NotAStore, "not a regular file"};
        std::ifstream in(path, std::ios::binary);
        if (!in) return OpenError{OpenResult::Failed, "cannot read it"};
        char header[16] = {};
        in.read(header, sizeof header);
        if (in.gcount() == 0) return std::nullopt;
        if (in.gcount() != sizeof header || std::memcmp(header, "SQLite format 3", sizeof header) != 0)
            return OpenError{OpenResult::NotAStore, "not a database"};
        return std::nullopt;
    }

    // Opens the file, checks it and loads it. On failure the connection is
    // closed again and memory is empty.
    std::optional<OpenError> TryOpen(const fs::path& path) {
        if (auto e = CheckHeader(path)) return e;

        file = path;
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                                 nullptr);
        std::optional<OpenError> err;
        if (rc != SQLITE_OK) {
            err = OpenError{Classify(rc), DbError()};
        } else {
            sqlite3_extended_result_codes(db, 1);
            // Another program reading the file now and then is waited for a
            // moment at the opening; frames later never wait on a lock.
            sqlite3_busy_timeout(db, 250);
            // Check before anything writes to the file. WAL with
            // synchronous=NORMAL: a commit is one append to the log with no
            // sync, and a crash loses at most whole batches, never part of one.
            err = QuickCheck();
            if (!err) err = CheckLayout();
            if (!err) err = Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-8192;"
                                 "PRAGMA journal_size_limit=8388608;"
                                 "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL,"
                                 " type INTEGER NOT NULL, value) WITHOUT ROWID;");
            const std::string oneRow = UpsertSql(1), manyRows = UpsertSql(kRowsPerStatement);
            const std::pair<const char*, sqlite3_stmt**> statements[] = {
                {"BEGIN", &begin},
                {"COMMIT", &commit},
                {"ROLLBACK", &rollback},
                {oneRow.c_str(), &upsert},
                {manyRows.c_str(), &upsertMany},
                {"DELETE FROM prefs WHERE key = ?1", &erase},
                {"DELETE FROM prefs", &eraseEverything},
            };
            for (auto& [sql, stmt] : statements)
                if (!err) err = Prepare(sql, stmt);
            if (!err) err = Load();
            if (!err) sqlite3_busy_timeout(db, 0);
            if (!err) {
                // Replaces the automatic folding of the log on the committing thread.
                sqlite3_wal_hook(db, &Checkpointer::OnCommit, &checkpointer);
                checkpointer.Start(path);
            }
        }
        if (err) {
            CloseDb();
            Clear();
        }
        return err;
    }

    // Reads a store file without writing anything next to it: the file is
    // opened read-only as it stands (`uri`, SQLite's URI form, says how) and
    // closed again; memory keeps what it held.
    std::optional<OpenError> LoadOnly(const std::string& uri, bool ownCopy) {
        // A private copy is the store's own: its log may be replayed there.
        const int flags = (ownCopy ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_URI;
        int rc = sqlite3_open_v2(uri.c_str(), &db, flags, nullptr);
        std::optional<OpenError> err;
        if (rc != SQLITE_OK) err = OpenError{Classify(rc), DbError()};
        if (!err) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, 250);
            err = QuickCheck();
        }
        if (!err) err = CheckLayout();
        if (!err) err = Load();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        if (err) map.clear();
        return err;
    }

    bool Step(sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }

    // Binds one key's row to the parameters from `first` on.
    static void Bind(sqlite3_stmt* st, int first, const Node& n) {
        const Entry& e = n.second;
        sqlite3_bind_text(st, first, n.first.data(), static_cast<int>(n.first.size()), SQLITE_STATIC);
        sqlite3_bind_int(st, first + 1, static_cast<int>(e.type));
        switch (e.type) {
        case KeyStore::Type::Int: sqlite3_bind_int(st, first + 2, e.i); break;
        case KeyStore::Type::Float: sqlite3_bind_double(st, first + 2, e.f); break;
        default:
            sqlite3_bind_text(st, first + 2, e.s.data(), static_cast<int>(e.s.size()), SQLITE_STATIC);
            break;
        }
    }

    bool WriteQueue() {
        if (!Step(begin)) return false;
        if (eraseAll && !Step(eraseEverything)) return false;
        rows.clear();
        for (const Node* n : dirty) {
            if (n->second.type != KeyStore::Type::None) {
                rows.push_back(n);
                continue;
            }
            sqlite3_bind_text(erase, 1, n->first.data(), static_cast<int>(n->first.size()), SQLITE_STATIC);
            if (!Step(erase)) return false;
        }
        std::size_t r = 0;
        for (; r + kRowsPerStatement <= rows.size(); r += kRowsPerStatement) {
            for (int k = 0; k < kRowsPerStatement; ++k) Bind(upsertMany, 3 * k + 1, *rows[r + k]);
            if (!Step(upsertMany)) return false;
        }
        for (; r < rows.size(); ++r) {
            Bind(upsert, 1, *rows[r]);
            if (!Step(upsert)) return false;
        }
        return Step(commit);
    }
};

Store& S() {
    static Store store;
    return store;
}

// "prefs.sqlite.corrupt-20250102-153000", with a counter when that exists.
fs::path AsideName(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = file.string() + ".corrupt-" + stamp;
    std::string name = base;
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(name, ec)); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Moves the file and its log and index files aside under names that SQLite
// still pairs, so the moved store can be opened as it was.
std::optional<fs::path> MoveAside(const fs::path& file) {
    fs::path aside = AsideName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        Log::Error("Could not move the broken store file {} aside to {}: {}", file.string(), aside.string(),
                   ec.message());
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path from = file.string() + suffix;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::path to = aside.string() + suffix;
        fs::rename(from, to, ec);
        if (ec) Log::Error("Could not move {} aside to {}: {}", from.string(), to.string(), ec.message());
    }
    return aside;
}

// SQLite's URI form of a path, with what URIs reserve escaped, and `query`.
std::string FileUri(const fs::path& p, const char* query) {
    std::string uri = "file:";
    for (char c : p.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 15];
            uri += hex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    return uri + query;
}

// What stands where the store file or its companions would be written and
// must be left alone: a link (SQLite would write through it) or anything
// but a plain file in place of the log and index files. Empty when nothing.
std::string InTheWay(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path p = file.string() + suffix;
        auto st = fs::symlink_status(p, ec);
        if (ec || !fs::exists(st)) continue;
        if (fs::is_symlink(st)) return p.string() + " is a link";
        // A folder in place of the store file itself is moved aside as a
        // damaged store; in place of its log it stops every write.
        if (*suffix && !fs::is_regular_file(st)) return p.string() + " is not a plain file";
    }
    return {};
}

// The store file cannot be written: what it holds is read without writing
// anything next to it (from a private copy, else from the file alone), or
// from its newest good backup, and the store is read-only.
bool OpenReadOnly(Store& s, const fs::path& file, const std::string& reason) {
    s.Clear();
    s.readOnly = true;
    s.opening.readOnly = true;
    s.opening.readOnlyReason = reason;
    std::error_code ec;
    std::optional<OpenError> err = OpenError{OpenResult::Failed, "there is no store file"};
    if (fs::exists(file, ec)) {
        fs::path folder;
        std::string why;
        if (auto copy = StoreBackups::PrivateCopy(file, folder, &why)) err = s.LoadOnly(FileUri(*copy, ""), true);
        if (!folder.empty()) fs::remove_all(folder, ec);
        if (err && err->result != OpenResult::NotAStore) err = s.LoadOnly(FileUri(file, "?immutable=1"), false);
    }
    if (err && fs::exists(file, ec))
        for (const fs::path& backup : StoreBackups::List(file))
            if (!(err = s.LoadOnly(FileUri(backup, "?immutable=1"), false))) {
                s.opening.backup = backup;
                break;
            }
    s.file = file;
    Log::Error("Store file {} cannot be written ({}); the game plays on from {} and saves nothing", file.string(),
               reason, err ? "defaults (it could not be read either: " + err->reason + ")"
                           : s.opening.backup.empty() ? "what it holds" : "its backup " + s.opening.backup.string());
    return false;
}

} // namespace

bool KeyStore::Open(const fs::path& name) {
    Close();
    Store& s = S();
    s.opening = {};
    std::error_code ec;
    // Absolute, so that the folding thread opens the same file.
    const fs::path file = fs::absolute(name, ec);
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    if (std::string way = InTheWay(file); !way.empty()) return OpenReadOnly(s, file, way);
    auto err = s.TryOpen(file);
    if (err && err->result == OpenResult::NotAStore) {
        s.opening.damaged = true;
        auto aside = MoveAside(file);
        if (!aside) return OpenReadOnly(s, file, "it is damaged (" + err->reason + ") and cannot be moved aside");
        s.opening.aside = *aside;
        const std::string damage = err->reason;
        for (const fs::path& backup : StoreBackups::List(file)) {
            std::string why;
            if (!StoreBackups::Restore(backup, file, &why)) {
                Log::Warn("Could not restore the store backup {}: {}", backup.string(), why);
                continue;
            }
            err = s.TryOpen(file);
            if (!err) {
                s.opening.backup = backup;
                Log::Error("Store file {} is not readable ({}); moved it aside to {} and restored the backup {}",
                           file.string(), damage, aside->string(), backup.string());
                return true;
            }
            Log::Warn("The store backup {} is not readable either ({})", backup.string(), err->reason);
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix, ec);
        }
        Log::Error("Store file {} is not readable ({}); moved it aside to {} and starting from defaults",
                   file.string(), damage, aside->string());
        err = s.TryOpen(file);
    }
    if (err) return OpenReadOnly(s, file, err->reason);
    if (!s.opening.damaged && Count() > 0) {
        std::string why;
        if (!StoreBackups::Rotate(s.db, file, &why))
            Log::Warn("Could not make a backup of the store file {}: {}", file.string(), why);
    }
    return true;
}

const KeyStore::Opening& KeyStore::LastOpening() { return S().opening; }
bool KeyStore::Saving() { return !S().readOnly && !S().failing; }

void KeyStore::Close() {
    Store& s = S();
    if (s.db) {
        Commit();
        // The files that follow the last commit are on disk before the game
        // goes (or opens the store again).
        StoreFiles::Flush();
        s.CloseDb();
    }
    if (s.readOnly) StoreFiles::Discard();
    s.readOnly = false;
    s.file.clear();
    s.Clear();
}

bool KeyStore::IsOpen() { return S().db != nullptr; }
const fs::path& KeyStore::File() { return S().file; }
void KeyStore::ResetInMemory() { Close(); }

int KeyStore::GetInt(std::string_view key, int def) {
    const Entry* e = S().Find(key);
    return e && e->type == Type::Int ? e->i : def;
}

float KeyStore::GetFloat(std::string_view key, float def) {
    const Entry* e = S().Find(key);
    return e && e->type == Type::Float ? e->f : def;
}

std::string KeyStore::GetString(std::string_view key, std::string_view def) {
    const Entry* e = S().Find(key);
    return std::string(e && e->type == Type::String ? std::string_view(e->s) : def);
}

// A set of the value a key already holds queues nothing.
void KeyStore::SetInt(std::string_view key, int value) {
    Store& s = S();
    Node& n = s.Slot(key);
    Entry& e = n.second;
    if (e.type == Type::Int && e.i == value) return;
    e.type = Type::Int;
    e.i = value;
    e.s = {};
    s.MarkDirty(n);
}

void KeyStore::SetFloat(std::string_view key, float value) {
    Store& s = S();
    Node& n = s.Slot(key);
    Entry& e = n.second;
    if (e.type == Type::Float && std::bit_cast<std::uint32_t>(e.f) == std::bit_cast<std::uint32_t>(value)) return;
    e.type = Type::Float;
    e.f = value;
    e.s = {};
    s.MarkDirty(n);
}

void KeyStore::SetString(std::string_view key, std::string_view value) {
    Store& s = S();
    Node& n = s.Slot(key);
    Entry& e = n.second;
    if (e.type == Type::String && e.s == value) return;
    e.type = Type::String;
    e.s.assign(value);
    s.MarkDirty(n);
}

bool KeyStore::HasKey(std::string_view key) { return S().Find(key) != nullptr; }

KeyStore::Type KeyStore::TypeOf(std::string_view key) {
    const Entry* e = S().Find(key);
    return e ? e->type : Type::None;
}

void KeyStore::DeleteKey(std::string_view key) {
    Store& s = S();
    auto it = s.map.find(key);
    if (it == s.map.end() || it->second.type == Type::None) return;
    it->second.type = Type::None;
    it->second.s = {};
    s.MarkDirty(*it);
}

void KeyStore::DeleteAll() {
    Store& s = S();
    s.map.clear();
    s.dirty.clear();
    s.eraseAll = true;
}

std::size_t KeyStore::Count() {
    const Map& m = S().map;
    return static_cast<std::size_t>(
        std::count_if(m.begin(), m.end(), [](const Node& n) { return n.second.type != Type::None; }));
}

std::size_t KeyStore::PendingCount() { return S().dirty.size(); }

bool KeyStore::CommitFrame() {
    Store& s = S();
    // The folding is behind a long log: this frame's changes wait in memory
    // (a later commit writes them with its own, as one transaction) rather
    // than the frame folding the log itself.
    constexpr int kMaxDeferredFrames = 120;
    if (s.db && (!s.dirty.empty() || s.eraseAll) && s.checkpointer.Behind() && s.deferred < kMaxDeferredFrames) {
        ++s.deferred;
        s.checkpointer.Request();
        return true;
    }
    s.deferred = 0;
    return Commit();
}

bool KeyStore::Commit() {
    Store& s = S();
    // Nothing reaches a read-only file, nor the files that follow it.
    if (s.readOnly) {
        s.Settle();
        StoreFiles::Discard();
        return false;
    }
    // The files that follow the keys are released only once the keys they
    // follow are written.
    if (s.dirty.empty() && !s.eraseAll) {
        StoreFiles::Committed();
        return true;
    }
    if (!s.db) {
        s.Settle();
        StoreFiles::Committed();
        return true;
    }
    if (!s.WriteQueue()) {
        std::string reason = s.DbError();
        if (!sqlite3_get_autocommit(s.db)) s.Step(s.rollback);
        if (!s.failing)
            Log::Error("Could not write {} changes to the store file {}: {}; will try again", s.dirty.size(),
                       s.file.string(), reason);
        s.failing = true;
        return false;
    }
    if (s.failing) Log::Info("Store file {} is written again", s.file.string());
    s.failing = false;
    s.Settle();
    StoreFiles::Committed();
    return true;
}

} // namespace furrow
