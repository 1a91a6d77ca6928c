/*
 * Checks where the game's data lives and that nothing done there reaches outside it. Every test
 * points DataDir at a fresh temporary folder, then looks at the disk itself rather than trusting
 * return values alone. The tests go from choosing the root, through the paths derived from it and
 * the names allowed in the persistent folder, to clearing that folder and replacing single files.
 * Links planted in the folder, with known files behind them, show whether an operation followed
 * one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/store/DataDir.h"
#include "platform/store/KeyStore.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Sets or clears an environment variable for one test and restores it.
struct Env {
    std::string name;
    // Empty means the variable was not set at all, which differs from set to an empty string, so
    // the destructor knows whether to set or unset.
    std::optional<std::string> saved;
    Env(const char* n, const char* value) : name(n) {
        // The old value is copied before setenv runs, since the pointer from getenv may no longer
        // be valid afterwards.
        if (const char* v = std::getenv(n)) saved = v;
        value ? setenv(n, value, 1) : unsetenv(n);
    }
    ~Env() { saved ? setenv(name.c_str(), saved->c_str(), 1) : unsetenv(name.c_str()); }
};

class DataDirTest : public ::testing::Test {
protected:
    // Declared before root, whose initializer uses it; members are initialized in the order of
    // declaration.
    TempFolder tmp;
    fs::path root = tmp / "data";
    void SetUp() override { DataDir::Set(root); }
    // Runs before tmp is destroyed, so neither the override nor an open store still refers to this
    // test's folder when the next test starts.
    void TearDown() override {
        DataDir::Set({});
        KeyStore::ResetInMemory();
    }
};

TEST_F(DataDirTest, RootFollowsTheOverrideThenXdgThenHome) {
    Env home("HOME", (tmp.path / "home").c_str());
    {
        // The inner Env ends with its block while HOME stays set for the whole test, so each block
        // tries one value of XDG_DATA_HOME.
        Env xdg("XDG_DATA_HOME", (tmp.path / "xdg").c_str());
        // The override still wins here although XDG_DATA_HOME is set; the next line drops it for
        // the rest of the test.
        EXPECT_EQ(DataDir::Root(), root);
        DataDir::Set({});
        EXPECT_EQ(DataDir::Root(), tmp.path / "xdg" / "furrow");
    }
    {
        Env xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(DataDir::Root(), tmp.path / "home" / ".local" / "share" / "furrow");
    }
    {
        Env xdg("XDG_DATA_HOME", "relative/xdg");  // not absolute: ignored
        EXPECT_EQ(DataDir::Root(), tmp.path / "home" / ".local" / "share" / "furrow");
    }
    // Nothing in the test creates this folder, so asking for the root must have made it.
    EXPECT_TRUE(fs::is_directory(tmp.path / "home" / ".local" / "share" / "furrow"));
}

TEST_F(DataDirTest, StoreAndPersistentFolderLiveInTheRoot) {
    EXPECT_EQ(DataDir::StoreFile(), root / "prefs.sqlite");
    EXPECT_EQ(DataDir::PersistentFolder(), root / "persistent");
    EXPECT_TRUE(fs::is_directory(root / "persistent"));
}

TEST_F(DataDirTest, PersistentFileAcceptsPlainNamesOnly) {
    const fs::path folder = root / "persistent";
    // One leading slash is dropped, so "/map0_farm3" lands in the folder; joined as it is, an
    // absolute path would replace the folder altogether. Any further separator refuses the name.
    // The length 9 keeps the zero byte in its string, which would otherwise end at "map0" and be a
    // plain name.
    const std::vector<std::pair<std::string, std::optional<fs::path>>> cases = {
        {"/map0_farm3", folder / "map0_farm3"},
        {"map0_farm12", folder / "map0_farm12"},
        {"/map0_farm-1", folder / "map0_farm-1"},
        {"..", std::nullopt},
        {"/..", std::nullopt},
        {"../prefs.sqlite", std::nullopt},
        {"/../prefs.sqlite", std::nullopt},
        {"a/../../x", std::nullopt},
        {"//etc/passwd", std::nullopt},
        {"sub/file", std::nullopt},
        {"..\\prefs.sqlite", std::nullopt},
        {std::string("map0\0farm", 9), std::nullopt},
        {"", std::nullopt},
        {"/", std::nullopt},
        {".", std::nullopt},
    };
    for (auto& [name, expected] : cases) EXPECT_EQ(DataDir::PersistentFile(name), expected) << name;
}

// Clearing empties the persistent folder and nothing else: not the store, not
// what links inside point at, not a folder that replaced it by a link.
TEST_F(DataDirTest, ClearEmptiesThePersistentFolderOnly) {
    // The store lies beside the persistent folder and stays open during the clearing.
    ASSERT_TRUE(KeyStore::Open(DataDir::StoreFile()));
    KeyStore::SetInt("money", 12345);
    KeyStore::Commit();

    const fs::path outside = tmp / "outside";
    fs::create_directories(outside / "deep");
    WriteBytes(outside / "photo.png", "photo");
    WriteBytes(outside / "deep" / "notes", "notes");

    const fs::path p = DataDir::PersistentFolder();
    WriteBytes(p / "map0_farm0", "ground");
    fs::create_directories(p / "sub" / "inner");
    WriteBytes(p / "sub" / "inner" / "f", "x");
    // Links to a file, to a folder, one nested two levels down and one to the store: a removal
    // that followed any of them would destroy what is checked below.
    fs::create_symlink(outside / "photo.png", p / "link_to_file");
    fs::create_directory_symlink(outside, p / "link_to_folder");
    fs::create_directory_symlink(outside, p / "sub" / "inner" / "nested_link");
    fs::create_symlink(root / "prefs.sqlite", p / "link_to_store");

    EXPECT_TRUE(DataDir::ClearPersistentFolder());
    EXPECT_TRUE(fs::is_directory(p));
    EXPECT_TRUE(fs::is_empty(p));
    EXPECT_EQ(ReadBytes(outside / "photo.png"), "photo");
    EXPECT_EQ(ReadBytes(outside / "deep" / "notes"), "notes");
    EXPECT_EQ(KeyStore::GetInt("money"), 12345);
    KeyStore::Close();
    // Opened again so that the value comes from the file; the store that was open all along could
    // still answer after its file was gone.
    ASSERT_TRUE(KeyStore::Open(DataDir::StoreFile()));
    EXPECT_EQ(KeyStore::GetInt("money"), 12345);

    // The persistent folder itself replaced by a link: the link goes, its
    // target stays, and a real empty folder takes its place.
    fs::remove(p);
    fs::create_directory_symlink(outside, p);
    EXPECT_TRUE(DataDir::ClearPersistentFolder());
    EXPECT_FALSE(fs::is_symlink(p));
    EXPECT_TRUE(fs::is_directory(p) && fs::is_empty(p));
    EXPECT_EQ(ReadBytes(outside / "photo.png"), "photo");
}

TEST_F(DataDirTest, WriteFileAtomicReplacesWholeFilesAndLeavesNoTemporaries) {
    const fs::path p = DataDir::PersistentFolder();
    // The second content is much shorter than the first, so writing over the old file without
    // replacing it would leave a tail of sevens.
    const std::vector<std::uint8_t> first(70000, 7), second = {1, 2, 3};
    ASSERT_TRUE(DataDir::WriteFileAtomic(p / "map0_farm1", first));
    EXPECT_EQ(fs::file_size(p / "map0_farm1"), first.size());
    ASSERT_TRUE(DataDir::WriteFileAtomic(p / "map0_farm1", second));
    EXPECT_EQ(ReadBytes(p / "map0_farm1"), std::string("\1\2\3"));

    // A link in place of the file is neither written through nor replaced:
    // it is logged and left as it is.
    const fs::path outside = tmp / "victim";
    WriteBytes(outside, "keep");
    fs::create_symlink(outside, p / "map0_farm2");
    {
        LogCapture log;
        EXPECT_FALSE(DataDir::WriteFileAtomic(p / "map0_farm2", second));
        EXPECT_TRUE(log.Contains("link"));
    }
    EXPECT_EQ(ReadBytes(outside), "keep");
    EXPECT_TRUE(fs::is_symlink(p / "map0_farm2"));

    // A failed write keeps what was there and cleans up.
    fs::create_directories(p / "map0_farm3" / "occupied");
    {
        LogCapture log;
        // A folder that is not empty stands where the file should go, so the write cannot finish;
        // the log must name the path.
        EXPECT_FALSE(DataDir::WriteFileAtomic(p / "map0_farm3", second));
        EXPECT_TRUE(log.Contains((p / "map0_farm3").string()));
    }
    EXPECT_TRUE(fs::is_directory(p / "map0_farm3" / "occupied"));
    // The parent folder does not exist, and the write reports failure.
    EXPECT_FALSE(DataDir::WriteFileAtomic(tmp / "missing" / "file", second));

    std::vector<std::string> names;
    // The listing includes hidden names, so a temporary left by a finished or failed write would
    // show up as an extra entry. Sorting is needed because a directory is listed in no fixed
    // order.
    for (auto& e : fs::directory_iterator(p)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"map0_farm1", "map0_farm2", "map0_farm3"}));
}

} // namespace
} // namespace furrow
