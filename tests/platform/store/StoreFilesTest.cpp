// The files that go with the store's keys: written on a thread of their own,
// only once the keys set before them are committed, one folder sync a batch.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "TempFolder.h"
#include "platform/store/DataDir.h"
#include "platform/store/KeyStore.h"
#include "platform/store/StoreFiles.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;

class StoreFilesTest : public ::testing::Test {
protected:
    TempFolder tmp;
    fs::path data = tmp / "data";
    std::mutex m;
    std::set<std::thread::id> encoders;  // the threads the encoders ran on

    void SetUp() override {
        DataDir::Set(data);
        fs::create_directories(data / "persistent");  // as the game's opening makes it
        ASSERT_TRUE(KeyStore::Open(DataDir::StoreFile()));
    }
    void TearDown() override {
        KeyStore::ResetInMemory();
        DataDir::Set({});
    }
    StoreFiles::Encoder Bytes(std::string text) {
        return [this, text](std::string*) {
            std::lock_guard lock(m);
            encoders.insert(std::this_thread::get_id());
            return std::vector<std::uint8_t>(text.begin(), text.end());
        };
    }
    fs::path File(const std::string& name) const { return data / "persistent" / name; }
};

TEST_F(StoreFilesTest, FilesFollowTheCommitOnAThreadOfTheirOwnWithOneFolderSync) {
    const StoreFiles::Totals before = StoreFiles::Done();
    KeyStore::SetInt("stamp", 1);
    StoreFiles::Write("map0_farm0", Bytes("zero"));
    StoreFiles::Write("map0_farm1", Bytes("one"));
    StoreFiles::Write("map0_farm2", Bytes("two"));
    EXPECT_TRUE(StoreFiles::Pending("map0_farm1"));
    EXPECT_FALSE(fs::exists(File("map0_farm1"))) << "nothing before the keys it follows are written";
    StoreFiles::Flush();
    EXPECT_FALSE(StoreFiles::Pending("map0_farm1"));
    EXPECT_EQ(ReadBytes(File("map0_farm0")), "zero");
    EXPECT_EQ(ReadBytes(File("map0_farm1")), "one");
    EXPECT_EQ(ReadBytes(File("map0_farm2")), "two");
    const StoreFiles::Totals after = StoreFiles::Done();
    EXPECT_EQ(after.written - before.written, 3u);
    EXPECT_EQ(after.batches - before.batches, 1u);
    EXPECT_EQ(after.folderSyncs - before.folderSyncs, 1u) << "one folder sync for the whole save";
    ASSERT_EQ(encoders.size(), 1u);
    EXPECT_NE(*encoders.begin(), std::this_thread::get_id()) << "encoded off the main thread";
}

TEST_F(StoreFilesTest, ALaterWriteOfANameReplacesOneStillWaiting) {
    const StoreFiles::Totals before = StoreFiles::Done();
    StoreFiles::Write("map0_farm3", Bytes("old"));
    StoreFiles::Write("map0_farm3", Bytes("new"));
    StoreFiles::Flush();
    EXPECT_EQ(ReadBytes(File("map0_farm3")), "new");
    EXPECT_EQ(StoreFiles::Done().written - before.written, 1u);
}

// While the store cannot commit (another program holds its write lock), the
// files wait with the keys: none is written ahead of the store.
TEST_F(StoreFilesTest, AFailedCommitHoldsTheFilesBackUntilTheKeysAreWritten) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DataDir::StoreFile().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    KeyStore::SetInt("stamp", 2);
    StoreFiles::Write("map0_farm4", Bytes("after stamp 2"));
    EXPECT_FALSE(KeyStore::Commit());
    StoreFiles::Flush();
    EXPECT_FALSE(fs::exists(File("map0_farm4")));
    EXPECT_TRUE(StoreFiles::Pending("map0_farm4"));
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    StoreFiles::Flush();
    EXPECT_EQ(ReadBytes(File("map0_farm4")), "after stamp 2");
}

} // namespace
} // namespace furrow
