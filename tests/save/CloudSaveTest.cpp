// The cloud copy's side in the keys: the texts a copy is made of, its name,
// the checks a copy must pass before anything is written, and what a
// passing copy writes.
#include "platform/core/Log.h"
#include "platform/store/DataDir.h"
#include "platform/store/KeyStore.h"
#include "save/CloudSave.h"
#include "save/Level.h"
#include "session/RosterTable.h"
#include "support/TempFolder.h"
#include <fstream>
#include <gtest/gtest.h>

using namespace furrow;
namespace fs = std::filesystem;

namespace {

// KeyStore and DataDir are static state that outlives a test, so each test begins with an empty
// in-memory store and its own data folder, and puts both back when it ends.
class CloudSaveTest : public ::testing::Test {
protected:
    test::TempFolder tmp{"cloudsave"};
    void SetUp() override {
        KeyStore::ResetInMemory();
        DataDir::Set(tmp / "data");
    }
    void TearDown() override {
        KeyStore::ResetInMemory();
        DataDir::Set({});
    }
    // The keys of a first game, as its opening writes them.
    static void FirstRun() {
        // Field 0 gets no seed, which the texts show as -1. Field 1 is grown: status 4, seed 0,
        // plants at stage 3. The tests below rely on exactly this start.
        Level::SetOwnedFarm(0, 1);
        Level::SetOwnedFarm(1, 1);
        Level::SetFarmStatus(0, 0);
        Level::SetFarmStatus(1, 4);
        Level::SetSeedType(1, 0);
        Level::SetPlantsStage(1, 3);
        for (int id : RosterTable::StartingSet()) Level::SetOwnedVehicle(id, 1);
    }
    // The owned text for 40 places, each "1," or "0,". An entry is two characters, so substr(2)
    // drops one whole entry; an id outside 0 to 39 would leave no mark.
    static std::string Owned(std::initializer_list<int> ids) {
        std::string s;
        for (int i = 0; i < 40; ++i) s += std::find(ids.begin(), ids.end(), i) != ids.end() ? "1," : "0,";
        return s;
    }
    // A copy that passes Check, the base that the tests below alter. Entries are
    // field.status.seed: field 0 has status 1 and no seed, field 1 matches FirstRun, and field 5
    // has status 2 with seed 3. Vehicle 1 and field 5 are owned here but not after FirstRun.
    static CloudSaveMessage Good() {
        CloudSaveMessage m;
        m.xp = 120;
        m.farm_level = 1;
        m.farms_info = "0.1.-1,1.4.0,5.2.3,";
        m.puchased_vehs = Owned({0, 1, 5, 7, 10, 13, 18, 20});
        m.puchased_farms = Owned({0, 1, 5});
        return m;
    }
};

TEST_F(CloudSaveTest, AFirstGameMakesTheseTexts) {
    FirstRun();
    const std::string fields = CloudSave::FieldsText();
    // The first three entries are 7, 6 and 7 characters long, 20 together. Fields that were never
    // written still get an entry, with status 0 and seed -1.
    EXPECT_EQ(fields.substr(0, 20), "0.0.-1,1.4.0,2.0.-1,");
    EXPECT_TRUE(fields.ends_with(",18.0.-1,19.0.-1,")) << fields;
    EXPECT_EQ(std::count(fields.begin(), fields.end(), ','), 20);
    EXPECT_EQ(CloudSave::OwnedVehiclesText(), Owned({0, 5, 7, 10, 13, 18, 20}));
    EXPECT_EQ(CloudSave::OwnedFarmsText(), Owned({0, 1}));
    Level::SetTotalXP(33);
    Level::SetMoney(999);
    CloudSaveMessage m = CloudSave::MessageOfGame();
    EXPECT_EQ(m.xp, 33);
    EXPECT_EQ(m.money, 0);  // money never travels
}

TEST_F(CloudSaveTest, TheNameIsTheLocalTimeWithoutZerosOrSeparators) {
    // The parts run hour, minute, second, day, month, year, though the moment is given year first:
    // 9, 5, 7, then 3, 4, 2024.
    EXPECT_EQ(CloudSave::SnapshotName({2024, 4, 3, 9, 5, 7}), "SaveGame957342024");
    EXPECT_EQ(CloudSave::SnapshotName({2024, 12, 31, 23, 59, 59}), "SaveGame2359593112" "2024");
    // Two moments of one day with one name: the later copy gets a suffix.
    const std::string a = CloudSave::SnapshotName({2024, 2, 1, 12, 3, 4});
    // Without leading zeros, 12:03:04 and 1:23:04 both give "1234", so a name cannot be turned
    // back into a time.
    const std::string b = CloudSave::SnapshotName({2024, 2, 1, 1, 23, 4});
    EXPECT_EQ(a, b);
    EXPECT_EQ(CloudSave::FreeName(b, {a}), a + "-2");
    // The number goes up until the name is free. Names are compared whole, so "SaveGame12" does
    // not block "SaveGame1".
    EXPECT_EQ(CloudSave::FreeName(b, {a, a + "-2"}), a + "-3");
    EXPECT_EQ(CloudSave::FreeName("SaveGame1", {"SaveGame12"}), "SaveGame1");
}

// Check has to hold back anything Apply must not write. The cases below sit just outside the
// limits: farm levels 0 to 2, fields 0 to 19, statuses 0 to 4, seeds -1 to 3, and 40 entries in
// each owned text.
TEST_F(CloudSaveTest, OnlyACompleteCopyInRangePasses) {
    std::string why;
    ASSERT_TRUE(CloudSave::Check(Good(), &why)) << why;
    EXPECT_TRUE(CloudSave::Check([] {
        CloudSaveMessage m = Good();
        m.farms_info = "";  // no fields at all: only what is owned
        m.money = -77;      // never read
        return m;
    }(), &why)) << why;
    struct Bad {
        const char* what;
        void (*change)(CloudSaveMessage&);
    } cases[] = {
        {"xp below 0", [](CloudSaveMessage& m) { m.xp = -1; }},
        {"farm level 3", [](CloudSaveMessage& m) { m.farm_level = 3; }},
        {"farm level -1", [](CloudSaveMessage& m) { m.farm_level = -1; }},
        {"field 20", [](CloudSaveMessage& m) { m.farms_info = "20.0.-1,"; }},
        {"field -1", [](CloudSaveMessage& m) { m.farms_info = "-1.0.-1,"; }},
        {"a field twice", [](CloudSaveMessage& m) { m.farms_info = "3.0.-1,3.1.-1,"; }},
        {"status 5", [](CloudSaveMessage& m) { m.farms_info = "3.5.0,"; }},
        {"status -1", [](CloudSaveMessage& m) { m.farms_info = "3.-1.0,"; }},
        {"seed 4", [](CloudSaveMessage& m) { m.farms_info = "3.0.4,"; }},
        {"seed -2", [](CloudSaveMessage& m) { m.farms_info = "3.0.-2,"; }},
        {"sown without a seed", [](CloudSaveMessage& m) { m.farms_info = "3.2.-1,"; }},
        {"two numbers", [](CloudSaveMessage& m) { m.farms_info = "3.2,"; }},
        {"four numbers", [](CloudSaveMessage& m) { m.farms_info = "3.2.1.0,"; }},
        {"not a number", [](CloudSaveMessage& m) { m.farms_info = "3.x.1,"; }},
        {"a blank", [](CloudSaveMessage& m) { m.farms_info = "3. 2.1,"; }},
        {"beyond an int", [](CloudSaveMessage& m) { m.farms_info = "3.99999999999.1,"; }},
        {"no closing comma", [](CloudSaveMessage& m) { m.farms_info = "3.2.1"; }},
        {"an empty entry", [](CloudSaveMessage& m) { m.farms_info = "3.2.1,,"; }},
        {"21 entries", [](CloudSaveMessage& m) {
             // The index wraps at 20, so each entry is in range by itself; the last one names
             // field 0 again.
             m.farms_info.clear();
             for (int i = 0; i < 21; ++i) m.farms_info += std::to_string(i % 20) + ".0.-1,";
         }},
        {"39 vehicles", [](CloudSaveMessage& m) { m.puchased_vehs = m.puchased_vehs.substr(2); }},
        {"41 vehicles", [](CloudSaveMessage& m) { m.puchased_vehs += "0,"; }},
        {"a vehicle owned twice over", [](CloudSaveMessage& m) { m.puchased_vehs[0] = '2'; }},
        {"vehicles without the closing comma", [](CloudSaveMessage& m) { m.puchased_vehs.pop_back(); }},
        {"a field owned -1", [](CloudSaveMessage& m) { m.puchased_farms = "-1," + m.puchased_farms.substr(2); }},
        {"fields owned empty", [](CloudSaveMessage& m) { m.puchased_farms = ""; }},
    };
    for (const Bad& c : cases) {
        // Each case starts from a fresh good copy, so its one change is the reason for the
        // refusal. Clearing the reason keeps the text of an earlier case from satisfying the last
        // check.
        CloudSaveMessage m = Good();
        c.change(m);
        why.clear();
        EXPECT_FALSE(CloudSave::Check(m, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

// Apply compares the copy with the game already in the keys: what agrees keeps its local details,
// and what differs loses leftovers that no longer fit. The setup gives it one of each, for fields
// and for vehicles.
TEST_F(CloudSaveTest, APassingCopyWritesItsKeysAndNeverTheMoney) {
    FirstRun();
    Level::SetMoney(4321);
    // Field 0 was half ploughed; field 1 was grown and partly cut; field 5
    // holds nothing yet. Vehicle 1 was owned once, at a place since taken.
    Level::SetFarmPaintedPixels(0, 20000);
    // One plant is at 4 while the stage is 3. A field written afresh would have it back at 3, so
    // this value shows whether field 1 was left alone.
    Level::SetPlantStatus(1, 3, 4, 4);
    Level::SetVehiclePos(1, 10, 0, 10);
    Level::SetVehicleFuel(1, 3);
    Level::SetVehiclePos(0, 1, 2, 3);
    std::ofstream(DataDir::PersistentFolder() / "map0_farm0") << "ground";
    std::ofstream(DataDir::PersistentFolder() / "map0_farm1") << "ground";

    std::string why;
    // Check returns the copy in the form Apply takes, so Apply works on what has passed and not on
    // the raw message.
    auto copy = CloudSave::Check(Good(), &why);
    ASSERT_TRUE(copy) << why;
    CloudSave::Apply(*copy);

    EXPECT_EQ(Level::GetMoney(), 4321);
    EXPECT_EQ(Level::GetTotalXP(), 120);
    EXPECT_EQ(Level::GetFarmLevel(), 1);
    // Field 0 ploughed now: its half-done count and its ground file went.
    EXPECT_EQ(Level::GetFarmStatus(0), 1);
    // The count belonged to status 0. Kept beside status 1, it would describe work on ground that
    // is already done.
    EXPECT_EQ(Level::GetFarmPaintedPixels(0), 0);
    EXPECT_FALSE(fs::exists(DataDir::PersistentFolder() / "map0_farm0"));
    // Field 1 came back as it was: its plants and ground stay.
    EXPECT_EQ(Level::GetFarmStatus(1), 4);
    EXPECT_EQ(Level::GetPlantStatus(1, 3, 4), 4);
    EXPECT_TRUE(fs::exists(DataDir::PersistentFolder() / "map0_farm1"));
    // Field 5 sown with oat: its growth starts from the beginning.
    EXPECT_EQ(Level::GetFarmStatus(5), 2);
    EXPECT_EQ(Level::GetSeedType(5), 3);
    EXPECT_EQ(Level::GetPlantsStage(5), 0);
    // Vehicle 1 comes as a new one; vehicle 0 keeps its place.
    EXPECT_EQ(Level::GetOwnedVehicle(1), 1);
    // FirstRun does not own vehicle 1, so its stored place and fuel are stale and must go. Vehicle
    // 0 was owned before the copy came and stays where it stood.
    EXPECT_FALSE(Level::HasVehiclePlace(1));
    EXPECT_FALSE(KeyStore::HasKey("vehiclefuel1"));
    EXPECT_TRUE(Level::HasVehiclePlace(0));
    EXPECT_EQ(Level::GetOwnedFarm(5), 1);
    EXPECT_EQ(Level::GetOwnedFarm(2), 0);
}

// Field 2 has status 0 and the copy says 4, so it is written as newly grown: stage 3, with the old
// plant marks no longer showing through.
TEST_F(CloudSaveTest, AGrownFieldArrivesWhole) {
    FirstRun();
    // Field 2 was grown and mostly cut before, then harvested back to 0.
    for (int c = 0; c < 30; ++c) Level::SetPlantStatus(2, 0, c, 4);
    // A mark under the older key must not outlive the load either; the last check reads this same
    // plant and wants 3, not 4.
    KeyStore::SetInt(Level::OldPlantStatusKey(2, 1, 1), 4);  // a game saved in the older form
    Level::SetFarmPaintedPixels(2, 500);
    CloudSaveMessage m = Good();
    m.farms_info = "2.4.1,";
    // The reason is optional; a caller that does not need it passes null.
    auto copy = CloudSave::Check(m, nullptr);
    ASSERT_TRUE(copy);
    CloudSave::Apply(*copy);
    EXPECT_EQ(Level::GetPlantsStage(2), 3);
    EXPECT_EQ(Level::GetFarmPaintedPixels(2), 0);
    for (int c = 0; c < 30; ++c) EXPECT_EQ(Level::GetPlantStatus(2, 0, c), 3) << c;
    EXPECT_EQ(Level::GetPlantStatus(2, 1, 1), 3);
}

TEST_F(CloudSaveTest, ACopyThatDoesNotPassWritesNothing) {
    FirstRun();
    // Committing first brings the pending count to zero, so a write by a refused load would show
    // up there.
    KeyStore::Commit();
    const std::size_t keys = KeyStore::Count();
    CloudSave save;
    // The hook is the game's own say after the built-in checks: a text that is not empty refuses
    // the copy and ends up in the log, and a null hook leaves the decision to Check.
    save.checkCopy = [](const CloudCopy&) { return std::string("refused for the test"); };
    LogCapture log;
    CloudSaveMessage m = Good();
    EXPECT_FALSE(save.LoadCopy(m.Serialize(), "Refused"));  // passes the checks, not the game's
    // Status 9 is above the highest status, 4, so the message reads well but fails Check. The
    // half-length bytes further down fail earlier, while being read.
    m.farms_info = "0.9.0,";
    save.checkCopy = nullptr;
    EXPECT_FALSE(save.LoadCopy(m.Serialize(), "OutOfRange"));
    std::vector<std::uint8_t> cut = Good().Serialize();
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(save.LoadCopy(cut, "CutShort"));
    // Checked once, after all three refusals, so none of them may have left a key behind.
    EXPECT_EQ(KeyStore::PendingCount(), 0u);
    EXPECT_EQ(KeyStore::Count(), keys);
    EXPECT_TRUE(log.Contains("snapshot Refused is refused (refused for the test)"));
    EXPECT_TRUE(log.Contains("snapshot CutShort does not read"));
    // The same object then loads a good copy, so a refusal leaves nothing that blocks the next
    // one, and the pending count is shown to notice writes.
    EXPECT_TRUE(save.LoadCopy(Good().Serialize(), "Good"));
    EXPECT_GT(KeyStore::PendingCount(), 0u);
}

} // namespace
