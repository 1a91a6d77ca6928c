// Snapshots as files of a folder: saved and loaded byte for byte, names that
// cannot be files, the list screen of at most 100 entries with its add and
// delete buttons, the copy modified last winning, and files that are no
// snapshot.
#include "ServicesRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/UIRect.h"
#include "platform/services/LocalClock.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/local/FolderSnapshots.h"
#include "platform/services/local/ServicePanels.h"
#include "platform/services/local/SnapshotFile.h"

using namespace furrow;
namespace fs = std::filesystem;

namespace {

class SnapshotsTest : public test::ServicesRig {
protected:
    FolderSnapshots snaps;
    std::shared_ptr<char> life = std::make_shared<char>();
    static SnapshotSave Named(std::string name, std::vector<std::uint8_t> data = {1, 2, 3}) {
        SnapshotSave s;
        s.name = std::move(name);
        s.data = std::move(data);
        s.description = "Saved Game";
        return s;
    }
    fs::path Cloud() const { return DataDir::Root() / "cloud"; }
    static Snapshot Made(std::string name, std::int64_t modified, std::vector<std::uint8_t> data) {
        Snapshot s;
        s.metadata = {std::move(name), "Saved Game", modified, 0, -1};
        s.data = std::move(data);
        return s;
    }
    void Put(const std::string& file, const Snapshot& s) {
        auto b = SnapshotFile::Encode(s);
        Write(Cloud() / file, std::string(b.begin(), b.end()));
    }
};

TEST_F(SnapshotsTest, ASnapshotComesBackByteForByte) {
    LocalClock::SetFixed({2024, 4, 3, 9, 5, 7});
    std::vector<std::uint8_t> data;
    for (int i = 0; i < 3000; ++i) data.push_back(static_cast<std::uint8_t>(i * 7));
    std::vector<SnapshotSaveResult> saved;
    PlatformServices::SnapshotSaved().Subscribe(this, life,
                                                [&](const std::string&, const SnapshotSaveResult& r) { saved.push_back(r); });
    snaps.Save(Named("SaveGame957342024", data));
    EXPECT_TRUE(fs::is_regular_file(Cloud() / "SaveGame957342024.snapshot"));
    EXPECT_EQ(snaps.LastSaved(), "SaveGame957342024");
    std::vector<Snapshot> loaded;
    PlatformServices::SnapshotLoaded().Subscribe(this, life, [&](const Snapshot& s) { loaded.push_back(s); });
    snaps.Load("SaveGame957342024");
    EXPECT_TRUE(loaded.empty());
    Frame();
    EXPECT_EQ(saved, std::vector<SnapshotSaveResult>{SnapshotSaveResult::Saved});
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].data, data);
    EXPECT_EQ(loaded[0].metadata.description, "Saved Game");
    EXPECT_EQ(LocalClock::Format(LocalClock::FromMs(loaded[0].metadata.modifiedMs)), "2024-04-03 09:05:07");
    // No temporary file is left of the write.
    int files = 0;
    for (const auto& e : fs::directory_iterator(Cloud())) files += e.path().filename().string().starts_with(".") ? 100 : 1;
    EXPECT_EQ(files, 1);
}

TEST_F(SnapshotsTest, ANameBecomesAFileOnlyFromPlainCharacters) {
    LogCapture log;
    for (const char* bad : {"", "../escape", "a/b", "a b", "name.snapshot", "caf\xC3\xA9", "..", "x\\y"})
        EXPECT_EQ(snaps.SaveNow(Named(bad)), SnapshotSaveResult::Refused) << bad;
    EXPECT_EQ(snaps.SaveNow(Named(std::string(65, 'a'))), SnapshotSaveResult::Refused);
    EXPECT_EQ(snaps.SaveNow(Named(std::string(64, 'a'))), SnapshotSaveResult::Saved);
    EXPECT_EQ(snaps.SaveNow(Named("Save_Game-2")), SnapshotSaveResult::Saved);
    EXPECT_EQ(snaps.SaveNow(Named("big", std::vector<std::uint8_t>(SnapshotService::kMaxData + 1))),
              SnapshotSaveResult::Refused);
    EXPECT_FALSE(fs::exists(DataDir::Root() / "escape.snapshot"));
    EXPECT_EQ(snaps.List().size(), 2u);
    SnapshotSave missing = Named("NotThere");
    missing.createIfMissing = false;
    EXPECT_EQ(snaps.SaveNow(missing), SnapshotSaveResult::Missing);
}

TEST_F(SnapshotsTest, TheCopyModifiedLastWins) {
    // A sync tool left a conflict copy beside the snapshot.
    Put("SaveGame1.snapshot", Made("SaveGame1", 1000, {1}));
    Put("SaveGame1 (conflicted copy).snapshot", Made("SaveGame1", 5000, {2}));
    Put("Other.snapshot", Made("Other", 3000, {3}));
    std::vector<SnapshotMetadata> list = snaps.List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "SaveGame1");  // newest first
    EXPECT_EQ(list[0].modifiedMs, 5000);
    std::vector<Snapshot> loaded;
    PlatformServices::SnapshotLoaded().Subscribe(this, life, [&](const Snapshot& s) { loaded.push_back(s); });
    snaps.Load("SaveGame1");
    Frame();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].data, std::vector<std::uint8_t>{2});
    // A save now is the newest: it wins over both copies.
    EXPECT_EQ(snaps.SaveNow(Named("SaveGame1", {7})), SnapshotSaveResult::Saved);
    loaded.clear();
    snaps.Load("SaveGame1");
    Frame();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].data, std::vector<std::uint8_t>{7});
    // A copy from a machine whose clock is ahead (the year 2100) is newer
    // than a save now: it stays, and the file of the name is not touched.
    Put("Other (from the laptop).snapshot", Made("Other", 4102444800000, {4}));
    const std::string before = Read(Cloud() / "Other.snapshot");
    EXPECT_EQ(snaps.SaveNow(Named("Other", {8})), SnapshotSaveResult::KeptNewer);
    EXPECT_EQ(Read(Cloud() / "Other.snapshot"), before);
    // Deleting the name removes every copy of it.
    EXPECT_TRUE(snaps.Delete("SaveGame1"));
    EXPECT_EQ(snaps.List().size(), 1u);
    EXPECT_FALSE(fs::exists(Cloud() / "SaveGame1.snapshot"));
    EXPECT_FALSE(fs::exists(Cloud() / "SaveGame1 (conflicted copy).snapshot"));
}

TEST_F(SnapshotsTest, FilesThatAreNoSnapshotAreLeftAndNamedOnce) {
    Put("Good.snapshot", Made("Good", 1, {1}));
    Write(Cloud() / "Garbage.snapshot", "not a snapshot at all");
    auto b = SnapshotFile::Encode(Made("Flipped", 2, {1, 2, 3}));
    b[b.size() - 6] ^= 0x10;  // a bit of the data
    Write(Cloud() / "Flipped.snapshot", std::string(b.begin(), b.end()));
    Write(Cloud() / "notes.txt", "the player's own file");
    LogCapture log;
    EXPECT_EQ(snaps.List().size(), 1u);
    EXPECT_EQ(snaps.List().size(), 1u);
    int named = 0;
    for (const std::string& l : log.lines) named += l.find("Flipped.snapshot is not a snapshot") != std::string::npos;
    EXPECT_EQ(named, 1);
    EXPECT_TRUE(log.Contains("checksum does not match"));
    EXPECT_TRUE(fs::exists(Cloud() / "Garbage.snapshot"));
    EXPECT_TRUE(fs::exists(Cloud() / "notes.txt"));
    std::vector<std::string> failed;
    PlatformServices::SnapshotLoadFailed().Subscribe(this, life,
                                                     [&](const std::string& n, const std::string&) { failed.push_back(n); });
    snaps.Load("Flipped");
    Frame();
    EXPECT_EQ(failed, std::vector<std::string>{"Flipped"});
}

TEST_F(SnapshotsTest, SnapshotFilesAreExactlyTheirForm) {
    const auto good = SnapshotFile::Encode(Made("A", 1, {5, 6}));
    std::string why;
    ASSERT_TRUE(SnapshotFile::Decode(good, &why)) << why;
    auto mark = good;
    mark[0] = 'X';
    auto tail = good;
    tail.push_back(0);
    auto cut = good;
    cut.resize(good.size() - 1);
    auto name = SnapshotFile::Encode(Made("a/b", 1, {}));  // a name no save makes
    for (const auto& bytes : {mark, tail, cut, name, std::vector<std::uint8_t>{}}) {
        why.clear();
        EXPECT_FALSE(SnapshotFile::Decode(bytes, &why));
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(SnapshotsTest, TheListShowsAtMostItsEntriesWithAddAndDelete) {
    for (int i = 0; i < 101; ++i) Put("S" + std::to_string(i) + ".snapshot", Made("S" + std::to_string(i), 1000 + i, {1}));
    snaps.ShowList(100, "Save Games", true, true);
    EXPECT_TRUE(snaps.IsListShown());
    ASSERT_EQ(ServicePanels::Rows().size(), 100u);
    EXPECT_EQ(ServicePanels::Rows().front().id, "S100");  // newest first
    EXPECT_EQ(ServicePanels::Pages(), 13);
    // The oldest shown is on the last page: tapping it pages there first.
    std::vector<std::string> picked;
    PlatformServices::SnapshotSelected().Subscribe(this, life, [&](const SnapshotMetadata& m) { picked.push_back(m.name); });
    EXPECT_TRUE(ServicePanels::TapDelete("S50"));
    EXPECT_EQ(snaps.List().size(), 100u);
    EXPECT_EQ(ServicePanels::Rows().size(), 100u);  // S0 comes into the list
    EXPECT_FALSE(ServicePanels::TapRow("S50"));
    EXPECT_TRUE(ServicePanels::TapRow("S1"));
    EXPECT_FALSE(snaps.IsListShown());
    EXPECT_TRUE(picked.empty());
    Frame();
    EXPECT_EQ(picked, std::vector<std::string>{"S1"});
    // Add: the list closes and asks the game for a new copy.
    int adds = 0;
    PlatformServices::SnapshotAddRequested().Subscribe(this, life, [&](const int&) { ++adds; });
    snaps.ShowList(15, "Your Saved Games!", true, false);
    EXPECT_EQ(ServicePanels::Rows().size(), 15u);
    EXPECT_FALSE(ServicePanels::TapDelete("S100"));  // no delete buttons on this one
    EXPECT_TRUE(ServicePanels::TapAdd());
    Frame();
    EXPECT_EQ(adds, 1);
    EXPECT_FALSE(snaps.IsListShown());
}

// The list as a player meets it: a finger on an entry picks it, one on its
// delete button deletes it (the list is drawn over whatever is on screen).
TEST_F(SnapshotsTest, AFingerOnTheListPicksAndDeletes) {
    Put("Older.snapshot", Made("Older", 1000, {1}));
    Put("Newer.snapshot", Made("Newer", 2000, {2}));
    snaps.ShowList(100, "Save Games", true, true);
    Frame();
    auto tap = [&](const char* name) {
        GameObject* go = GameObject::Find(name);
        ASSERT_TRUE(go && go->activeInHierarchy()) << name;
        Touch t;
        t.position = go->GetComponent<UIRect>()->screenRect().center();
        Input::SetTouches({t});
        Frame();
        t.phase = TouchPhase::Ended;
        Input::SetTouches({t});
        Frame();
        Input::SetTouches({});
    };
    tap("services_delete0");  // Newer, the first entry
    EXPECT_EQ(snaps.List().size(), 1u);
    EXPECT_FALSE(fs::exists(Cloud() / "Newer.snapshot"));
    std::vector<std::string> picked;
    PlatformServices::SnapshotSelected().Subscribe(this, life, [&](const SnapshotMetadata& m) { picked.push_back(m.name); });
    tap("services_row0");
    Frame();
    EXPECT_EQ(picked, std::vector<std::string>{"Older"});
    EXPECT_FALSE(snaps.IsListShown());
}

TEST_F(SnapshotsTest, TheFolderCanBeAnyFolder) {
    const fs::path synced = tmp / "Synced Folder" / "furrow";
    fs::create_directories(synced);
    AppSettings::Set("cloud_folder", synced.string());
    EXPECT_EQ(snaps.SaveNow(Named("Elsewhere")), SnapshotSaveResult::Saved);
    EXPECT_TRUE(fs::is_regular_file(synced / "Elsewhere.snapshot"));
    EXPECT_FALSE(fs::exists(Cloud() / "Elsewhere.snapshot"));
    EXPECT_EQ(snaps.List().size(), 1u);
    // A folder that cannot be used saves nothing and says so.
    AppSettings::Set("cloud_folder", (tmp / "a file").string());
    Write(tmp / "a file", "x");
    LogCapture log;
    EXPECT_EQ(snaps.SaveNow(Named("Nowhere")), SnapshotSaveResult::Failed);
    EXPECT_TRUE(snaps.List().empty());
}

} // namespace
