/*
 * Tests the table of saved keys from the name's side: which row a key's text leads to, and what
 * value comes back for it. The lookup must accept the names the game writes, including both forms
 * of plant cell, and refuse near misses. Reads are then followed from an empty store, through
 * stored values, to values of the wrong type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/KeyStore.h"
#include "save/SavedKeys.h"

namespace furrow {
namespace {

class SavedKeysTest : public ::testing::Test {
protected:
    void SetUp() override { KeyStore::ResetInMemory(); }
    void TearDown() override { KeyStore::ResetInMemory(); }
};

// For known number keys only: an unknown name gives nothing to dereference, and std::get throws on
// a text key.
double Number(std::string_view key) { return std::get<double>(*SavedKeys::Read(key)); }

// Each row's keys, written as the game writes them, find that row and no
// other (no prefix hides another key).
TEST_F(SavedKeysTest, EveryRowFindsItsOwnKeys) {
    for (const SavedKeyInfo& row : SavedKeys::All()) {
        std::vector<std::string> names;
        std::string k(row.key);
        if (row.form == KeyForm::Plain) names = {k};
        // The ids cover one and two digits, a negative and the largest int.
        if (row.form == KeyForm::PerId) names = {k + "0", k + "7", k + "28", k + "-1", k + "2147483647"};
        // A plant cell is accepted with its three ids run together or separated, negative ids
        // included.
        if (row.form == KeyForm::PlantCell)
            names = {k + "1112", k + "000", k + "194646", k + "-123", k + "1_1_12", k + "0_0_0", k + "19_46_46",
                     k + "-1_2_-3"};
        // Compares addresses, so Find has to return the very row that All lists, not an equal
        // copy.
        for (const std::string& n : names) EXPECT_EQ(SavedKeys::Find(n), &row) << n;
    }
}

TEST_F(SavedKeysTest, NamesTheGameNeverWritesAreNoKeyOfIt) {
    // Each name is one step from a real key: wrong case, a missing or needless id, or an id not
    // written as an int prints. "status01" has a leading zero, and "status2147483648" is one past
    // the largest int. "plantstatus12" has two digits for three ids, and "plantstatus1_1112" has
    // one separator where two belong.
    const char* names[] = {"",          "Money",           "moneys",          "money0",          "status",
                           "status01",  "status+1",        "status1x",        "status 1",        "status2147483648",
                           "status-0",  "ownedvehicle--1", "plantstatus",     "plantstatus1",    "plantstatus12",
                           "nosuchkey", "vehicle_pos_x",   "vehicle_pos_w13", "plantstatus1x12", "pigs0",
                           "plantstatus1_12", "plantstatus1_1_1_2", "plantstatus1__12", "plantstatus_1_1_2",
                           "plantstatus1_1_2_", "plantstatus1_01_2", "plantstatus1_1112"};
    for (const char* n : names) EXPECT_EQ(SavedKeys::Find(n), nullptr) << n;
}

TEST_F(SavedKeysTest, ReadsWhatTheGameReads) {
    EXPECT_EQ(Number("money"), 5000);
    EXPECT_EQ(Number("farmseedtype12"), -1);
    EXPECT_EQ(Number("gametime"), 7.0);
    EXPECT_EQ(Number("sensitivity"), 0.5);
    EXPECT_EQ(Number("vehicle_rot_y13"), 0);
    EXPECT_EQ(Number("plantstatus1112"), 3);
    EXPECT_EQ(std::get<std::string>(*SavedKeys::Read("lang")), "");
    // An unknown name gives no value at all, unlike a known key that isn't stored, which gives its
    // default.
    EXPECT_FALSE(SavedKeys::Read("nosuchkey"));
    EXPECT_EQ(KeyStore::Count(), 0u) << "a read never writes";

    KeyStore::SetInt("money", 12);
    KeyStore::SetInt("plantstatus1112", 0);  // a stored 0 reads ripe
    KeyStore::SetInt("plantstatus1113", 4);
    KeyStore::SetFloat("vehicle_rot_y13", 270.5f);
    KeyStore::SetString("lang", "Italian");
    EXPECT_EQ(Number("money"), 12);
    EXPECT_EQ(Number("plantstatus1112"), 3);
    EXPECT_EQ(Number("plantstatus1113"), 4);
    // The old-form key of this cell holds 4 at this point. Level::GetPlantStatus would fall back
    // to it, but a read by name does not.
    EXPECT_EQ(Number("plantstatus1_1_13"), 3) << "each form is a key of its own";
    KeyStore::SetInt("plantstatus1_1_13", 2);
    EXPECT_EQ(Number("plantstatus1_1_13"), 2);
    EXPECT_EQ(Number("vehicle_rot_y13"), 270.5);
    EXPECT_EQ(std::get<std::string>(*SavedKeys::Read("lang")), "Italian");

    // A key holding another type reads the default, as the game's getter does.
    KeyStore::SetFloat("money", 12.5f);
    KeyStore::SetString("gametime", "noon");
    KeyStore::SetInt("lang", 3);
    // The float replaced the earlier int 12. It is neither returned as 12.5 nor cut to 12.
    EXPECT_EQ(Number("money"), 5000);
    EXPECT_EQ(Number("gametime"), 7.0);
    EXPECT_EQ(std::get<std::string>(*SavedKeys::Read("lang")), "");
}

} // namespace
} // namespace furrow
