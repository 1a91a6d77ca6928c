// Lanes watched by sensor boxes, the pedestrian spawner and its walkers,
// and the bikes' stand-in driver.
#include "TrafficFixture.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "traffic/AI_Bike.h"
#include "traffic/AI_Human.h"
#include "traffic/AI_TrafficBikes.h"
#include "traffic/AI_TrafficHumans.h"
#include "traffic/Lane.h"
#include "traffic/LaneSensor.h"

using namespace furrow;
using namespace furrow::test;

namespace {

// A Lane with one sensor box over a stretch of road.
Lane* WatchedLane(TrafficTest& t, Vector3 at, Vector3 size) {
    GameObject* lane = GameObject::Create("Lane");
    Lane* l = lane->AddComponent<Lane>();
    GameObject* box = GameObject::Create("Watch", lane->transform());
    box->SetLayer(22);
    box->transform()->SetPosition(at);
    auto* c = box->AddComponent<BoxCollider>();
    c->SetIsTrigger(true);
    c->SetSize(size);
    box->SetActive(false);
    box->AddComponent<LaneSensor>()->lane = l;
    box->SetActive(true);
    (void)t;
    return l;
}

} // namespace

// The lane is occupied while a traffic body or the player's vehicle is in
// its box, and free as soon as it has left or gone back to the pool; other
// things, and the cars' own front sensors, do not count.
TEST_F(TrafficTest, ASensorKeepsItsLaneOccupied) {
    Pool({"traffic1"}, 2);
    Lane* lane = WatchedLane(*this, {0, 1.5f, 60}, {4, 3, 20});
    std::vector<Vector3> pts;
    for (int i = 0; i < 12; ++i) pts.push_back({0, 0, 20.0f * i});
    auto road = Chain("w", pts);
    AI_Car* car = Car(road[0]);
    bool seen = false;
    float z_in = -1, z_out = -1;
    for (int i = 0; i < 60 * 20; ++i) {
        Tick();
        float z = Pos(car).z;
        if (lane->occupied && z_in < 0) z_in = z;
        if (!lane->occupied && z_in > 0 && z_out < 0) z_out = z;
        seen = seen || lane->occupied;
    }
    ASSERT_TRUE(seen);
    // The body (4.6 m long) enters at the box's near end (50 m) and leaves past its far end (70 m).
    EXPECT_NEAR(z_in, 50 - 2.3f, 1.0f) << "not before the body: the sensor in front does not count";
    EXPECT_NEAR(z_out, 70 + 2.3f, 1.0f);
    // Despawned inside the box: free at once.
    AI_Car* again = Car(road[2]);
    while (Pos(again).z < 60) Tick();
    EXPECT_TRUE(lane->occupied);
    again->KillMe();
    EXPECT_FALSE(lane->occupied);
    // The player's vehicle counts, a house does not.
    GameObject* house = Body({0, 1, 60}, "Untagged", {3, 2, 3});
    Tick(2);
    EXPECT_FALSE(lane->occupied);
    house->SetActive(false);
    GameObject* tractor = Body({0, 1, 60}, "Car", {2, 2, 4});
    tractor->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Tick(2);
    EXPECT_TRUE(lane->occupied);
    Destroy(tractor);
    Tick(2);
    EXPECT_FALSE(lane->occupied);
}

// Pedestrians: segments are pairs of points; the first fill uses segments
// whose first end is 15-50 m from the camera, a pedestrian starts somewhere
// on the segment when no other stands within 5 m, and walks back and forth
// between its ends; far from the camera it goes back, also while paused.
TEST_F(TrafficTest, PedestriansWalkTheirSegments) {
    KeyStore::SetInt("devicerange", 3);
    Pool({"TrafficHuman0", "TrafficHuman1", "TrafficHuman2", "TrafficHuman3", "TrafficHuman4", "TrafficHuman5"});
    GameObject* go = GameObject::Create("AI_TrafficHumans");
    auto* humans = go->AddComponent<AI_TrafficHumans>();
    auto point = [&](Vector3 at) {
        GameObject* p = GameObject::Create("P");
        p->transform()->SetPosition(at);
        return p->transform();
    };
    // Segments whose first end stands 10, 20, ..., 80 m from the camera.
    for (int i = 1; i <= 8; ++i) {
        humans->waypoints.emplace_back(point({10.0f * i, 0, 0}));
        humans->waypoints.emplace_back(point({10.0f * i, 0, 30}));
    }
    CameraAt({0, 2, 0});
    Random::Seed(5);
    humans->Go(Main(), camera, 150, 300);
    EXPECT_EQ(humans->maxHumans, 15);
    EXPECT_GT(humans->totalHumans, 0);
    EXPECT_LE(humans->totalHumans, 4) << "only the segments starting 20 to 40 m away";
    std::vector<AI_Human*> walkers;
    traffic::ForEachOut<AI_Human>([&](AI_Human& h) { walkers.push_back(&h); });
    ASSERT_EQ(static_cast<int>(walkers.size()), humans->totalHumans);
    for (AI_Human* h : walkers) {
        Vector3 p = Pos(h);
        EXPECT_GT(p.x, 15);
        EXPECT_LT(p.x, 50);
        EXPECT_GE(p.z, -0.01f);
        EXPECT_LE(p.z, 30.01f);
    }
    // They walk: both ends are reached, and they keep to their line.
    AI_Human* h = walkers[0];
    float zmin = 1e9, zmax = -1e9;
    for (int i = 0; i < 60 * 40; ++i) {
        Tick();
        zmin = std::min(zmin, Pos(h).z);
        zmax = std::max(zmax, Pos(h).z);
        EXPECT_NEAR(Pos(h).x, h->waypoints[0].x, 1.5f);
    }
    EXPECT_LT(zmin, 1.0f);
    EXPECT_GT(zmax, 29.0f);
    // The camera goes far away while the game is paused: back within 3 s.
    Session::paused = true;
    CameraAt({0, 2, 400});
    for (int i = 0; i < 60 * 3 + 2; ++i) Tick();
    EXPECT_EQ(humans->totalHumans, 0);
    EXPECT_EQ(pool->Out(), 0);
    Session::paused = false;
}

// No pedestrian starts within 5 m of another.
TEST_F(TrafficTest, PedestrianClearance) {
    Pool({"TrafficHuman0"}, 2);
    GameObject* go = GameObject::Create("AI_TrafficHumans");
    auto* humans = go->AddComponent<AI_TrafficHumans>();
    GameObject* other = Body({30, 0.9f, 0}, "TrafficHuman", {0.6f, 1.8f, 0.6f});
    other->SetLayer(11);
    EXPECT_TRUE(humans->CheckSomethingNear({33, 0, 0}));
    EXPECT_FALSE(humans->CheckSomethingNear({36, 0, 0}));
    GameObject* car = Body({30, 0.9f, 10}, "Traffic");
    car->SetLayer(20);
    EXPECT_FALSE(humans->CheckSomethingNear({30, 0, 10})) << "only pedestrians block pedestrians";
}

// The bikes' stand-in: it follows the graph (branches, zones) at a bike's
// pace, stops for what is in front, and goes back at a dead end. Bikes
// come only from the periodic pass, never a first fill.
TEST_F(TrafficTest, BikesFollowTheGraph) {
    KeyStore::SetInt("devicerange", 3);
    Pool({"bike0", "bike1", "bike2"});
    GameObject* go = GameObject::Create("AI_TrafficBike");
    auto* bikes = go->AddComponent<AI_TrafficBikes>();
    std::vector<Vector3> pts;
    for (int i = 0; i < 10; ++i) pts.push_back({0, 0, 20.0f * i});
    auto lane = Chain("b", pts);
    CameraAt({0, 2, 10});
    bikes->waypoints.emplace_back(lane[0]);
    bikes->Go(Main(), camera, 150, 300, 5);
    EXPECT_EQ(bikes->maxBikes, 5);
    EXPECT_EQ(bikes->totalBikes, 0);
    Tick(3);
    EXPECT_EQ(bikes->totalBikes, 0) << "no first fill";
    AI_Bike* bike = bikes->Spawn(*lane[0]);
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(bikes->totalBikes, 1);
    TickSeconds(5);
    EXPECT_GT(Pos(bike).z, 15);
    EXPECT_NEAR(Pos(bike).x, 0, 0.5f);
    EXPECT_GT(bike->current_speed, 4);
    EXPECT_LT(bike->current_speed, 7);
    // Something standing ahead: it stops short.
    GameObject* block = Body(Pos(bike) + Vector3(0, 0.7f, 10));
    block->AddComponent<Rigidbody>()->SetIsKinematic(true);
    TickSeconds(4);
    EXPECT_TRUE(bike->obstacle);
    EXPECT_LT(bike->current_speed, 0.3f);
    EXPECT_GT(block->transform()->position().z - Pos(bike).z, 3);
    Destroy(block);
    TickSeconds(40);
    EXPECT_FALSE(bike->go) << "back at the dead end";
    EXPECT_EQ(bikes->totalBikes, 0);
    EXPECT_EQ(pool->Out(), 0);
}
