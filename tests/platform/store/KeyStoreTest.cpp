/*
 * Checks that values set through the static KeyStore reach its SQLite file, survive a reopen and
 * stay queued when a commit fails. Sets change memory at once and wait in a queue until Commit,
 * CommitFrame or Close writes them to the prefs table. The fixture opens a fresh file before each
 * test, and Reopen forces the next reads to come from that file. A second SQLite connection on the
 * same file shows what is really on disk and can hold the write lock. Since the store's state is
 * static, tests end or begin with ResetInMemory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/store/KeyStore.h"

namespace furrow {
namespace {

using test::TempFolder;

// Rows of the store file as another connection sees them: what is on disk.
struct DiskRows {
    sqlite3* db = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so looking at a store that does not exist fails instead
    // of making an empty file.
    explicit DiskRows(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~DiskRows() { sqlite3_close_v2(db); }
    int Query(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        // Stays -1 when the SQL cannot be prepared or yields no row. A count of 0 therefore means
        // that the table exists and is empty, not that the query failed.
        int n = -1;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        // Finalizing also ends the read, so this connection holds no old snapshot and its next
        // query sees later commits. A null statement from a failed prepare is a harmless no-op
        // here.
        sqlite3_finalize(st);
        return n;
    }
    int Count() { return Query("SELECT count(*) FROM prefs"); }
    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

class KeyStoreFile : public ::testing::Test {
protected:
    TempFolder dir;
    // Must stay declared after dir, because members are initialized in order and this one is built
    // from it.
    std::filesystem::path file = dir / "prefs.sqlite";
    void SetUp() override { ASSERT_TRUE(KeyStore::Open(file)); }
    // Runs before the fixture's members are destroyed, so the store has let go of the file by the
    // time the folder is removed.
    void TearDown() override { KeyStore::ResetInMemory(); }
    void Reopen() {
        KeyStore::Close();
        ASSERT_TRUE(KeyStore::Open(file));
    }
};

TEST_F(KeyStoreFile, ValuesOfEveryTypeSurviveCloseAndReopen) {
    // The length is given because a string built from the bare literal would stop at the zero byte
    // and hold just "a".
    const std::string nul("a\0b", 3);
    const std::string longText(20000, 'w');
    const std::vector<std::pair<std::string, int>> ints = {{"zero", 0}, {"minus", -1}, {"min", INT_MIN}, {"max", INT_MAX}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"hour", 7.25f}, {"tiny", 1e-38f}, {"third", 1.0f / 3.0f}, {"negzero", -0.0f}, {"huge", 3.4e38f}};
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""}, {"lang", "Brazilian"}, {"utf8", "ç€😀"}, {"nul", nul}, {"long", longText},
        {"'; DROP TABLE prefs; --", "x'); DELETE FROM prefs; --"}};
    for (auto& [k, v] : ints) KeyStore::SetInt(k, v);
    for (auto& [k, v] : floats) KeyStore::SetFloat(k, v);
    for (auto& [k, v] : strings) KeyStore::SetString(k, v);
    // A key written with another type later holds the later type.
    KeyStore::SetInt("retyped", 5);
    // Both writes fall in the same batch, so the later one has to replace the value as well as the
    // type.
    KeyStore::SetString("retyped", "five");

    Reopen();
    // 4 ints, 5 floats, 6 strings and the one retyped key make 16. A retyped key stored once per
    // type would make 17.
    EXPECT_EQ(KeyStore::Count(), ints.size() + floats.size() + strings.size() + 1);
    // The default 42 is none of the saved values, so a key that was lost cannot pass as found.
    for (auto& [k, v] : ints) EXPECT_EQ(KeyStore::GetInt(k, 42), v) << k;
    for (auto& [k, v] : floats) {
        EXPECT_EQ(KeyStore::GetFloat(k, 42.0f), v) << k;
        // -0.0f compares equal to 0.0f, so the line above would accept a lost sign; this one does
        // not.
        EXPECT_EQ(std::signbit(KeyStore::GetFloat(k)), std::signbit(v)) << k;
    }
    // With a default that is not empty, the saved empty string is told apart from a missing key.
    for (auto& [k, v] : strings) EXPECT_EQ(KeyStore::GetString(k, "default"), v) << k;
    EXPECT_EQ(KeyStore::TypeOf("retyped"), KeyStore::Type::String);
    EXPECT_EQ(KeyStore::GetString("retyped"), "five");
}

// A read answers the caller's default when the key is absent or holds another
// type, and writes nothing either way.
TEST_F(KeyStoreFile, ReadsGiveTheDefaultAndNeverWrite) {
    KeyStore::SetInt("money", 250000);
    KeyStore::SetFloat("gametime", 13.5f);
    KeyStore::SetString("lang", "German");
    // Empties the queue, so that a pending count of 0 after the reads shows that none of them
    // queued a write.
    KeyStore::Commit();

    struct Case { std::function<bool()> read; const char* what; };
    const Case cases[] = {
        {[] { return KeyStore::GetInt("absent", 17) == 17; }, "absent int"},
        {[] { return KeyStore::GetFloat("absent", 2.5f) == 2.5f; }, "absent float"},
        {[] { return KeyStore::GetString("absent", "Italian") == "Italian"; }, "absent string"},
        {[] { return KeyStore::GetFloat("money", -1.0f) == -1.0f; }, "int read as float"},
        {[] { return KeyStore::GetString("money", "none") == "none"; }, "int read as string"},
        {[] { return KeyStore::GetInt("gametime", -1) == -1; }, "float read as int"},
        {[] { return KeyStore::GetInt("lang", -1) == -1; }, "string read as int"},
        {[] { return !KeyStore::HasKey("absent") && KeyStore::TypeOf("absent") == KeyStore::Type::None; }, "has"},
    };
    for (auto& c : cases) EXPECT_TRUE(c.read()) << c.what;
    EXPECT_EQ(KeyStore::PendingCount(), 0u);
    EXPECT_EQ(KeyStore::GetInt("money"), 250000);

    Reopen();
    // Still the three keys set above: had a read stored its default, "absent" would be a fourth.
    EXPECT_EQ(KeyStore::Count(), 3u);
    EXPECT_EQ(DiskRows(file).Count(), 3);
}

TEST_F(KeyStoreFile, SetsReachTheDiskOnlyWithTheCommit) {
    KeyStore::SetInt("money", 6000);
    KeyStore::SetInt("status0", 1);
    KeyStore::SetFloat("vehicle_pos_x0", 12.5f);
    EXPECT_EQ(KeyStore::GetInt("money"), 6000);  // memory has them at once
    DiskRows disk(file);
    // The answer is 0 and not -1, so the table is already there while the three sets are still in
    // memory only.
    EXPECT_EQ(disk.Count(), 0);
    EXPECT_TRUE(KeyStore::Commit());
    EXPECT_EQ(disk.Count(), 3);
    EXPECT_EQ(disk.Query("SELECT value FROM prefs WHERE key = 'money'"), 6000);
    EXPECT_EQ(KeyStore::PendingCount(), 0u);

    // Close commits what is still queued.
    KeyStore::SetInt("money", 7000);
    // The other connection stays open across this call, and the query after it finds 7000 without
    // any explicit Commit.
    KeyStore::Close();
    EXPECT_EQ(disk.Query("SELECT value FROM prefs WHERE key = 'money'"), 7000);
}

// Sets, deletes and DeleteAll within one batch land as their last word says.
TEST_F(KeyStoreFile, BatchesOfSetsAndDeletesLandAsTheLastChangeSays) {
    struct Case {
        const char* name;
        std::function<void()> batch;
        std::vector<std::pair<std::string, int>> expected;  // every key left, with its value
    };
    const std::vector<Case> cases = {
        {"set then delete", [] { KeyStore::SetInt("a", 1); KeyStore::DeleteKey("a"); }, {{"kept", 9}}},
        {"delete then set", [] { KeyStore::DeleteKey("kept"); KeyStore::SetInt("kept", 2); }, {{"kept", 2}}},
        {"delete saved key", [] { KeyStore::DeleteKey("kept"); }, {}},
        {"delete absent key", [] { KeyStore::DeleteKey("nothing"); }, {{"kept", 9}}},
        {"delete all, then set", [] { KeyStore::SetInt("a", 1); KeyStore::DeleteAll(); KeyStore::SetInt("b", 3); },
         {{"b", 3}}},
        {"set again after delete all", [] { KeyStore::DeleteAll(); KeyStore::SetInt("kept", 9); }, {{"kept", 9}}},
        {"overwrite", [] { KeyStore::SetInt("kept", 1); KeyStore::SetInt("kept", 9); KeyStore::SetInt("kept", 4); },
         {{"kept", 4}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a file that holds just kept = 9, whatever the case before it left
        // behind. The commit below makes that a saved state, so the batch under test works against
        // rows on disk and not against queued sets.
        KeyStore::DeleteAll();
        KeyStore::SetInt("kept", 9);
        ASSERT_TRUE(KeyStore::Commit());
        c.batch();
        ASSERT_TRUE(KeyStore::Commit());
        // Without the reopen, the count and the values would come from memory and could be right
        // while the rows on disk are wrong.
        Reopen();
        EXPECT_EQ(KeyStore::Count(), c.expected.size());
        EXPECT_EQ(DiskRows(file).Count(), static_cast<int>(c.expected.size()));
        for (auto& [k, v] : c.expected) EXPECT_EQ(KeyStore::GetInt(k, -1), v) << k;
    }
}

// A commit that cannot write (the file is locked by another writer) keeps its
// batch and writes it with the next commit.
TEST_F(KeyStoreFile, FailedCommitKeepsTheBatchForTheNextOne) {
    KeyStore::SetInt("money", 100);
    ASSERT_TRUE(KeyStore::Commit());

    DiskRows other(file);
    // BEGIN IMMEDIATE takes SQLite's single write lock at once, before anything is written. The
    // store's commit then fails for as long as this transaction is open.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    KeyStore::SetInt("money", 200);
    KeyStore::SetInt("cows", 3);
    {
        LogCapture log;
        EXPECT_FALSE(KeyStore::Commit());
        EXPECT_TRUE(log.Contains(file.string()));
    }
    // Memory keeps the new value although the disk still has 100; a failed commit does not roll
    // the game's view back.
    EXPECT_EQ(KeyStore::GetInt("money"), 200);
    // Releases the write lock. The next Commit gets no new sets, so the 200 and the 3 found
    // afterwards can only come from the batch that was kept.
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);

    EXPECT_TRUE(KeyStore::Commit());
    EXPECT_EQ(other.Query("SELECT value FROM prefs WHERE key = 'money'"), 200);
    EXPECT_EQ(other.Query("SELECT value FROM prefs WHERE key = 'cows'"), 3);
}

// The log file is folded back into the store and starts over even when
// commits come back to back, faster than the folding thread.
TEST_F(KeyStoreFile, TheLogStaysBoundedWhileCommitsComeBackToBack) {
    // The keys written by one commit lie 20000 / 40 = 500 apart, and c % 50 shifts them a little
    // each time. The highest index is 39 * 500 + 49 = 19549, so no commit adds a key.
    constexpr int kKeys = 20000, kSpread = 40, kCommits = 600;
    for (int k = 0; k < kKeys; ++k) KeyStore::SetInt("plantstatus" + std::to_string(k), 0);
    ASSERT_TRUE(KeyStore::Commit());
    std::uintmax_t largest = 0;
    for (int c = 1; c <= kCommits; ++c) {
        // Keys far apart, so that each commit logs about kSpread pages.
        for (int s = 0; s < kSpread; ++s) KeyStore::SetInt("plantstatus" + std::to_string(s * (kKeys / kSpread) + c % 50), c);
        // Each one a frame's commit, as the game makes them.
        ASSERT_TRUE(KeyStore::CommitFrame());
        // Measured after every commit, since the size at the end alone would miss a peak in
        // between. This file_size overload throws if the log file is missing.
        largest = std::max(largest, std::filesystem::file_size(file.string() + "-wal"));
    }
    // Unbounded, the log would hold some 24,000 pages (about 100 MB).
    EXPECT_LT(largest, 40u << 20);
    Reopen();
    // Index 500 + 600 % 50 = 500 is written by the last commit with s = 1, so reading 600 shows
    // that folding the log lost nothing at the end.
    EXPECT_EQ(KeyStore::GetInt("plantstatus" + std::to_string(kKeys / kSpread + kCommits % 50)), kCommits);
}

// With no file open, Commit still reports success and the values live in memory until the next
// reset.
TEST(KeyStoreMemory, WorksWithoutAFileAndResetEmptiesIt) {
    KeyStore::ResetInMemory();
    EXPECT_FALSE(KeyStore::IsOpen());
    KeyStore::SetInt("money", 1);
    KeyStore::SetString("lang", "French");
    EXPECT_TRUE(KeyStore::Commit());
    EXPECT_EQ(KeyStore::GetInt("money"), 1);
    EXPECT_EQ(KeyStore::GetString("lang"), "French");
    KeyStore::ResetInMemory();
    EXPECT_EQ(KeyStore::Count(), 0u);
    EXPECT_EQ(KeyStore::GetInt("money", 5000), 5000);
}

} // namespace
} // namespace furrow
