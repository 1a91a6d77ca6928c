// What the game does with its data folder when it opens: what crashes left
// behind, and places it must not write through.
#include "RunFurrow.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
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
