// What the store file looks like after the game was killed while saving, and
// what the game does with a store file it cannot read.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/store/KeyStore.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

std::string KeyOf(int k) { return "plantstatus" + std::to_string(k); }

// The writer: batch after batch sets every key to the batch number, commits,
// and reports each commit with one byte on the pipe. Never returns.
[[noreturn]] void WriteBatchesForever(const fs::path& file, int keys, int reportFd) {
    if (!KeyStore::Open(file)) _exit(3);
    for (int batch = KeyStore::GetInt(KeyOf(0)) + 1;; ++batch) {
        for (int k = 0; k < keys; ++k) KeyStore::SetInt(KeyOf(k), batch);
        KeyStore::SetString("lastsave", "batch " + std::to_string(batch));
        if (!KeyStore::Commit()) _exit(4);
        char done = 1;
        if (write(reportFd, &done, 1) != 1) _exit(5);
    }
}

TEST(KeyStoreCrash, AWriterKilledAtAnyMomentLeavesWholeBatches) {
    TempFolder dir;
    const fs::path file = dir / "prefs.sqlite";
    constexpr int kKeys = 3000;
    std::mt19937 rng(1847);
    int last = 0;
    KeyStore::ResetInMemory();  // no connection may cross the fork
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            // SQLite's own temporary files go in the test's folder: a kill
            // can come between making one and unlinking it. (SQLite read
            // TMPDIR before the fork; its directory setting takes a copy.)
            sqlite3_temp_directory = sqlite3_mprintf("%s", dir.path.c_str());
            WriteBatchesForever(file, kKeys, fds[1]);
        }
        close(fds[1]);
        // Let a few batches land, then kill the writer somewhere inside a
        // later one.
        const int committed = std::uniform_int_distribution<int>(1, 12)(rng);
        int seen = 0;
        char byte;
        while (seen < committed && read(fds[0], &byte, 1) == 1) ++seen;
        usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(rng));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(fds[0]);
        ASSERT_EQ(seen, committed) << "the writer stopped by itself, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status));

        ASSERT_TRUE(KeyStore::Open(file));
        const int batch = KeyStore::GetInt(KeyOf(0), -1);
        // Every batch the writer saw committed is there, and nothing of a
        // batch that was not.
        EXPECT_GE(batch, last + committed);
        int mixed = 0;
        for (int k = 0; k < kKeys; ++k) mixed += KeyStore::GetInt(KeyOf(k), -1) != batch;
        EXPECT_EQ(mixed, 0) << "keys of another batch than " << batch;
        EXPECT_EQ(KeyStore::GetString("lastsave"), "batch " + std::to_string(batch));
        EXPECT_EQ(KeyStore::Count(), static_cast<std::size_t>(kKeys) + 1);
        KeyStore::Close();
        last = batch;
    }
}

// A store file that is not a readable store is moved aside, never deleted; the
// log names both places and the game starts from defaults on a new file.
class KeyStoreBrokenFile : public ::testing::Test {
protected:
    TempFolder dir;
    fs::path file = dir / "prefs.sqlite";
    void TearDown() override { KeyStore::ResetInMemory(); }

    // A real store of many keys, closed.
    void WriteStore(int keys) {
        ASSERT_TRUE(KeyStore::Open(file));
        for (int k = 0; k < keys; ++k) KeyStore::SetString(KeyOf(k), "value of a saved key " + std::to_string(k));
        KeyStore::Close();
    }

    // The moved-aside stores (their -wal and -shm files not counted).
    std::vector<fs::path> Aside() {
        std::vector<fs::path> found;
        for (auto& e : fs::directory_iterator(dir.path)) {
            std::string name = e.path().filename().string();
            if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                found.push_back(e.path());
        }
        return found;
    }
};

TEST_F(KeyStoreBrokenFile, IsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const std::vector<Case> cases = {
        {"garbage bytes", [&] { WriteBytes(file, std::string(5000, '\x5a') + "not a store"); }},
        {"short garbage", [&] { WriteBytes(file, "furrow"); }},
        {"truncated store",
         [&] {
             WriteStore(3000);
             fs::resize_file(file, fs::file_size(file) / 2);
         }},
        {"pages overwritten",
         [&] {
             WriteStore(3000);
             std::string bytes = ReadBytes(file);
             for (std::size_t i = 8192; i < bytes.size(); i += 4096) bytes.replace(i, 64, 64, '\xff');
             WriteBytes(file, bytes);
         }},
        {"another program's database",
         [&] {
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs (name TEXT); INSERT INTO prefs VALUES ('x')", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& p : fs::directory_iterator(dir.path)) fs::remove_all(p.path());
        c.spoil();
        const std::string original = ReadBytes(file);

        LogCapture log;
        ASSERT_TRUE(KeyStore::Open(file));
        EXPECT_EQ(KeyStore::Count(), 0u);
        EXPECT_EQ(KeyStore::GetInt("money", 5000), 5000);
        const auto aside = Aside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), original);
        bool named = false;
        for (auto& line : log.lines)
            named |= line.find(file.string() + " ") != std::string::npos &&
                     line.find(aside[0].string()) != std::string::npos;
        EXPECT_TRUE(named) << "no log line names " << file << " and " << aside[0];

        // The new store works.
        KeyStore::SetInt("money", 9000);
        KeyStore::Close();
        ASSERT_TRUE(KeyStore::Open(file));
        EXPECT_EQ(KeyStore::GetInt("money"), 9000);
        EXPECT_EQ(Aside().size(), 1u);
        KeyStore::Close();
    }
}

TEST_F(KeyStoreBrokenFile, AFolderInTheWayIsMovedAsideWithItsContents) {
    fs::create_directory(file);
    WriteBytes(file / "keep.txt", "keep");
    ASSERT_TRUE(KeyStore::Open(file));
    EXPECT_TRUE(fs::is_regular_file(file));
    const auto aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0] / "keep.txt"), "keep");
}

// The log file that goes with a broken store is moved along under the name
// that still pairs it with the moved store.
TEST_F(KeyStoreBrokenFile, ItsLogIsMovedAlong) {
    WriteBytes(file, std::string(3000, 'x'));
    WriteBytes(fs::path(file.string() + "-wal"), "log of the broken store");
    ASSERT_TRUE(KeyStore::Open(file));
    const auto aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), "log of the broken store");
}

// An empty file is an empty store, not a broken one.
TEST_F(KeyStoreBrokenFile, AnEmptyFileIsAnEmptyStore) {
    WriteBytes(file, "");
    LogCapture log;
    ASSERT_TRUE(KeyStore::Open(file));
    EXPECT_TRUE(Aside().empty());
    EXPECT_FALSE(log.Contains("moved it aside"));
}

} // namespace
} // namespace furrow
