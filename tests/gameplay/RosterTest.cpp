/*
 * Drives the game through opening, saving, buying, switching, refuelling, engine and turn signal
 * actions in a small test world, then checks the lists, positions and stored keys that result.
 * Each test opens the world and runs it until play begins before it acts on the game. What
 * survives from one opening to the next goes through the Level keys, so the tests that open twice
 * check what was stored and how it is read back. List order matters: a first opening uses the
 * order of the starting set and a later one ascending ids, so the same index can mean another
 * machine after reopening.
 */
#include "SpineFixture.h"
#include "fieldwork/Map.h"
#include "fieldwork/Trailer.h"
#include "gameplay/BuyPosition.h"
#include "platform/core/Log.h"
#include "save/Level.h"
#include "vehicles/Vehicle.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace furrow;
using furrow::test::SpineWorld;

namespace {

// Keeps the list order and turns an empty slot into -1, so a lost vehicle shows up in the
// comparison instead of crashing the test.
std::vector<int> VehicleIds(const MainGameplay& m) {
    std::vector<int> ids;
    for (auto& v : m.vehicles) ids.push_back(v ? v->veh_id : -1);
    return ids;
}
// The same for the implements, which carry their roster id in trailer_id.
std::vector<int> MachineIds(const MainGameplay& m) {
    std::vector<int> ids;
    for (auto& t : m.machineries) ids.push_back(t ? t->trailer_id : -1);
    return ids;
}
// Allows 0.001 on each axis separately. A coordinate that is not a number fails too, since no
// comparison with it holds.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

} // namespace

TEST(Roster, FirstOpeningWritesDefaultsAndPlacesTheStartingSetWithoutSaving) {
    SpineWorld w;
    MainGameplay& m = w.Open();
    ASSERT_TRUE(w.RunUntilGo());

    EXPECT_EQ(Level::GetOwnedFarm(0), 1);
    EXPECT_EQ(Level::GetOwnedFarm(1), 1);
    EXPECT_EQ(Level::GetFarmStatus(1), 4);
    EXPECT_EQ(Level::GetSeedType(1), 0);
    EXPECT_EQ(Level::GetPlantsStage(1), 3);
    // Seven ids in one ownership table: 0 and 5 end up in the vehicle list, the other five in the
    // machinery list.
    for (int id : {0, 5, 13, 7, 18, 10, 20}) EXPECT_EQ(Level::GetOwnedVehicle(id), 1) << "id " << id;
    EXPECT_EQ(Level::GetOwnedVehicle(1), 0);

    EXPECT_EQ(VehicleIds(m), (std::vector<int>{0, 5}));
    EXPECT_EQ(MachineIds(m), (std::vector<int>{13, 18, 20, 7, 10}));
    ExpectNear(m.vehicles[0]->transform()->position(), SpineWorld::StartPoint(15));
    ExpectNear(m.vehicles[1]->transform()->position(), SpineWorld::StartPoint(0));
    // Runs parallel to the machine ids above: id 13 stands at start point 7, id 18 at 2, id 20 at
    // 24, id 7 at 4 and id 10 at 10.
    const int machineSpawns[] = {7, 2, 24, 4, 10};
    for (size_t i = 0; i < 5; ++i)
        ExpectNear(m.machineries[i]->transform()->position(), SpineWorld::StartPoint(machineSpawns[i]));
    EXPECT_EQ(m.vehicles[0]->main.get(), &m);
    EXPECT_TRUE(MainGameplay::global_go);

    // Nothing is saved before the first save.
    EXPECT_EQ(Level::GetSavedOnce(), 0);
    // Asks whether the key exists, because reading a value could not tell a missing key from a
    // stored default.
    EXPECT_FALSE(KeyStore::HasKey("vehicle_pos_x0"));
    EXPECT_FALSE(KeyStore::HasKey("drivingvehicle"));
}

TEST(Roster, EngineStartsHalfASecondAfterTheOpening) {
    SpineWorld w;
    MainGameplay& m = w.Open();
    ASSERT_TRUE(w.RunUntilGo());
    Vehicle* v = m.CurrentVehicle();
    ASSERT_NE(v, nullptr);
    // Switched off by hand, so that finding it on later proves the delayed start did it.
    v->engine_on = false;
    // The two runs bracket the half second: 0.4 s is still too early, and 0.6 s in total is past
    // it.
    w.Run(0.4f);
    EXPECT_FALSE(m.doneOnce);
    EXPECT_FALSE(v->engine_on);
    w.Run(0.2f);
    EXPECT_TRUE(m.doneOnce);
    EXPECT_TRUE(v->engine_on);
    EXPECT_TRUE(m.ignited_engine);
}

TEST(Roster, FirstRunDefaultsComeBackUntilTheFirstSave) {
    SpineWorld w;
    w.Open();
    ASSERT_TRUE(w.RunUntilGo());
    Level::SetFarmStatus(1, 0);  // changed in an unsaved visit
    w.Open();
    // Read straight after Open, before the world has run: the defaults are already written by
    // then, and the unsaved 0 is 4 again.
    EXPECT_EQ(Level::GetFarmStatus(1), 4);
    ASSERT_TRUE(w.RunUntilGo());
    w.main().SaveGame();
    Level::SetFarmStatus(1, 2);
    w.Open();
    EXPECT_EQ(Level::GetFarmStatus(1), 2) << "after a save the defaults are not written again";
}

TEST(Roster, PausingSavesAndTheNextOpeningRebuildsInAscendingIdOrder) {
    SpineWorld w;
    MainGameplay& m = w.Open();
    ASSERT_TRUE(w.RunUntilGo());
    // Buy a second tractor: it comes last in the list and becomes the driven one.
    Level::SetOwnedVehicle(1, 1);
    m.SpawnVehicle(1);
    ASSERT_EQ(VehicleIds(m), (std::vector<int>{0, 5, 1}));
    EXPECT_EQ(m.currVehicle, 2);
    m.currVehicle = 1;  // drive the combine
    m.vehicles[1]->transform()->SetPositionAndRotation({12, 0.5f, -7}, Quaternion::Euler(0, 90, 0));
    // The fractions are chosen to tell truncation from rounding: 333.7, 41.9 and 17.6 come back as
    // 333, 41 and 17, where rounding would give 334, 42 and 18.
    m.vehicles[1]->current_fuel_left = 333.7f;
    m.vehicles[1]->combine_harvest_progress = 41.9f;
    m.machineries[0]->percent_loaded = 17.6f;  // remorca0, id 13
    m.machineries[0]->transform()->SetPosition({-3, 0, 9});

    m.Pause(true);
    EXPECT_TRUE(MainGameplay::paused);
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(Level::GetSavedOnce(), 1);
    // The pause flag and the time scale are static, not part of one opening, so the game is
    // resumed before the world is opened again.
    m.Pause(false);

    MainGameplay& again = w.Open();
    ASSERT_TRUE(w.RunUntilGo());
    EXPECT_EQ(VehicleIds(again), (std::vector<int>{0, 1, 5})) << "ascending roster ids";
    EXPECT_EQ(MachineIds(again), (std::vector<int>{7, 10, 13, 18, 20}));
    // "drivingvehicle" keeps the index 1 (tractor1 in the rebuilt list); the
    // id saved beside it puts the player back in the combine they drove.
    EXPECT_EQ(Level::GetLastDrivingVehicle(), 1);
    EXPECT_EQ(Level::GetLastDrivingVehicleId(), 5);
    EXPECT_EQ(again.currVehicle, 2);
    EXPECT_EQ(again.CurrentVehicle()->veh_id, 5);
    Vehicle* combine = again.vehicles[2].get();
    ExpectNear(combine->transform()->position(), {12, 0.5f, -7});
    EXPECT_NEAR(combine->transform()->eulerAngles().y, 90, 0.01f);
    EXPECT_EQ(combine->current_fuel_left, 333.0f) << "fuel is saved truncated";
    EXPECT_EQ(combine->combine_harvest_progress, 41.0f);
    // Id 13 was first in the list when it was changed; sorted by id it is now third, after 7 and
    // 10.
    Trailer* trailer = again.machineries[2].get();
    EXPECT_EQ(trailer->percent_loaded, 17.0f);
    ExpectNear(trailer->transform()->position(), {-3, 0, 9});
}

TEST(Roster, BadSavedKeysOpenWithoutLosingTheOtherItems) {
    SpineWorld w;
    w.Open();
    ASSERT_TRUE(w.RunUntilGo());
    // Once a save exists, the next opening works from the stored keys instead of writing the
    // first-run defaults, so the bad values below are really read.
    w.main().SaveGame();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Level::SetOwnedVehicle(33, 1);             // no such roster id
    Level::SetOwnedVehicle(2, 1);              // tractor2: no resource in this world
    Level::SetLastDrivingVehicle(7);           // past the end of the list
    Level::SetVehiclePos(5, nan, 0, 1);        // the combine's place is not a number
    Level::SetVehicleFuel(0, -50);             // below empty
    Level::SetProgressTrailer(13, 100000);     // more than a trailer holds

    // Must exist before Open, since the messages checked below are logged while the roster is
    // being built.
    LogCapture log;
    MainGameplay& m = w.Open();
    ASSERT_TRUE(w.RunUntilGo());
    EXPECT_EQ(VehicleIds(m), (std::vector<int>{0, 5}));
    EXPECT_EQ(MachineIds(m), (std::vector<int>{7, 10, 13, 18, 20}));
    // The stored index 7 lies outside the list of two, and the opening ends with the first vehicle
    // driven.
    EXPECT_EQ(m.currVehicle, 0);
    Vector3 combineAt = m.vehicles[1]->transform()->position();
    EXPECT_TRUE(std::isfinite(combineAt.x));
    ExpectNear(combineAt, {0, 0, -50});  // rescue point 0, the combine's
    // Values out of range are pulled to the nearest limit: fuel of -50 becomes 0, and a load of
    // 100000 becomes that trailer's own capacity.
    EXPECT_EQ(m.vehicles[0]->current_fuel_left, 0.0f);
    EXPECT_EQ(m.machineries[2]->percent_loaded, m.machineries[2]->trailer_load_capacity);
    EXPECT_TRUE(log.Contains("owned id 33"));
    EXPECT_TRUE(log.Contains("tractor2"));
    // A save after this does not write the bad place back.
    m.SaveGame();
    EXPECT_TRUE(std::isfinite(Level::GetVehiclePos(5).x));
}

TEST(Roster, MissingStartingResourcesAreSkipped) {
    SpineWorld w;
    // The resources are removed before Open, which is when the starting set is built. Ids 5 and 7
    // drop out and the others keep their order, with no empty slot left behind.
    w.Remove("Vehicles/combina0.json");
    w.Remove("Vehicles/plug0.json");
    MainGameplay& m = w.Open();
    ASSERT_TRUE(w.RunUntilGo());
    EXPECT_EQ(VehicleIds(m), (std::vector<int>{0}));
    EXPECT_EQ(MachineIds(m), (std::vector<int>{13, 18, 20, 10}));
}

TEST(Roster, PurchasesTakeTheFirstFreeSpotAndDriveTheNewVehicle) {
    SpineWorld w;
    MainGameplay& m = w.Open();
    ASSERT_TRUE(w.RunUntilGo());
    // Marks spot 0 as taken by hand, which pushes the tractor to spot 1 and the implement after it
    // to spot 2.
    m.map->spawnpoints_new_purchased[0]->GetComponent<BuyPosition>()->isBusy = true;
    m.SpawnVehicle(1);
    ASSERT_EQ(m.vehicles.size(), 3u);
    EXPECT_EQ(m.currVehicle, 2);
    ExpectNear(m.vehicles[2]->transform()->position(), Vector3{-20, 1, 15});  // spot 1, raised 1 m
    // An implement stands exactly on a spot: not spot 1, where the tractor
    // just bought stands (its trigger has not seen it yet), but spot 2.
    m.SpawnVehicle(7);
    // The starting set already holds an id 7, so the list growing from five to six shows that
    // buying a second machine of the same id adds another one.
    ASSERT_EQ(m.machineries.size(), 6u);
    ExpectNear(m.machineries[5]->transform()->position(), Vector3{-20, 0, 30});
    EXPECT_FALSE(MainGameplay::paused) << "a purchase resumes the game";
}

TEST(Roster, SwitchingWrapsAndAdvancesTheTutorialOnlyFromStepSix) {
    SpineWorld w;
    MainGameplay& m = w.Open();
    ASSERT_TRUE(w.RunUntilGo());
    // The first switch moves from vehicle 0 to 1 and the tutorial from 6 to 7. The second wraps
    // back to 0 and leaves the tutorial at 7.
    Level::SetTutorial(6);
    m.SwitchActiveVehicle();
    EXPECT_EQ(m.currVehicle, 1);
    EXPECT_EQ(Level::GetTutorial(), 7);
    m.SwitchActiveVehicle();
    EXPECT_EQ(m.currVehicle, 0);
    EXPECT_EQ(Level::GetTutorial(), 7);

    // With one vehicle the same one stays driven.
    m.vehicles.resize(1);
    m.SwitchActiveVehicle();
    EXPECT_EQ(m.currVehicle, 0);
}

TEST(Roster, RefillNeedsMoreThanAThousand) {
    struct Case { int money; int after; bool refilling; };
    // The limit is strict and the price flat: 1000 is refused, 1001 pays and leaves 1, and 5000
    // leaves 4000.
    const Case cases[] = {{1000, 1000, false}, {1001, 1, true}, {999, 999, false}, {5000, 4000, true}};
    for (const Case& c : cases) {
        // A new world for each case, so money, fuel and the refilling flag do not carry over.
        SpineWorld w;
        MainGameplay& m = w.Open();
        ASSERT_TRUE(w.RunUntilGo());
        m.CurrentVehicle()->current_fuel_left = 10;
        Level::SetMoney(c.money);
        m.Refill();
        EXPECT_EQ(Level::GetMoney(), c.after) << c.money;
        EXPECT_EQ(m.refilling, c.refilling) << c.money;
        EXPECT_EQ(m.CurrentVehicle()->current_fuel_left, c.refilling ? m.CurrentVehicle()->fuel_tank_capacity : 10)
            << c.money;
    }
}

TEST(Roster, EmptyTankPlaysOnlyTheFailure) {
    SpineWorld w;
    MainGameplay& m = w.Open();
    ASSERT_TRUE(w.RunUntilGo());
    Vehicle* v = m.CurrentVehicle();
    m.StartStopEngine(false);
    EXPECT_FALSE(v->engine_on);
    EXPECT_EQ(m.headlights_phase, 0);
    v->current_fuel_left = 0;
    // Cleared by hand, so a true value at the end could only come from the failed start.
    m.ignited_engine = false;
    m.StartStopEngine(true);
    EXPECT_FALSE(v->engine_on);
    EXPECT_FALSE(m.ignited_engine);
}

TEST(Roster, TurnSignalsFollowThePressedSide) {
    struct Case { bool left, right; int press; bool wantLeft, wantRight; };
    const Case cases[] = {
        {false, false, -1, true, false},  // none on: the pressed side
        {true, false, -1, false, false},  // same side: off
        {true, false, 1, false, true},    // other side: switch over
        {false, true, 1, false, false},
    };
    SpineWorld w;
    MainGameplay& m = w.Open();
    ASSERT_TRUE(w.RunUntilGo());
    Vehicle* v = m.CurrentVehicle();
    for (const Case& c : cases) {
        // Sets the starting state directly on the vehicle, where -1 is left, 1 is right and 0 is
        // none; the next call is the press under test. As each case sets its own start, they can
        // share one world.
        v->TurnSignals(c.left ? -1 : (c.right ? 1 : 0));
        m.TurnSignals(c.press);
        EXPECT_EQ(v->leftBlinkers, c.wantLeft) << c.left << c.right << c.press;
        EXPECT_EQ(v->rightBlinkers, c.wantRight) << c.left << c.right << c.press;
    }
}

