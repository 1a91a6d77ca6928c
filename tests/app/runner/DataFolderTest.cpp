// What the game does with its data folder when it opens: what crashes left
// behind, and places it must not write through.
#include "RunFurrow.h"
#include "platform/store/DataDir.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("furrow_datafolder_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        data = dir / "data";
        fs::create_directories(data);
    }
    void TearDown() override { fs::remove_all(dir); }

    RunResult Play(const std::string& text) {
        fs::path file = dir / "s.txt";
        std::ofstream(file) << text;
        return RunFurrow({"--headless", "--data-dir", data.string(), "--scenario", file.string()});
    }
    fs::path dir;
    fs::path data;
};

} // namespace

// A game killed while it wrote a ground file leaves its temporary file; the
// next opening removes it, and nothing else.
TEST_F(DataFolder, TemporaryFilesOfAnInterruptedWriteGoAtTheNextOpening) {
    Write(data / "persistent" / ".map0_farm0.tmp-Qx81aZ", "half a picture");
    Write(data / "persistent" / ".map0_farm5.tmp-000aaa", "");
    Write(data / "persistent" / "notes.txt", "mine");
    RunResult r = Play("set tutorial int 12\nstart Gameplay\nwait 1\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(fs::exists(data / "persistent" / ".map0_farm0.tmp-Qx81aZ"));
    EXPECT_FALSE(fs::exists(data / "persistent" / ".map0_farm5.tmp-000aaa"));
    EXPECT_EQ(Read(data / "persistent" / "notes.txt"), "mine");
    for (auto& e : fs::directory_iterator(data / "persistent"))
        EXPECT_FALSE(e.path().filename().string().find(".tmp-") != std::string::npos) << e.path();
}

// The persistent folder linked to a folder of the player's: a pause (a save)
// writes nothing there and renames nothing there.
TEST_F(DataFolder, APauseWritesNothingThroughALinkedPersistentFolder) {
    fs::path theirs = dir / "their_folder";
    Write(theirs / "map0_farm0", "a file of theirs that is no picture");
    Write(theirs / "holiday.jpg", "jpeg");
    fs::create_directory_symlink(theirs, data / "persistent");
    RunResult r = Play("set tutorial int 12\nstart Gameplay\nwait 1\npress BtnPause\nexpect paused == 1\n"
                       "press PauseBtnResume\nwait 1\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(theirs)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"holiday.jpg", "map0_farm0"}));
    EXPECT_EQ(Read(theirs / "map0_farm0"), "a file of theirs that is no picture");
    EXPECT_TRUE(fs::is_symlink(data / "persistent"));
}

// One game per data folder: while one plays, a second on the same folder
// says so, exits with 3 and touches nothing there.
TEST_F(DataFolder, ASecondGameOnTheSameDataFolderSaysSoAndExits) {
    furrow::DataDir::Set(data);
    std::string problem;
    auto first = furrow::DataDirLock::Take(&problem);
    ASSERT_TRUE(first) << problem;
    RunResult r = Play("start Gameplay\nwait 1\n");
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_NE(r.output.find("another game is playing on the data folder"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite")) << "the second game opened no store";
    first.reset();
    furrow::DataDir::Set({});
    r = Play("set tutorial int 12\nstart Gameplay\nwait 1\n");
    EXPECT_EQ(r.exitCode, 0) << "free again: " << r.output;
}

// A store that cannot be written (here: a folder where its log goes): the
// game opens the saved game, plays on from it, and says on screen that
// progress is not being saved; nothing of the data folder changes.
TEST_F(DataFolder, AStoreThatCannotBeWrittenPlaysOnFromTheSaveAndSaysSo) {
    RunResult r = Play("set tutorial int 12\nset money int 123456\nstart Gameplay\nwait 2\n"
                       "expect shown.SaveNoticeText == 0\npress BtnPause\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_FALSE(fs::exists(data / "prefs.sqlite-wal"));
    fs::create_directory(data / "prefs.sqlite-wal");
    const std::string store = Read(data / "prefs.sqlite");
    const std::string ground = Read(data / "persistent" / "map0_farm0");
    r = Play("start Gameplay\nwait 2\nexpect money == 123456\nexpect savedonce == 1\n"
             "expect shown.SaveNoticeText == 1\n"
             "expect label.SaveNoticeLabel == \"Progress is not being saved: the saved game can be read, not "
             "written.\"\n"
             "teleport machine 0 hitch 0\nuntil machine[0].attached == 1 timeout 2\nteleport vehicle 0 field 0\n"
             "wait 1\npress BtnWork\npress BtnAutoDrive\nuntil field[0].pixels >= 3000 timeout 120\n"
             "press BtnPause\nexpect shown.SaveNoticeText == 1\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Read(data / "prefs.sqlite"), store);
    EXPECT_EQ(Read(data / "persistent" / "map0_farm0"), ground) << "no ground file runs ahead of the store";
}

// Every file below `root` with its bytes (folders as empty entries).
std::map<std::string, std::string> Contents(const fs::path& root) {
    std::map<std::string, std::string> all;
    for (auto& e : fs::recursive_directory_iterator(root))
        all[fs::relative(e.path(), root).string()] = e.is_regular_file() ? Read(e.path()) : "";
    return all;
}

// Every file and folder below `root` (and `root`) writable or not.
void Writable(const fs::path& root, bool yes) {
    const auto bits = yes ? fs::perm_options::add : fs::perm_options::remove;
    const auto w = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (auto& e : fs::recursive_directory_iterator(root)) fs::permissions(e.path(), w, bits);
    fs::permissions(root, w, bits);
}

// A data folder the game may only read (its modes say so): the game opens
// the saved game, plays and works on from it, says on screen that progress
// is not being saved, and changes nothing there.
TEST_F(DataFolder, AReadOnlyDataFolderPlaysOnFromTheSaveAndSaysSo) {
    RunResult r = Play("set tutorial int 12\nset money int 654321\nstart Gameplay\nwait 2\npress BtnPause\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(fs::exists(data / "persistent" / "map0_farm0"));
    ASSERT_TRUE(fs::exists(data / "furrow.lock"));
    const auto before = Contents(data);
    Writable(data, false);
    fs::path file = dir / "s.txt";
    std::ofstream(file) << "start Gameplay\nwait 2\nexpect money == 654321\nexpect savedonce == 1\n"
                           "expect shown.SaveNoticeText == 1\n"
                           "expect label.SaveNoticeLabel == \"Progress is not being saved: the saved game can be read, "
                           "not written.\"\n"
                           "teleport machine 0 hitch 0\nuntil machine[0].attached == 1 timeout 2\n"
                           "teleport vehicle 0 field 0\nwait 1\npress BtnWork\npress BtnAutoDrive\n"
                           "until field[0].pixels >= 3000 timeout 120\npress BtnPause\nexpect shown.SaveNoticeText == 1\n";
    r = RunFurrow({"--headless", "--data-dir", data.string(), "--scenario", file.string()}, {}, true);
    Writable(data, true);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Contents(data), before) << "nothing of the data folder changes";

    // Without its lock file too (a folder copied from elsewhere).
    Writable(data, true);
    fs::remove(data / "furrow.lock");
    const auto bare = Contents(data);
    Writable(data, false);
    r = RunFurrow({"--headless", "--data-dir", data.string(), "--scenario", file.string()}, {}, true);
    Writable(data, true);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Contents(data), bare);
}

// A damaged store comes back from the backup of the last good opening; the
// damaged file is kept aside and the player told.
TEST_F(DataFolder, ADamagedStoreComesBackFromItsBackupAndThePlayerIsTold) {
    ASSERT_EQ(Play("set tutorial int 12\nset money int 777000\nstart Gameplay\nwait 1\npress BtnPause\n").exitCode, 0);
    ASSERT_EQ(Play("start Gameplay\nwait 1\nexpect money == 777000\n").exitCode, 0);  // a good opening, kept
    Write(data / "prefs.sqlite", "SQLite format 3" + std::string(5000, '\x11'));
    RunResult r = Play("start Gameplay\nwait 2\nexpect money == 777000\nexpect shown.SaveNoticeText == 1\n"
                       "expect label.SaveNoticeLabel == \"The saved game was damaged and has been restored from its "
                       "backup.\"\nwait 12\nexpect shown.SaveNoticeText == 0\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    int kept = 0;
    for (auto& e : fs::directory_iterator(data))
        kept += e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0 &&
                Read(e.path()) == "SQLite format 3" + std::string(5000, '\x11');
    EXPECT_EQ(kept, 1);
}
