/*
 * Checks the saved game's accessors in Level against the key store beneath them. A table of rows
 * pairs a literal key with its type, default, getter and setter, and three tests walk that table:
 * fresh defaults, one key per setter, and agreement with SavedKeys. The remaining tests take the
 * cases a row can't express: vehicle poses spread over three keys, the two key forms of a plant
 * cell, and the arithmetic of money. All of them share the one static KeyStore, so each test
 * starts from an emptied store, and a loop that counts entries empties it again for each row.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/store/KeyStore.h"
#include "save/Level.h"
#include "save/SavedKeys.h"
#include "platform/core/Log.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;
using Type = KeyStore::Type;

// One saved value: its key, type and default, and its accessors as the game
// calls them (a missing one is replaced by a direct store access).
struct Row {
    // The full key as it stands in the store, id included, so it is spelled independently of how
    // Level builds it.
    std::string key;
    Type type;
    // Int and float defaults share one double. It holds both exactly, so the tests can compare
    // with EXPECT_EQ and need no tolerance.
    double def;
    // Empty when the row has no getter. Callers must test it first, since calling an empty
    // std::function throws.
    std::function<double()> get;
    std::function<void(double)> set;
};

// Either pointer may be null. The null has to become an empty std::function here: a lambda that
// captured a null pointer would still count as present and fail only when called.
Row Int(std::string key, int def, int (*get)(), void (*set)(int)) {
    // std::function is named in the first branch because a lambda and nullptr have no common type
    // for the conditional.
    return {key, Type::Int, double(def), get ? std::function<double()>([get] { return get(); }) : nullptr,
            set ? std::function<void(double)>([set](double v) { set(int(v)); }) : nullptr};
}
// Binds the id into both calls, so a row for one id looks like a plain key to the tests. The
// getter may be null, but the setter isn't checked and must be given.
Row IntId(std::string key, int id, int def, int (*get)(int), void (*set)(int, int)) {
    return {key, Type::Int, double(def), get ? std::function<double()>([get, id] { return get(id); }) : nullptr,
            [set, id](double v) { set(id, int(v)); }};
}
// Needs both accessors. The setter narrows the double to float, so a value survives the round trip
// only if a float can hold it exactly.
Row Float(std::string key, float def, float (*get)(), void (*set)(float)) {
    return {key, Type::Float, double(def), [get] { return get(); }, [set](double v) { set(float(v)); }};
}

// The saved game's keys as documented for a fresh installation.
std::vector<Row> Rows() {
    // The number in a key must match the id beside it: "ownedfarm39" goes with 39. The ids mix
    // zero, two digits and negatives, so the way an id is turned into text is tested too. A row
    // added here is picked up by all three table tests.
    return {
        Int("money", 5000, Level::GetMoney, Level::SetMoney),
        Int("xppoints", 0, Level::GetTotalXP, Level::SetTotalXP),
        Int("farmlevel", 0, Level::GetFarmLevel, Level::SetFarmLevel),
        IntId("ownedfarm0", 0, 0, Level::GetOwnedFarm, Level::SetOwnedFarm),
        IntId("ownedfarm39", 39, 0, Level::GetOwnedFarm, Level::SetOwnedFarm),
        IntId("status7", 7, 0, Level::GetFarmStatus, Level::SetFarmStatus),
        IntId("farmseedtype0", 0, -1, Level::GetSeedType, Level::SetSeedType),
        IntId("farmseedtype19", 19, -1, Level::GetSeedType, Level::SetSeedType),
        IntId("farmseedtype-2", -2, -1, Level::GetSeedType, Level::SetSeedType),
        IntId("stage3", 3, 0, Level::GetPlantsStage, Level::SetPlantsStage),
        IntId("pixels11", 11, 0, Level::GetFarmPaintedPixels, Level::SetFarmPaintedPixels),
        IntId("farmprogress4", 4, 0, nullptr, Level::SetProgressFarm),
        IntId("ownedvehicle13", 13, 0, Level::GetOwnedVehicle, Level::SetOwnedVehicle),
        IntId("ownedvehicle-1", -1, 0, Level::GetOwnedVehicle, Level::SetOwnedVehicle),
        IntId("vehiclefuel28", 28, 0, Level::GetVehicleFuel, Level::SetVehicleFuel),
        IntId("combineprogress5", 5, 0, Level::GetProgressCombine, Level::SetProgressCombine),
        IntId("trailerprogress25", 25, 0, Level::GetProgressTrailer, Level::SetProgressTrailer),
        IntId("trailercargo24", 24, 0, Level::GetTrailerCargo, Level::SetTrailerCargo),
        Int("drivingvehicle", 0, Level::GetLastDrivingVehicle, Level::SetLastDrivingVehicle),
        Int("drivingvehicleid", -1, Level::GetLastDrivingVehicleId, Level::SetLastDrivingVehicleId),
        IntId("vehiclepurchased0", 0, 0, nullptr, Level::SetPurchasedVehicle),
        Int("cows", 0, Level::GetCows, Level::SetCows),
        Int("chickens", 0, Level::GetChickens, Level::SetChickens),
        Int("sheeps", 0, Level::GetSheeps, Level::SetSheeps),
        Int("pigs", 0, Level::GetPigs, Level::SetPigs),
        Int("turkeys", 0, Level::GetTurkeys, Level::SetTurkeys),
        Int("milk", 0, Level::GetMilkMoney, Level::SetMilkMoney),
        Int("eggs", 0, Level::GetEggsMoney, Level::SetEggsMoney),
        Int("cheese", 0, Level::GetCheeseMoney, Level::SetCheeseMoney),
        Int("pigsmoney", 0, Level::GetPigsMoney, Level::SetPigsMoney),
        Int("turkeysmoney", 0, Level::GetTurkeysMoney, Level::SetTurkeysMoney),
        Int("milk_quantity", 0, Level::GetMilkQuantity, Level::SetMilkQuantity),
        Int("eggs_quantity", 0, Level::GetEggsQuantity, Level::SetEggsQuantity),
        Int("cheese_quantity", 0, Level::GetCheeseQuantity, Level::SetCheeseQuantity),
        Int("pigs_quantity", 0, Level::GetPigsQuantity, Level::SetPigsQuantity),
        Int("turkeys_quantity", 0, Level::GetTurkeysQuantity, Level::SetTurkeysQuantity),
        Int("map", 0, Level::GetMap, nullptr),
        Float("gametime", 7.0f, Level::GetGameTime, Level::SetGameTime),
        Int("savedonce", 0, Level::GetSavedOnce, Level::SetSavedOnce),
        Int("tutorial", 0, Level::GetTutorial, Level::SetTutorial),
        Int("drivingpopup", 0, Level::GetSetDrivingPopup, Level::SetSetDrivingPopup),
        Int("firsttime", 0, Level::GetFirstTime, Level::SetFirstTime),
        Int("playtimes", 0, Level::GetPlayTimes, Level::SetPlayTimes),
        Int("gamerated", 0, Level::GetGameRated, Level::SetGameRated),
        Int("devicerange", 0, Level::GetDeviceRange, Level::SetDeviceRange),
        Int("devicerangemanual", 0, Level::GetDeviceRangeManual, Level::SetDeviceRangeManual),
        Int("gameplayresolution", 0, Level::GetResolution, Level::SetResolution),
        Int("resolutionmanual", 0, Level::GetResolutionManual, Level::SetResolutionManual),
        Int("deviceresolutionx", 0, Level::GetDeviceResolutionX, Level::SetDeviceResolutionX),
        Int("deviceresolutiony", 0, Level::GetDeviceResolutionY, Level::SetDeviceResolutionY),
        Int("shadowshigh", 0, Level::GetShadowsHigh, Level::SetShadowsHigh),
        Int("antialiasing", 0, Level::GetAntialiasing, Level::SetAntialiasing),
        Int("rendermirrors", 1, Level::GetRenderMirrors, Level::SetRenderMirrors),
        Int("mirrorsmode", 0, Level::GetMirrorsMode, Level::SetMirrorsMode),
        Int("lightsnextgen", 0, Level::GetLightsRange, Level::SetLightsRange),
        Int("speed", 0, Level::GetSpeed, Level::SetSpeed),
        Int("metricsmanual", 0, Level::GetMetricsManual, Level::SetMetricsManual),
        Int("gear", 0, Level::GetGear, Level::SetGear),
        Int("drivingmode", 0, Level::GetDrivingMode, Level::SetDrivingMode),
        Int("sliderpedals", 0, Level::GetSliderPedals, Level::SetSliderPedals),
        Float("sensitivity", 0.5f, Level::GetSensitivity, Level::SetSensitivity),
        Int("espon", 1, Level::GetESP, Level::SetESP),
        Int("arcader", 0, Level::GetArcader, Level::SetArcader),
        Float("gamevolume", 1.0f, Level::GetVolume, Level::SetVolume),
        Int("gamecamera", 0, Level::GetGameCamera, Level::SetGameCamera),
        Float("interiorzoom", 0.0f, Level::GetInteriorZoom, Level::SetInteriorZoom),
        Int("fbshared", 0, Level::GetFbShared, Level::SetFbShared),
        Int("fblogin", 0, nullptr, Level::SetFbLogin),
    };
}

// Reads around Level, straight from the store, with the row's default as the fallback. This lets a
// setter be checked without trusting its getter.
double ReadDirect(const Row& r) {
    return r.type == Type::Int ? KeyStore::GetInt(r.key, int(r.def)) : KeyStore::GetFloat(r.key, float(r.def));
}

class LevelTest : public ::testing::Test {
protected:
    // The store is static and outlives the fixture, so values left by an earlier test would
    // otherwise be read here.
    void SetUp() override { KeyStore::ResetInMemory(); }
    void TearDown() override { KeyStore::ResetInMemory(); }
};

// A fresh installation reads the documented defaults, and reading them all
// leaves the store file without a single entry.
TEST_F(LevelTest, FreshInstallationReadsTheDefaultsAndCreatesNothing) {
    // mkdtemp overwrites the six X's in place, so the name must sit in a writable buffer that is
    // still alive when the path is copied from it.
    std::string tmpl = (fs::temp_directory_path() / "furrow-level-XXXXXX").string();
    const fs::path dir = mkdtemp(tmpl.data());
    const fs::path file = dir / "prefs.sqlite";
    ASSERT_TRUE(KeyStore::Open(file));

    // A row without a getter is read directly. The key is printed because a failure in the loop
    // would not otherwise tell which row it was.
    for (const Row& r : Rows()) EXPECT_EQ(r.get ? r.get() : ReadDirect(r), r.def) << r.key;
    for (int id : {0, 1, 12, 28}) {
        EXPECT_EQ(Level::GetVehiclePos(id), Vector3(0, 0, 0)) << id;
        EXPECT_EQ(Level::GetVehicleRot(id), Vector3(0, 0, 0)) << id;
    }
    // A plant cell's default is 3, not the 0 of most int keys, which is why it isn't a row of the
    // table.
    EXPECT_EQ(Level::GetPlantStatus(1, 11, 2), 3);
    EXPECT_EQ(Level::loadGame, 0);
    // Checked before Close, while a write queued by one of the reads above would still be waiting.
    EXPECT_EQ(KeyStore::PendingCount(), 0u);

    // Closing and opening again makes the count come from the file and not from what this session
    // held in memory.
    KeyStore::Close();
    ASSERT_TRUE(KeyStore::Open(file));
    EXPECT_EQ(KeyStore::Count(), 0u);
    // Closed before its folder is removed, so the store doesn't hold a deleted file open.
    KeyStore::Close();
    fs::remove_all(dir);
}

// Each setter writes exactly its key, with its type; each getter reads it.
TEST_F(LevelTest, AccessorsUseTheirKeysAndTypes) {
    // Grows by 1.25 per row, giving 42.25, 43.5, 44.75 and so on. The step is above 1, so the
    // whole parts differ as well and no two rows expect the same int. Quarters are exact in a
    // float, so float keys compare equal.
    double value = 41;
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.key);
        // Emptied for each row, otherwise the count of 1 below would prove nothing about this
        // setter.
        KeyStore::ResetInMemory();
        value += 1.25;
        // An int key keeps the whole part, by the same cast the row's setter uses: 42.25 is stored
        // as 42.
        const double stored = r.type == Type::Int ? double(int(value)) : value;
        if (r.set)
            r.set(value);
        else
            KeyStore::SetInt(r.key, int(value));  // the one key the game only reads
        // The count rules out a second key written on the side. Type and direct read then show
        // that the one entry is the expected key, before the getter is tried.
        EXPECT_EQ(KeyStore::Count(), 1u);
        EXPECT_EQ(KeyStore::TypeOf(r.key), r.type);
        EXPECT_EQ(ReadDirect(r), stored);
        if (r.get) {
            EXPECT_EQ(r.get(), stored);
        }
    }
}

// The table of saved keys reads every key as its accessor does: the default
// on a fresh store, the stored value once it is set.
TEST_F(LevelTest, SavedKeysReadEveryKeyAsItsAccessor) {
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.key);
        KeyStore::ResetInMemory();
        // Asserted non-null because the next line dereferences it. An assertion that fails here
        // ends the whole test, not just this row.
        const SavedKeyInfo* row = SavedKeys::Find(r.key);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->type, r.type);
        // Read gives int and float keys alike as a double. On a text key std::get would throw.
        EXPECT_EQ(std::get<double>(*SavedKeys::Read(r.key)), r.get ? r.get() : r.def);
        if (r.set) r.set(42);
        // A row without a setter still holds its default, so the getter supplies the expected
        // value. A row without a getter is expected to read 42, which relies on it having a
        // setter.
        EXPECT_EQ(std::get<double>(*SavedKeys::Read(r.key)), r.get ? r.get() : 42);
    }
}

TEST_F(LevelTest, VehiclePoseIsThreeFloatKeysInOrderXYZ) {
    // The position is set by three floats and the rotation by a Vector3, so both ways of passing a
    // pose are covered.
    Level::SetVehiclePos(13, 1.5f, -2.25f, 300.0f);
    Level::SetVehicleRot(-4, Vector3(0.0f, 270.5f, -10.0f));
    const std::vector<std::pair<std::string, float>> expected = {
        {"vehicle_pos_x13", 1.5f}, {"vehicle_pos_y13", -2.25f}, {"vehicle_pos_z13", 300.0f},
        {"vehicle_rot_x-4", 0.0f}, {"vehicle_rot_y-4", 270.5f}, {"vehicle_rot_z-4", -10.0f}};
    EXPECT_EQ(KeyStore::Count(), expected.size());
    for (auto& [key, v] : expected) {
        EXPECT_EQ(KeyStore::TypeOf(key), Type::Float) << key;
        // The fallback of 99 is none of the expected values. With 0 as the fallback, a missing
        // "vehicle_rot_x-4" would pass as its expected 0.
        EXPECT_EQ(KeyStore::GetFloat(key, 99.0f), v) << key;
    }
    EXPECT_EQ(Level::GetVehiclePos(13), Vector3(1.5f, -2.25f, 300.0f));
    EXPECT_EQ(Level::GetVehicleRot(-4), Vector3(0.0f, 270.5f, -10.0f));
    // Vehicle -4 has been given a rotation but no position, so this shows that the two don't share
    // keys.
    EXPECT_EQ(Level::GetVehiclePos(-4), Vector3(0, 0, 0));
}

TEST_F(LevelTest, PlantStatusKeysPutASeparatorBetweenTheIds) {
    struct Case { int farm, row, column; std::string_view key, old; };
    // The first two cells, (1, 12) and (11, 2) of farm 1, differ in the new form but collapse to
    // "plantstatus1112" in the old. The last case uses the lowest int three times for the longest
    // possible key, 11 + 3 * 11 + 2 = 46 characters. It is written as -2147483647 - 1 because
    // 2147483648 doesn't fit an int.
    const Case cases[] = {
        {1, 1, 12, "plantstatus1_1_12", "plantstatus1112"}, {1, 11, 2, "plantstatus1_11_2", "plantstatus1112"},
        {0, 0, 0, "plantstatus0_0_0", "plantstatus000"}, {19, 46, 46, "plantstatus19_46_46", "plantstatus194646"},
        {-1, 2, 3, "plantstatus-1_2_3", "plantstatus-123"},
        {-2147483647 - 1, -2147483647 - 1, -2147483647 - 1,
         "plantstatus-2147483648_-2147483648_-2147483648", "plantstatus-2147483648-2147483648-2147483648"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(std::string_view(Level::PlantStatusKey(c.farm, c.row, c.column)), c.key)
            << c.farm << "," << c.row << "," << c.column;
        EXPECT_EQ(std::string_view(Level::OldPlantStatusKey(c.farm, c.row, c.column)), c.old)
            << c.farm << "," << c.row << "," << c.column;
    }
}

// Stored 0 and absent both read as ripe (3); other stages read as stored,
// in either form.
TEST_F(LevelTest, PlantStatusReadsZeroAndAbsentAsThree) {
    const std::pair<int, int> cases[] = {{0, 3}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {-1, -1}};
    // Both keys name cell (5, 7) of farm 2, first in the new form and then in the old.
    for (const char* key : {"plantstatus2_5_7", "plantstatus257"}) {
        for (auto [stored, read] : cases) {
            KeyStore::SetInt(key, stored);
            EXPECT_EQ(Level::GetPlantStatus(2, 5, 7), read) << key << " " << stored;
        }
        // Needed between the passes: a new-form value left behind would be read ahead of the
        // old-form one.
        KeyStore::DeleteKey(key);
        EXPECT_EQ(Level::GetPlantStatus(2, 5, 7), 3);
    }
}

// A save writes every cell of a grid under its own key: each reads back its
// own stage, on fields whose ids run together into the same digits too.
TEST_F(LevelTest, EverySavedPlantCellReadsItsOwnStage) {
    // Yields 1 to 4, never 0, since a stored 0 would read back as 3. Cells that shared an old key
    // can differ: (2, 13) of farm 1 gets 26 % 4 + 1 = 3, while (21, 3) gets 73 % 4 + 1 = 2.
    auto stageOf = [](int farm, int row, int column) { return 1 + (farm * 7 + row * 3 + column) % 4; };
    // Both grids are written in full before anything is read, so a cell overwritten by a later one
    // shows up.
    for (int farm : {1, 11})
        for (int row = 0; row < 47; ++row)
            for (int column = 0; column < 47; ++column) Level::SetPlantStatus(farm, row, column, stageOf(farm, row, column));
    // Mismatches are summed, since an expectation per cell could print up to 2 * 47 * 47 = 4418
    // failures.
    int wrong = 0;
    for (int farm : {1, 11})
        for (int row = 0; row < 47; ++row)
            for (int column = 0; column < 47; ++column)
                wrong += Level::GetPlantStatus(farm, row, column) != stageOf(farm, row, column) ? 1 : 0;
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(KeyStore::HasKey("plantstatus1112")) << "the old form is not written";
    EXPECT_EQ(Level::GetPlantStatus(0, 1, 12), 3);   // another field: never saved
}

// A game saved before: its cells ran their ids together, so cells that share
// a key all read the stage of the last one written, as they always did;
// a cell written since in the new form reads its own.
TEST_F(LevelTest, AnOldSaveReadsAsItWasWritten) {
    constexpr int kSize = 38;
    // Rows below 5 give 1, and later rows give 2 or 4 by column. A cell in a low row that doesn't
    // read 1 was therefore overwritten by a later row.
    auto stageOf = [](int row, int column) { return row < 5 ? 1 : (column % 2 ? 2 : 4); };
    // Ascending rows decide which cell wins a shared key: (11, 2) comes after (1, 12), so its 4
    // stays.
    for (int row = 0; row < kSize; ++row)
        for (int column = 0; column < kSize; ++column)
            KeyStore::SetInt(Level::OldPlantStatusKey(1, row, column), stageOf(row, column));
    EXPECT_EQ(Level::GetPlantStatus(1, 11, 2), 4);
    EXPECT_EQ(Level::GetPlantStatus(1, 1, 12), 4);   // saved as 1, overwritten by (11, 2)
    EXPECT_EQ(Level::GetPlantStatus(1, 2, 13), 2);   // "plantstatus1213", as (21, 3)
    EXPECT_EQ(Level::GetPlantStatus(1, 1, 5), 1);    // "plantstatus115": no other cell shares it
    // Goes to "plantstatus1_1_12", leaving the shared old key alone.
    Level::SetPlantStatus(1, 1, 12, 1);
    EXPECT_EQ(Level::GetPlantStatus(1, 1, 12), 1);
    EXPECT_EQ(Level::GetPlantStatus(1, 11, 2), 4) << "its neighbour in the old key keeps the old value";
}

// Money is summed in 64 bits and held to what a saved int keeps: a sale near
// the top stops at the top (with a log line) instead of wrapping into a debt.
TEST_F(LevelTest, MoneyChangesSaturateAtTheRangeOfASavedInt) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kBig = std::numeric_limits<std::int64_t>::max();
    struct Case { int money; std::int64_t delta; int after; bool clamped; };
    // Landing exactly on the top, kMax - 50 + 50, is no clamp and logs nothing, while kMax - 10 +
    // 50 would be 40 over. The largest deltas sit near the ends of 64 bits, so the limit must hold
    // for those as well.
    const Case cases[] = {
        {5000, 50, 5050, false},          {5000, -1000, 4000, false},
        {kMax - 50, 50, kMax, false},     {kMax - 10, 50, kMax, true},
        {kMax, 5000, kMax, true},         {kMin + 10, -1000, kMin, true},
        {-2147478749, 5000, -2147473749, false},
        {0, kBig, kMax, true},            {0, -kBig - 1, kMin, true},
        {kMax, -kBig - 1, kMin, true},    {kMin, kBig, kMax, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.money << " + " << c.delta);
        Level::SetMoney(c.money);
        // Started after SetMoney and anew for each case, so it can hold only what AddMoney and the
        // read after it log.
        LogCapture log;
        EXPECT_EQ(Level::AddMoney(c.delta), c.after);
        EXPECT_EQ(Level::GetMoney(), c.after);
        EXPECT_EQ(log.Contains("money: "), c.clamped);
    }
}

// A price is paid only when the balance covers it; a negative price is no
// way to be paid.
TEST_F(LevelTest, SpendingPaysOnlyWhatTheBalanceCovers) {
    struct Case { int money; std::int64_t price; bool paid; int after; };
    // A debt of 10 doesn't cover even a price of 0. The price of 2^40 has all its low 32 bits
    // zero, so cut to an int it would look free and be paid.
    const Case cases[] = {
        {5000, 5000, true, 0},   {5000, 5001, false, 5000}, {5000, 0, true, 5000},
        {5000, -100, false, 5000}, {-10, 0, false, -10},
        {std::numeric_limits<int>::max(), std::int64_t(1) << 40, false, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.money << " - " << c.price);
        Level::SetMoney(c.money);
        EXPECT_EQ(Level::SpendMoney(c.price), c.paid);
        // Checked for refusals too: a refused price must leave the balance as it was.
        EXPECT_EQ(Level::GetMoney(), c.after);
    }
}

} // namespace
} // namespace furrow
