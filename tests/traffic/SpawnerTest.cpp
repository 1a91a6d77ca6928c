// The car spawner: limits by quality tier, the pool's copies for them, the
// model draw, the first fill and the periodic pass with their distance
// windows, the direction coin and the clearance test, and a count that only
// rises for a car the pool really gave.
#include "TrafficFixture.h"
#include "platform/core/Random.h"
#include "save/Level.h"
#include <cmath>
#include <set>

using namespace furrow;
using namespace furrow::test;

namespace {
const std::vector<std::string> kCars = {"traffic0", "traffic1", "traffic2", "traffic3", "traffic4",
                                        "traffic5", "traffic6", "traffic7", "traffic8", "traffic12"};
}

// Go sets the limit by "devicerange" and makes as many copies of every
// model that can be drawn as cars may live at once.
TEST_F(TrafficTest, LimitByTierAndCopiesForIt) {
    struct Case { int tier; int cars; };
    for (Case c : {Case{-1, 5}, Case{0, 10}, Case{1, 10}, Case{2, 10}, Case{3, 15}, Case{7, 2}}) {
        KeyStore::SetInt("devicerange", c.tier);
        Pool(kCars);
        AI_Traffic* s = Spawner();
        s->Go(Main(), camera, 150, 300, true);
        EXPECT_EQ(s->maxCars, c.cars) << "tier " << c.tier;
        EXPECT_EQ(s->minimumDistance, 150);
        EXPECT_EQ(s->maximumDistance, 300);
        for (int n = 0; n <= 8; ++n) EXPECT_GE(pool->Size("traffic" + std::to_string(n)), c.cars) << n;
        EXPECT_EQ(pool->Size("traffic12"), 1) << "model 12 is never drawn on map 0";
        Destroy(pool->gameObject());
        Destroy(s->gameObject());
        Tick();
    }
}

// On maps 9 to 12 models 0 and 2 give way to 12; elsewhere 12 never comes.
TEST_F(TrafficTest, ModelsOfTheMap) {
    struct Case { int map; bool twelve; };
    for (Case c : {Case{0, false}, Case{8, false}, Case{9, true}, Case{12, true}, Case{13, false}}) {
        KeyStore::SetInt("map", c.map);
        std::vector<int> m = AI_Traffic::MapModels();
        std::set<int> got(m.begin(), m.end());
        EXPECT_EQ(got.count(12), c.twelve ? 1u : 0u) << "map " << c.map;
        EXPECT_EQ(got.count(0), c.twelve ? 0u : 1u) << "map " << c.map;
        EXPECT_EQ(got.count(2), c.twelve ? 0u : 1u) << "map " << c.map;
        EXPECT_EQ(got.size(), c.twelve ? 8u : 9u) << "draws 0 to 8, with 12 standing for 0 and 2";
    }
}

// A spawn counts a car only once the pool gave one: an empty pool leaves
// the count as it is (it would otherwise creep up to the limit and stop
// all spawning) and the pool counts the miss.
TEST_F(TrafficTest, CountsOnlyCarsThePoolGave) {
    Pool({"traffic1"});
    auto lane = Chain("w", {{0, 0, 0}, {0, 0, 20}, {0, 0, 40}, {0, 0, 60}});
    EXPECT_NE(Car(lane[0]), nullptr);
    EXPECT_EQ(Car(lane[2]), nullptr) << "the only copy is out";
    EXPECT_EQ(spawner->totalCars, 1);
    EXPECT_EQ(pool->Misses(), 1);
    EXPECT_EQ(pool->Out(), 1);
}

// The coin accepts a lane running toward the centre on heads and one running
// away on tails, never a waypoint as far from the centre as its successor.
TEST_F(TrafficTest, DirectionCoin) {
    AI_Traffic* s = Spawner();
    Waypoint* toward = Node("toward", {0, 0, 100});
    Link(toward, Node("n1", {0, 0, 80}));
    Waypoint* even = Node("even", {-10, 0, 100});
    Link(even, Node("n2", {10, 0, 100}));
    CameraAt({0, 0, 0});
    Random::Seed(3);
    int accepted = 0, evenAccepted = 0;
    const int draws = 400;
    for (int i = 0; i < draws; ++i) accepted += s->DirectionCoin(*toward) ? 1 : 0;
    for (int i = 0; i < draws; ++i) evenAccepted += s->DirectionCoin(*even) ? 1 : 0;
    EXPECT_GT(accepted, draws / 3);
    EXPECT_LT(accepted, 2 * draws / 3) << "heads only";
    EXPECT_EQ(evenAccepted, 0);
    Waypoint* end = Node("end", {0, 0, 50});
    EXPECT_FALSE(s->DirectionCoin(*end)) << "no successor";
}

// Clearance: a traffic body (or the player's vehicle, or a train) within
// 15 m of the spot, 30 m at a highway start, makes it occupied; so does a
// shut level crossing's stop trigger; other things do not.
TEST_F(TrafficTest, ClearanceAroundASpot) {
    AI_Traffic* s = Spawner();
    Waypoint* w = Node("w", {0, 0, 0});
    struct Case { const char* tag; float gap; bool highway; bool occupied; };
    const Case cases[] = {
        {"Traffic", 14.0f, false, true},  {"Traffic", 16.0f, false, false}, {"Traffic", 29.0f, true, true},
        {"Traffic", 31.0f, true, false},  {"Car", 10.0f, false, true},      {"Untagged", 3.0f, false, false},
        {"TrafficHuman", 3.0f, false, false}, {"train", 10.0f, false, true},
    };
    for (const Case& c : cases) {
        // The body's near face stands `gap` from the spot.
        GameObject* b = Body({c.gap + 0.9f, 0.7f, 0}, c.tag);
        EXPECT_EQ(s->CheckSomethingNear(*w, c.highway), c.occupied) << c.tag << " at " << c.gap;
        b->SetActive(false);
    }
    // A level crossing's stop trigger near the spot: occupied while the
    // crossing is shut (the trigger tagged), clear while it is open.
    const Case triggers[] = {{"caleferata_stop", 10.0f, false, true}, {"Untagged", 10.0f, false, false},
                             {"caleferata_stop", 20.0f, false, false}, {"caleferata_stop", 20.0f, true, true}};
    for (const Case& c : triggers) {
        GameObject* t = Trigger("Stop", c.tag, {c.gap + 1.5f, 1.5f, 0});
        EXPECT_EQ(s->CheckSomethingNear(*w, c.highway), c.occupied) << c.tag << " at " << c.gap;
        t->SetActive(false);
    }
}

// The first fill, from the frame after Go, uses waypoints 15 to 50 m from
// the camera only; it skips a waypoint without successors and one that is
// not clear.
TEST_F(TrafficTest, FirstFillWithinFifteenToFifty) {
    KeyStore::SetInt("devicerange", 3);
    Pool(kCars);
    CameraAt({0, 2, 0});
    // Two lanes running away from the camera, nodes every 5 m from 5 to 95 m.
    std::vector<Vector3> east, west;
    for (int i = 1; i <= 19; ++i) {
        east.push_back({5.0f * i, 0, 2});
        west.push_back({-5.0f * i, 0, -2});
    }
    auto a = Chain("e", east), b = Chain("o", west);
    AI_Traffic* s = Spawner();
    for (auto* w : a) s->waypoints.emplace_back(w);
    for (auto* w : b) s->waypoints.emplace_back(w);
    Random::Seed(11);
    s->Go(Main(), camera, 150, 300, false);
    EXPECT_EQ(s->totalCars, 0) << "the fill waits a frame";
    Tick();
    EXPECT_GT(s->totalCars, 0);
    EXPECT_EQ(s->first_fill.count, s->totalCars);
    EXPECT_GT(s->first_fill.nearest, 15);
    EXPECT_LT(s->first_fill.farthest, 50);
    EXPECT_GE(s->first_fill.clearance_margin, 0);
    traffic::ForEachOut<AI_Car>([&](AI_Car& c) {
        float d = Vector3::Distance(Pos(&c), {0, 2, 0});
        EXPECT_GT(d, 14.0f);
        EXPECT_LT(d, 51.0f);
    });
}

// The pass every 2 s: only inside the ring, never on a dead end, never while
// paused, at the limit or without a centre.
TEST_F(TrafficTest, PeriodicPassKeepsToItsRing) {
    KeyStore::SetInt("devicerange", 3);
    Pool(kCars);
    // A long lane away from the camera, a node every 10 m from 10 to 400 m,
    // its last node a dead end.
    std::vector<Vector3> pts;
    for (int i = 1; i <= 40; ++i) pts.push_back({0, 0, 10.0f * i});
    auto lane = Chain("w", pts);
    AI_Traffic* s = Spawner();
    for (auto* w : lane) s->waypoints.emplace_back(w);
    s->Go(Main(), camera, 150, 300, false);
    Tick();
    s->KillAllCars();  // whatever the first fill found near the camera
    EXPECT_EQ(s->totalCars, 0);

    Session::paused = true;
    TickSeconds(5);
    EXPECT_EQ(s->totalCars, 0) << "paused";
    Session::paused = false;
    for (int k = 0; k < 30; ++k) {
        TickSeconds(2.1f);
        // Freshly spawned cars stand within the ring.
        traffic::ForEachOut<AI_Car>([&](AI_Car& c) {
            if (!c.go) return;
            EXPECT_NE(c.curr_waypoint.get(), lane.back()) << "a dead end never spawns";
        });
    }
    EXPECT_GT(s->passes.count, 0);
    EXPECT_GT(s->passes.nearest, 150);
    EXPECT_LT(s->passes.farthest, 300);
    EXPECT_GE(s->passes.clearance_margin, 0) << "every spawn outside the clearance of the others";

    // At the limit the pass does nothing, nor without a centre.
    s->maxCars = s->totalCars;
    int before = s->passes.count;
    for (int i = 0; i < 20; ++i) s->PeriodicPass();
    EXPECT_EQ(s->passes.count, before);
    s->KillAllCars();
    s->maxCars = 15;
    s->player.reset();
    for (int i = 0; i < 20; ++i) s->PeriodicPass();
    EXPECT_EQ(s->totalCars, 0);
    EXPECT_EQ(s->passes.count, before);
}

// Every live car goes back at KillAllCars, each counted out once; a new
// centre is handed to the spawner and to every live car.
TEST_F(TrafficTest, KillAllAndChangeTarget) {
    Pool({"traffic1", "traffic3"}, 3);
    auto lane = Chain("w", {{0, 0, 0}, {0, 0, 20}, {0, 0, 40}, {0, 0, 60}, {0, 0, 80}});
    Car(lane[0], 1);
    Car(lane[1], 3);
    Car(lane[2], 1);
    EXPECT_EQ(spawner->totalCars, 3);
    GameObject* other = GameObject::Create("OtherCamera");
    spawner->ChangeTarget(other);
    EXPECT_EQ(spawner->player.get(), other);
    traffic::ForEachOut<AI_Car>([&](AI_Car& c) { EXPECT_EQ(c.player.get(), other->transform()); });
    spawner->KillAllCars();
    EXPECT_EQ(spawner->totalCars, 0);
    EXPECT_EQ(pool->Out(), 0);
    EXPECT_EQ(pool->Free(), 6);
    spawner->KillAllCars();
    EXPECT_EQ(spawner->totalCars, 0);
}
