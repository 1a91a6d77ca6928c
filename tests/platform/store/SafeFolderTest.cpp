// The data directory as a boundary: what the game reads, writes, renames and
// removes in its folders never follows a link out of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "TempFolder.h"
#include "platform/store/SafeFolder.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// ReadFile and WriteFile deal in byte vectors, while the tests spell contents as text.
std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Folder listings come in no fixed order, so both sides of a comparison are sorted first. The
// argument is a copy and the caller's list keeps its order.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The root and the outside folder are siblings in one temporary folder. Links made in the root
// point at the outside one, so an operation that follows a link shows up as a change there.
class SafeFolderTest : public ::testing::Test {
protected:
    TempFolder tmp;
    fs::path root = tmp / "data";
    fs::path outside = tmp / "outside";
    void SetUp() override {
        fs::create_directories(root);
        fs::create_directories(outside);
        WriteBytes(outside / "photo.png", "photo");
    }
    // Everything under `outside`, with contents, to show it was left alone.
    std::vector<std::string> OutsideListing() {
        std::vector<std::string> all;
        // The iterator does not descend into linked folders by default, and symlink_status looks
        // at the entry itself. A plain file is listed with its text, as in "photo.png=photo"; a
        // folder or a link gets "?", as in "deep=?".
        for (auto& e : fs::recursive_directory_iterator(outside))
            all.push_back(fs::relative(e.path(), outside).string() + "=" +
                          (fs::is_regular_file(e.symlink_status()) ? ReadBytes(e.path()) : "?"));
        return Sorted(all);
    }
};

TEST_F(SafeFolderTest, OpensFoldersBelowTheRootWithoutFollowingLinks) {
    // Both levels are missing at this point and are created on the way down.
    SafeFolder made = SafeFolder::Open(root, "persistent/deeper");
    ASSERT_TRUE(made.IsOpen());
    EXPECT_EQ(made.path(), root / "persistent" / "deeper");
    EXPECT_TRUE(fs::is_directory(root / "persistent" / "deeper"));

    fs::create_directory_symlink(outside, root / "linked");
    WriteBytes(root / "afile", "x");
    struct Case { const char* sub; bool create; const char* says; };
    // A link is refused as the last part of the path and also as a part on the way to it. The last
    // case fails on the name "..", even though "persistent" itself exists.
    const Case cases[] = {
        {"linked", true, "is a link"},
        {"linked/inner", true, "is a link"},
        {"afile", true, "is a file"},
        {"missing", false, "cannot open"},
        {"persistent/../..", true, "not a plain folder name"},
    };
    for (const Case& c : cases) {
        std::string problem;
        // The third argument decides whether missing folders are made. With false, "missing" has
        // to fail and also leave nothing behind, which is checked after the loop.
        SafeFolder f = SafeFolder::Open(root, c.sub, c.create, &problem);
        EXPECT_FALSE(f.IsOpen()) << c.sub;
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.sub << ": " << problem;
    }
    EXPECT_FALSE(fs::exists(outside / "inner")) << "nothing is made through a link";
    EXPECT_FALSE(fs::exists(root / "missing"));
}

TEST_F(SafeFolderTest, ReadsPlainFilesOnly) {
    // Opened before the files exist; the folder object has to see entries that are added later.
    SafeFolder f = SafeFolder::Open(root);
    WriteBytes(root / "good", "ground");
    WriteBytes(root / "big", std::string(100, 'x'));
    fs::create_symlink(outside / "photo.png", root / "link");
    fs::create_directory(root / "folder");
    // Opening a pipe for reading normally blocks until a writer comes, and this one never gets a
    // writer. A read that did not guard against that would hang the test.
    ASSERT_EQ(mkfifo((root / "pipe").c_str(), 0644), 0);

    // Starts with old text to show that a successful read clears the message and does not merely
    // leave it untouched.
    std::string problem = "stale";
    auto good = f.ReadFile("good", 1000, &problem);
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, Bytes("ground"));
    EXPECT_EQ(problem, "");
    EXPECT_FALSE(f.ReadFile("absent", 1000, &problem));
    EXPECT_EQ(problem, "") << "a missing file is no problem";

    struct Case { const char* name; const char* says; };
    const Case cases[] = {
        {"link", "is a link"},
        {"folder", "not a plain file"},
        {"pipe", "not a plain file"},  // and reading it does not wait for a writer
        {"big", "too large"},
        {"../data/good", "not a plain file name"},
    };
    for (const Case& c : cases) {
        // The limit of 50 bytes is there for "big", which has 100. The other cases must fail for
        // their own reason, whatever their size.
        EXPECT_FALSE(f.ReadFile(c.name, 50, &problem)) << c.name;
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.name << ": " << problem;
    }
}

TEST_F(SafeFolderTest, WritesWholeFilesAndLeavesLinksAndFoldersAlone) {
    SafeFolder f = SafeFolder::Open(root);
    // The first content is far longer than the second. If the second write merely overwrote the
    // start of the file, 69997 old bytes would remain after "abc".
    ASSERT_TRUE(f.WriteFile("map0_farm1", std::vector<std::uint8_t>(70000, 7)));
    ASSERT_TRUE(f.WriteFile("map0_farm1", Bytes("abc")));
    EXPECT_EQ(ReadBytes(root / "map0_farm1"), "abc");

    // Three things can occupy the name: a link to an existing file, a link to nothing, and a
    // folder with contents. Writing through the dangling link would create "nothing-yet" outside
    // the root, which the listing below would show.
    fs::create_symlink(outside / "photo.png", root / "map0_farm2");
    fs::create_symlink(outside / "nothing-yet", root / "map0_farm3");  // dangling
    fs::create_directories(root / "map0_farm4" / "occupied");
    for (const char* name : {"map0_farm2", "map0_farm3", "map0_farm4"}) {
        std::string problem;
        EXPECT_FALSE(f.WriteFile(name, Bytes("new"), true, &problem)) << name;
        EXPECT_NE(problem.find("left alone"), std::string::npos) << name << ": " << problem;
    }
    EXPECT_TRUE(fs::is_symlink(root / "map0_farm2"));
    EXPECT_TRUE(fs::is_symlink(root / "map0_farm3"));
    EXPECT_TRUE(fs::is_directory(root / "map0_farm4" / "occupied"));
    EXPECT_EQ(OutsideListing(), (std::vector<std::string>{"photo.png=photo"}));
    // Exactly the four names used here: a temporary file left by a successful or a refused write
    // would be a fifth entry.
    EXPECT_EQ(Sorted(f.List()), (std::vector<std::string>{"map0_farm1", "map0_farm2", "map0_farm3", "map0_farm4"}))
        << "no temporary file is left";
}

TEST_F(SafeFolderTest, MovingAsideNeverReplacesAnEarlierCopy) {
    SafeFolder f = SafeFolder::Open(root);
    // Every round makes the same file again and moves it to the same target name. The first takes
    // the plain name, and the later ones find it occupied and get -1 and -2, so the number tells
    // the order.
    for (const char* bytes : {"first", "second", "third"}) {
        WriteBytes(root / "map0_farm0", bytes);
        EXPECT_TRUE(f.MoveAside("map0_farm0", "map0_farm0.unreadable"));
    }
    EXPECT_EQ(ReadBytes(root / "map0_farm0.unreadable"), "first");
    EXPECT_EQ(ReadBytes(root / "map0_farm0.unreadable-1"), "second");
    EXPECT_EQ(ReadBytes(root / "map0_farm0.unreadable-2"), "third");
    EXPECT_FALSE(fs::exists(root / "map0_farm0"));

    fs::create_symlink(outside / "photo.png", root / "map0_farm5");
    std::string problem;
    EXPECT_FALSE(f.MoveAside("map0_farm5", "map0_farm5.unreadable", &problem));
    EXPECT_NE(problem.find("link"), std::string::npos) << problem;
    EXPECT_TRUE(fs::is_symlink(root / "map0_farm5"));
    // symlink_status asks about the name itself and not about what a link there points to, so even
    // a moved dangling link would be noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "map0_farm5.unreadable")));
}

TEST_F(SafeFolderTest, RenamesFilesOnly) {
    SafeFolder f = SafeFolder::Open(root);
    WriteBytes(root / "a", "a");
    WriteBytes(root / "b", "b");
    fs::create_symlink(outside / "photo.png", root / "link");
    // The target exists and is a plain file, so it is replaced: "b" now holds the bytes of "a".
    EXPECT_TRUE(f.Rename("a", "b"));
    EXPECT_EQ(ReadBytes(root / "b"), "a");
    EXPECT_FALSE(f.Rename("b", "link")) << "a link is not replaced";
    EXPECT_FALSE(f.Rename("link", "c")) << "a link is not moved";
    EXPECT_TRUE(fs::is_symlink(root / "link"));
    EXPECT_EQ(OutsideListing(), (std::vector<std::string>{"photo.png=photo"}));
}

TEST_F(SafeFolderTest, RemoveAndClearTakeLinksAsLinks) {
    // Gives the outside folder a subfolder with a file, so that a removal that went through a link
    // would have something to destroy at more than one level.
    fs::create_directories(outside / "deep");
    WriteBytes(outside / "deep" / "notes", "notes");
    SafeFolder f = SafeFolder::Open(root, "persistent");
    const fs::path p = root / "persistent";
    WriteBytes(p / "map0_farm0", "ground");
    fs::create_directories(p / "sub" / "inner");
    WriteBytes(p / "sub" / "inner" / "f", "x");
    fs::create_symlink(outside / "photo.png", p / "link_to_file");
    fs::create_directory_symlink(outside, p / "link_to_folder");
    // Sits two folders down, so Clear meets it only while it is descending and has to apply the
    // same rule to links there as at the top.
    fs::create_directory_symlink(outside, p / "sub" / "inner" / "nested_link");
    const auto before = OutsideListing();

    // Removes the link while its target is a folder with contents; the final listing shows that
    // those stayed.
    EXPECT_TRUE(f.Remove("link_to_folder"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(p / "link_to_folder")));
    // Empties the folder and keeps it: the next line needs it to be there still.
    EXPECT_TRUE(f.Clear());
    EXPECT_TRUE(fs::is_empty(p));
    EXPECT_EQ(OutsideListing(), before);
}

TEST_F(SafeFolderTest, LeftoversOfInterruptedWritesGoAndNothingElse) {
    SafeFolder f = SafeFolder::Open(root);
    // A temporary name is a dot, the file's name, ".tmp-" and six characters.
    const std::vector<std::string> leftovers = {".map0_farm3.tmp-Ab12cD", ".prefs.sqlite.tmp-000000"};
    // Each of these misses the pattern in one way or is an ordinary name: no leading dot, five
    // characters instead of six, something after the six, or no file name before ".tmp-".
    const std::vector<std::string> kept = {"map0_farm3", "map0_farm3.tmp-Ab12cD", ".map0_farm3.tmp-Ab12c",
                                           ".map0_farm3.tmp-Ab12cD.png", ".tmp-Ab12cD", "notes.txt"};
    for (const auto& n : leftovers) WriteBytes(root / n, "partial");
    for (const auto& n : kept) WriteBytes(root / n, "keep");
    // This link and the folder below have names of the right shape but are not plain files, so the
    // cleanup has to leave them.
    fs::create_symlink(outside / "photo.png", root / ".map0_farm4.tmp-zzzzzz");
    fs::create_directory(root / ".map0_farm5.tmp-yyyyyy");
    for (const auto& n : leftovers) EXPECT_TRUE(SafeFolder::IsTemporaryName(n)) << n;
    for (const auto& n : kept) EXPECT_FALSE(SafeFolder::IsTemporaryName(n)) << n;

    // Of the ten entries just the two plain files with temporary names are removed, and eight
    // remain.
    EXPECT_EQ(f.RemoveLeftovers(), 2);
    std::vector<std::string> expected = kept;
    expected.push_back(".map0_farm4.tmp-zzzzzz");
    expected.push_back(".map0_farm5.tmp-yyyyyy");
    EXPECT_EQ(Sorted(f.List()), Sorted(expected));
    EXPECT_EQ(OutsideListing(), (std::vector<std::string>{"photo.png=photo"}));
}

} // namespace
} // namespace furrow
