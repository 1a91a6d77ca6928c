// What the store does with a file it cannot write or cannot read: the saved
// game is never hidden, never written through a link, and a damaged one comes
// back from its backup.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <unistd.h>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/store/KeyStore.h"
#include "platform/store/StoreBackups.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

class KeyStoreOpening : public ::testing::Test {
protected:
    TempFolder tmp;
    fs::path file = tmp / "prefs.sqlite";
    void TearDown() override { KeyStore::ResetInMemory(); }

    // A saved game on disk holding `money`, closed.
    void Saved(const fs::path& where, int money) {
        ASSERT_TRUE(KeyStore::Open(where));
        KeyStore::SetInt("money", money);
        KeyStore::SetString("lang", "German");
        ASSERT_TRUE(KeyStore::Commit());
        KeyStore::Close();
    }
    // The value the file holds, read straight from it (and nothing written
    // beside it).
    static int MoneyIn(const fs::path& where) {
        sqlite3* db = nullptr;
        int money = -1;
        const std::string uri = "file:" + where.string() + "?immutable=1";
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'money'", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                money = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return money;
    }
    // The game's turn on a store it cannot write: it reads the save, plays
    // on, and what it sets is not written.
    void PlaysOnWithoutWriting(int money) {
        EXPECT_TRUE(KeyStore::LastOpening().readOnly);
        EXPECT_FALSE(KeyStore::Saving());
        EXPECT_EQ(KeyStore::GetInt("money"), money) << "the saved game is not hidden";
        EXPECT_EQ(KeyStore::GetString("lang"), "German");
        KeyStore::SetInt("money", 1);
        EXPECT_FALSE(KeyStore::Commit());
        EXPECT_EQ(KeyStore::GetInt("money"), 1) << "the game plays on with what it set";
    }
};

TEST_F(KeyStoreOpening, AStoreLockedByAnotherProgramIsReadAndNotWritten) {
    Saved(file, 12345);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN IMMEDIATE; "
                                  "UPDATE prefs SET value = 23456 WHERE key = 'money'; COMMIT;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        LogCapture log;
        EXPECT_FALSE(KeyStore::Open(file));
        EXPECT_TRUE(log.Contains("cannot be written"));
    }
    PlaysOnWithoutWriting(23456);
    KeyStore::Close();
    sqlite3_close(other);
    EXPECT_EQ(MoneyIn(file), 23456);
    ASSERT_TRUE(KeyStore::Open(file)) << "free again, the store is written again";
    EXPECT_TRUE(KeyStore::Saving());
    EXPECT_EQ(KeyStore::GetInt("money"), 23456);
}

TEST_F(KeyStoreOpening, ALinkInPlaceOfTheStoreIsReadButNeverWrittenThrough) {
    fs::create_directories(tmp / "elsewhere");
    const fs::path target = tmp / "elsewhere" / "their.sqlite";
    Saved(target, 4242);
    const std::string before = ReadBytes(target);
    fs::create_symlink(target, file);
    EXPECT_FALSE(KeyStore::Open(file));
    PlaysOnWithoutWriting(4242);
    KeyStore::Close();
    EXPECT_EQ(ReadBytes(target), before);
    EXPECT_TRUE(fs::is_symlink(file));
    for (const char* suffix : {"-wal", "-shm"}) {
        EXPECT_FALSE(fs::exists(target.string() + suffix)) << suffix;
        EXPECT_FALSE(fs::exists(fs::symlink_status(file.string() + suffix))) << suffix;
    }

    // A link to nothing: defaults, and nothing is made where it points.
    fs::remove(file);
    fs::create_symlink(tmp / "elsewhere" / "missing.sqlite", file);
    EXPECT_FALSE(KeyStore::Open(file));
    EXPECT_TRUE(KeyStore::LastOpening().readOnly);
    EXPECT_EQ(KeyStore::GetInt("money", 5000), 5000);
    KeyStore::SetInt("money", 7);
    KeyStore::Commit();
    KeyStore::Close();
    EXPECT_FALSE(fs::exists(tmp / "elsewhere" / "missing.sqlite"));
}

// A game killed while it read a store it cannot write leaves its private
// copy of the save in the temporary folder; the next such opening removes
// it, and leaves alone the copy of a game still reading its own.
TEST_F(KeyStoreOpening, PrivateCopiesOfGamesKilledWhileReadingGo) {
    const fs::path temp = fs::temp_directory_path();
    const fs::path stale = temp / "furrow-readonly-2147483646-aB3xQ9";
    const fs::path alive = temp / ("furrow-readonly-" + std::to_string(getppid()) + "-Zz09aa");
    for (const fs::path& p : {stale, alive}) {
        fs::create_directories(p);
        WriteBytes(p / "prefs.sqlite", "a copy of someone's save");
    }
    Saved(file, 4242);
    fs::create_directory(file.string() + "-wal");
    EXPECT_FALSE(KeyStore::Open(file));
    EXPECT_EQ(KeyStore::GetInt("money"), 4242);
    KeyStore::Close();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(alive / "prefs.sqlite"));
    fs::remove_all(alive);
    for (auto& e : fs::directory_iterator(temp))
        EXPECT_NE(e.path().filename().string().rfind("furrow-readonly-" + std::to_string(getpid()) + "-", 0), 0u)
            << "its own copy goes once read: " << e.path();
}

TEST_F(KeyStoreOpening, AFolderInPlaceOfTheLogStopsTheWritesButNotTheSave) {
    Saved(file, 555);
    ASSERT_FALSE(fs::exists(file.string() + "-wal"));
    fs::create_directory(file.string() + "-wal");
    EXPECT_FALSE(KeyStore::Open(file));
    PlaysOnWithoutWriting(555);
    KeyStore::Close();
    EXPECT_TRUE(fs::is_directory(file.string() + "-wal"));
    EXPECT_EQ(MoneyIn(file), 555);
}

TEST_F(KeyStoreOpening, EveryGoodOpeningKeepsABackupAndTheLastThreeStay) {
    Saved(file, 100);  // a new file: nothing to keep yet
    EXPECT_TRUE(StoreBackups::List(file).empty());
    for (int money : {200, 300, 400, 500}) {
        ASSERT_TRUE(KeyStore::Open(file));  // keeps what the file held at this opening
        KeyStore::SetInt("money", money);
        KeyStore::Close();
    }
    const auto backups = StoreBackups::List(file);
    ASSERT_EQ(backups.size(), 3u);
    EXPECT_EQ(MoneyIn(backups[0]), 400) << "the newest first";
    EXPECT_EQ(MoneyIn(backups[1]), 300);
    EXPECT_EQ(MoneyIn(backups[2]), 200);
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(tmp / "backups")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"prefs.sqlite.1", "prefs.sqlite.2", "prefs.sqlite.3"}));
}

// A game killed while it copied the store into its backups leaves the copy
// unfinished; the next good opening clears it away with the copies of
// earlier writes cut short, and keeps the backups as they were.
TEST_F(KeyStoreOpening, ABackupCopyCutShortByACrashGoesAtTheNextOpening) {
    Saved(file, 100);
    ASSERT_TRUE(KeyStore::Open(file));
    KeyStore::Close();
    ASSERT_EQ(StoreBackups::List(file).size(), 1u);
    WriteBytes(tmp / "backups" / ".prefs.sqlite.1.unfinished", "SQLite format 3");
    WriteBytes(tmp / "backups" / ".prefs.sqlite.1.tmp-aB3xQ9", "half a copy");
    WriteBytes(tmp / "backups" / "notes.txt", "mine");
    ASSERT_TRUE(KeyStore::Open(file));
    KeyStore::Close();
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(tmp / "backups")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"notes.txt", "prefs.sqlite.1", "prefs.sqlite.2"}));
    EXPECT_EQ(MoneyIn(tmp / "backups" / "prefs.sqlite.1"), 100);
    EXPECT_EQ(MoneyIn(tmp / "backups" / "prefs.sqlite.2"), 100);
}

TEST_F(KeyStoreOpening, ADamagedStoreComesBackFromItsNewestGoodBackup) {
    Saved(file, 100);
    for (int money : {200, 300}) {
        ASSERT_TRUE(KeyStore::Open(file));
        KeyStore::SetInt("money", money);
        KeyStore::Close();
    }
    // The store as the game left it (300) is damaged on disk.
    const std::string damage = "SQLite format 3" + std::string(4000, '\x5a');
    WriteBytes(file, damage);
    {
        LogCapture log;
        ASSERT_TRUE(KeyStore::Open(file));
        EXPECT_TRUE(log.Contains("restored the backup"));
    }
    const KeyStore::Opening& o = KeyStore::LastOpening();
    EXPECT_TRUE(o.damaged);
    EXPECT_FALSE(o.readOnly);
    EXPECT_EQ(o.backup.filename(), "prefs.sqlite.1");
    EXPECT_EQ(KeyStore::GetInt("money"), 200) << "as the last good opening found it";
    EXPECT_EQ(KeyStore::GetString("lang"), "German");
    EXPECT_EQ(ReadBytes(o.aside), damage) << "the damaged file is kept";
    EXPECT_TRUE(KeyStore::Saving());
    KeyStore::Close();

    // The newest backup damaged too: the next one serves.
    WriteBytes(file, damage);
    WriteBytes(tmp / "backups" / "prefs.sqlite.1", "not a store");
    ASSERT_TRUE(KeyStore::Open(file));
    EXPECT_EQ(KeyStore::LastOpening().backup.filename(), "prefs.sqlite.2");
    EXPECT_EQ(KeyStore::GetInt("money"), 100);
    KeyStore::Close();

    // No good backup at all: a new game, and the player is told it was damaged.
    WriteBytes(file, damage);
    for (auto& e : fs::directory_iterator(tmp / "backups")) WriteBytes(e.path(), "not a store");
    ASSERT_TRUE(KeyStore::Open(file));
    EXPECT_TRUE(KeyStore::LastOpening().damaged);
    EXPECT_TRUE(KeyStore::LastOpening().backup.empty());
    EXPECT_EQ(KeyStore::GetInt("money", 5000), 5000);
}

} // namespace
} // namespace furrow
