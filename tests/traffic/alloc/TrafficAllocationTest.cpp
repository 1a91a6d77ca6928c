// Counts heap allocations while the traffic runs in steady state: the
// spawner's periodic pass over a waypoint list with spots in its ring (the
// direction coin, the distances, the clearance query), and cars driving a
// loop with their navigation, control, triggers and housekeeping. This
// program replaces the global operator new, so it lives on its own.
#include "../TrafficFixture.h"
#include "platform/math/Mathf.h"
#include <cmath>

#include "support/AllocationCounter.h"

using namespace furrow;
using namespace furrow::test;


class TrafficSteady : public TrafficTest {
protected:
    std::vector<Waypoint*> Ring(const char* name, float radius, int n) {
        std::vector<Vector3> pts;
        for (int i = 0; i < n; ++i) {
            float a = 2 * Mathf::PI * i / n;
            pts.push_back({radius * std::sin(a), 0, radius * std::cos(a)});
        }
        return Chain(name, pts, true);
    }
};

// The pass finds spots in its ring but every one is taken: it walks, draws,
// measures and queries every 2 s, and allocates nothing.
TEST_F(TrafficSteady, PeriodicPassAllocatesNothing) {
    Pool({"traffic1"});
    CameraAt({0, 2, 0});
    auto far = Ring("far", 220, 120);
    AI_Traffic* s = Spawner();
    for (auto* w : far) {
        s->waypoints.emplace_back(w);
        Body(w->transform()->position() + Vector3(6, 0.7f, 0));  // a parked car beside every spot
    }
    s->maxCars = 50;
    TickSeconds(5);  // the first passes (the overlap query's list, the bodies' first flush)
    ASSERT_EQ(s->totalCars, 0);
    long before = g_allocations.load();
    TickSeconds(20);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(s->totalCars, 0);
}

// Cars driving a loop, one behind another: steady driving allocates nothing.
TEST_F(TrafficSteady, DrivingAllocatesNothing) {
    Pool({"traffic1", "traffic3", "traffic6"});
    CameraAt({0, 2, 0});
    auto loop = Ring("loop", 60, 24);
    AI_Car* cars[] = {Car(loop[0], 1), Car(loop[8], 3), Car(loop[16], 6)};
    TickSeconds(20);  // every lamp, trigger and list has had its first go
    Vector3 was = Pos(cars[0]);
    long before = g_allocations.load();
    TickSeconds(20);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(spawner->totalCars, 3);
    EXPECT_GT(Vector3::Distance(was, Pos(cars[0])), 30) << "they drove";
    for (AI_Car* c : cars) EXPECT_GT(c->current_speed, 2);
}
