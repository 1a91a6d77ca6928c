// The traffic car on small graphs laid in code, with the game's own car
// templates and real wheel physics: what holds it, what it does at a dead
// end and far from the camera, its turn signals and headlights, and that a
// car taken again from the pool starts its life afresh.
#include "TrafficFixture.h"
#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include <functional>
#include "platform/physics/CharacterJoint.h"
#include "traffic/Lane.h"
#include "traffic/CaleFerata.h"
#include "traffic/CedeazaTrecerea.h"
#include "traffic/Semafor.h"
#include "traffic/TrafficParticipant.h"
#include <cmath>

using namespace furrow;
using namespace furrow::test;

namespace {

// A straight lane north from `at`, a node every 20 m.
std::vector<Vector3> North(Vector3 at, int nodes, float step = 20) {
    std::vector<Vector3> out;
    for (int i = 0; i < nodes; ++i) out.push_back(at + Vector3(0, 0, step * i));
    return out;
}

} // namespace

// The lateral test: the sine of the bearing times 5; nothing at all (not a
// NaN) for a target right on the car.
TEST_F(TrafficTest, LateralOfATarget) {
    GameObject* go = GameObject::Create("probe");
    Transform& t = *go->transform();
    struct Case { Vector3 target; float want; };
    for (Case c : {Case{{0, 0, 10}, 0.0f}, Case{{10, 0, 0}, 5.0f}, Case{{-10, 3, 0}, -5.0f},
                   Case{{10, 0, 10}, 5.0f * std::sqrt(0.5f)}, Case{{0, 0, 0}, 0.0f}, Case{{0, 7, 0}, 0.0f}}) {
        float r = TrafficDriver::Lateral(t, c.target);
        EXPECT_TRUE(std::isfinite(r));
        EXPECT_NEAR(r, c.want, 1e-4) << c.target.x << "," << c.target.y << "," << c.target.z;
    }
    EXPECT_FALSE(TrafficDriver::IsTurn(1.5f));
    EXPECT_TRUE(TrafficDriver::IsTurn(1.51f));
    EXPECT_TRUE(TrafficDriver::IsTurn(-1.6f));
}

// The speed rules for the three torque inputs and the fast stop, along the
// current direction; a car never drives backwards; the highway target drops
// with the steering and never below standstill.
TEST_F(TrafficTest, SpeedRules) {
    const float dt = 0.02f;
    const Vector3 f{0, 0, 1};
    struct Case { Vector3 v; float torque; float target; Vector3 want; };
    const Case cases[] = {
        {{0, 0, 5}, 1.0f, 10, {0, 0, 5 + 5 * 0.014f}},
        {{0, 0, 5}, 0.4f, 10, {0, 0, 5 + (4.5f - 5) * 0.02f}},
        {{0, 0, 5}, 0.2f, 10, {0, 0, 5 + (4.0f - 5) * 0.04f}},
        {{0, 0, 5}, 0.0f, 10, {0, 0, 5 + (0.0001f - 5) * 0.13f}},
        {{3, 0, 4}, 1.0f, 10, Vector3(0.6f, 0, 0.8f) * (5 + 5 * 0.014f)},
        {{0, 0, 0}, 1.0f, 10, {0, 0, 0}},
        {{0, 0, -2}, 1.0f, 10, {0, 0, 0.00002f + (10 - 0.00002f) * 0.014f}},  // rolling back: from standing, forward
    };
    for (const Case& c : cases) {
        Vector3 got = TrafficDriver::NextVelocity(c.v, f, c.torque, c.target, dt);
        EXPECT_LT(Vector3::Distance(got, c.want), 1e-4f) << c.v.z << " torque " << c.torque << " got " << got.z;
    }
    Pool({"traffic1"});
    AI_Car* car = Car(Chain("w", North({0, 0, 0}, 3))[0]);
    car->max_speed_allowed = 20;
    car->zone = 2;
    car->inputSteer = 0.2f;
    EXPECT_FLOAT_EQ(car->SpeedTarget(), 15);
    car->inputSteer = -4;
    EXPECT_FLOAT_EQ(car->SpeedTarget(), 0) << "a sharp bearing asks for a stop, not for reverse";
    car->zone = 0;
    EXPECT_FLOAT_EQ(car->SpeedTarget(), 20);
}

// The torque rules in their order: the first held regulator decides alone
// (drive on and forget it once it lets the car go, else stand with straight
// wheels); with none, what is in front and the creep requests.
TEST_F(TrafficTest, TorqueRulesInOrder) {
    Pool({"traffic1"});
    GameObject* reg = GameObject::Create("Regulators");
    auto* light = reg->AddComponent<SemaforPart>();
    auto* giveway = reg->AddComponent<CedeazaTrecerea>();
    auto* crossing = reg->AddComponent<CaleFerata>();
    auto* lane = reg->AddComponent<Lane>();
    GameObject* zone = GameObject::Create("StopZone");
    GameObject* blocker = Body({500, 0.7f, 500});
    struct Case {
        const char* name;
        std::function<void(AI_Car&)> set;
        float torque;
        bool held;  // still holding something after the step
    };
    const Case cases[] = {
        {"green", [&](AI_Car& c) { light->isOn = true; c.semafor = light; }, 1, false},
        {"red", [&](AI_Car& c) { light->isOn = false; c.semafor = light; }, 0, true},
        // A give-way holds while a car with the right of way is in its control box.
        {"give-way busy", [&](AI_Car& c) { giveway->isBusy = true; c.cedeaza_trecerea = giveway; }, 0, true},
        {"give-way free", [&](AI_Car& c) { giveway->isBusy = false; c.cedeaza_trecerea = giveway; }, 1, false},
        {"crossing open", [&](AI_Car& c) { crossing->traffic_go = true; c.caleferata = crossing; }, 1, false},
        {"crossing closed", [&](AI_Car& c) { crossing->traffic_go = false; c.caleferata = crossing; }, 0, true},
        {"walker in zone", [&](AI_Car& c) { zone->SetTag("traffic_stop_trecere"); c.trecere_pietoni = zone; }, 0, true},
        {"zone clear", [&](AI_Car& c) { zone->SetTag("Untagged"); c.trecere_pietoni = zone; }, 1, false},
        {"lane occupied", [&](AI_Car& c) { lane->occupied = true; c.lane = lane; }, 0, true},
        {"lane free", [&](AI_Car& c) { lane->occupied = false; c.lane = lane; }, 1, false},
        {"green before an occupied lane",
         [&](AI_Car& c) { light->isOn = true; c.semafor = light; lane->occupied = true; c.lane = lane; }, 1, true},
        {"obstacle", [&](AI_Car& c) { c.obstacle = true; }, 0, false},
        {"turn", [&](AI_Car& c) { c.slowdown_on_turn = true; }, 0.4f, false},
        {"junction", [&](AI_Car& c) { c.slowdown_on_intersection = true; }, 0.2f, false},
        {"low speed", [&](AI_Car& c) { c.low_speed = true; }, 0.4f, false},
        {"free road", [](AI_Car&) {}, 1, false},
    };
    for (const Case& k : cases) {
        auto nodes = Chain(std::string("w") + k.name, North({0, 0, 0}, 4, 40));
        AI_Car* car = Car(nodes[0]);
        ASSERT_NE(car, nullptr);
        TickSeconds(0.1f);  // on its way to the second node
        k.set(*car);
        car->FixedUpdate();
        EXPECT_FLOAT_EQ(car->inputTorque, k.torque) << k.name;
        if (k.torque == 0 && k.held) {
            EXPECT_EQ(car->inputSteer, 0) << k.name;
        }
        EXPECT_EQ(car->Held(), k.held) << k.name;
        car->KillMe();
    }
    (void)blocker;
}

// A car whose next waypoint is a dead end goes back to the pool on the
// physics step after it reaches it, counted out once.
TEST_F(TrafficTest, DeadEndReturnsTheCarAtOnce) {
    Pool({"traffic1"});
    auto lane = Chain("w", {{0, 0, 0}, {0, 0, 30}});
    AI_Car* car = Car(lane[0]);
    ASSERT_NE(car, nullptr);
    // On its spawn node it has passed it: the dead end is now its waypoint.
    Tick(4);  // two physics steps: onto the dead end, and back
    EXPECT_FALSE(car->go);
    EXPECT_EQ(spawner->totalCars, 0);
    EXPECT_EQ(pool->Free("traffic1"), 1);
}

// KillMe acts once per life: a dead end and the despawn check in one frame
// return the car once, and the next two spawns get two different cars.
TEST_F(TrafficTest, KillMeActsOnce) {
    Pool({"traffic1"}, 3);
    auto near = Chain("n", North({0, 0, 0}, 5));
    auto far = Chain("f", {{0, 0, 600}, {0, 0, 610}});
    AI_Car* stays = Car(near[0]);
    AI_Car* ends = Car(far[0]);
    ASSERT_TRUE(stays && ends);
    EXPECT_EQ(spawner->totalCars, 2);
    ends->lastTime = Time::time - 10;  // its distance check is due in the same frame
    Tick(3);
    EXPECT_FALSE(ends->go);
    EXPECT_EQ(spawner->totalCars, 1);
    ends->KillMe();
    EXPECT_EQ(spawner->totalCars, 1) << "a second KillMe does nothing";
    EXPECT_EQ(pool->Free("traffic1"), 2);
    AI_Car* a = Car(near[2]);
    AI_Car* b = Car(near[3]);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool->Free("traffic1"), 0);
    EXPECT_EQ(spawner->totalCars, 3);
}

// Despawning by distance, every 3 s: past 250 m in town, past 350 m in the
// highway zone; never overdue by more than the 3-second beat.
TEST_F(TrafficTest, DespawnDistanceByZone) {
    Pool({"traffic1"}, 3);
    CameraAt({0, 0, 0});
    struct Case { float x; bool highway; bool gone; };
    for (Case c : {Case{251, false, true}, Case{240, false, false}, Case{300, true, false}, Case{352, true, true}}) {
        // A lane square to the camera's line, so that the distance hardly changes.
        auto lane = Chain("l", North({c.x, 0, 0}, 6));
        for (auto* w : lane) w->highway_start = c.highway;
        AI_Car* car = Car(lane[0]);
        ASSERT_NE(car, nullptr);
        float worst = 0;
        for (int i = 0; i < 200; ++i) {  // 3.3 s
            Tick();
            if (car->go) worst = std::max(worst, car->BeyondFor(Time::time));
        }
        EXPECT_EQ(!car->go, c.gone) << c.x << (c.highway ? " highway" : " town");
        EXPECT_LE(worst, 3.05f);
        if (car->go) car->KillMe();
    }
}

// A reused car holds nothing of its last life: zone, next branch, blinkers,
// flash, lane check, held regulators, hazards, creep requests and timers
// start afresh (the lamps are dark and stay so).
TEST_F(TrafficTest, AReusedCarStartsAfresh) {
    Pool({"traffic3"});
    auto ring = Chain("ring", North({0, 0, 0}, 4));
    for (auto* w : ring) w->highway_start = true;
    auto town = Chain("town", North({40, 0, 0}, 6));
    for (auto* w : town) w->normal_speed_start = true;
    GameObject* reg = GameObject::Create("Regulators");
    auto* lane = reg->AddComponent<Lane>();
    auto* light = reg->AddComponent<SemaforPart>();
    AI_Car* car = Car(ring[0], 3);
    TickSeconds(1);
    EXPECT_EQ(car->zone, 2);
    // Everything a life can leave behind.
    car->blinking_left = true;
    car->stop_blinking = false;
    car->flashuri = true;
    car->last_update_flashuri = car->last_update_flashuri2 = Time::time;
    car->checking_lane = true;
    car->lane = lane;
    car->semafor = light;
    car->avarii = true;
    car->slowdown_on_turn = car->slowdown_on_intersection = true;
    car->intersection_next_wp = 2;
    car->obstacles_in_front.emplace_back(car->front_trigger.get());
    GameObject* copy = car->gameObject();
    car->KillMe();
    TickSeconds(4);

    AI_Car* again = Car(town[0], 3);
    ASSERT_EQ(again, car) << "the pool hands out the copy just returned";
    EXPECT_EQ(again->gameObject(), copy);
    EXPECT_EQ(again->zone, 0);
    EXPECT_EQ(again->despawn_distance, 250);
    EXPECT_FLOAT_EQ(again->max_speed_allowed, again->normal_max_speed);
    EXPECT_FALSE(again->blinking_left || again->blinking_right || again->stop_blinking);
    EXPECT_FALSE(again->flashuri);
    EXPECT_FALSE(again->checking_lane);
    EXPECT_FALSE(again->Held());
    EXPECT_FALSE(again->avarii);
    EXPECT_FALSE(again->slowdown_on_turn || again->slowdown_on_intersection || again->low_speed);
    EXPECT_EQ(again->intersection_next_wp, 0);
    EXPECT_TRUE(again->obstacles_in_front.empty());
    EXPECT_FLOAT_EQ(again->lastTime, Time::time);
    EXPECT_GE(again->hw_max_speed, 15);
    EXPECT_LE(again->hw_max_speed, 24);
    for (int i = 0; i < 120; ++i) {
        Tick();
        EXPECT_FALSE(again->LeftBlinkersShown() || again->RightBlinkersShown()) << "frame " << i;
        EXPECT_FALSE(again->HeadlightsShown()) << "frame " << i;
    }
    EXPECT_EQ(again->zone, 0) << "the town's speed, not the highway's";
    EXPECT_LT(again->current_speed, 7.5f);
}

// A car follows another without touching it: the rear one stops behind
// while the front one waits at an occupied lane check, and both drive on
// when the lane clears.
TEST_F(TrafficTest, FollowsWithoutTouching) {
    Pool({"traffic1", "traffic8"});
    auto lane = Chain("w", North({0, 0, 0}, 16));
    GameObject* reg = GameObject::Create("Lane");
    auto* watched = reg->AddComponent<Lane>();
    watched->occupied = true;
    GameObject* check = Trigger("Check", "start_lane_check", {0, 1.5f, 120});
    check->AddComponent<CheckLane>()->lane = watched;
    AI_Car* front = Car(lane[2], 8);
    TickSeconds(2);
    AI_Car* rear = Car(lane[0], 1);
    ASSERT_TRUE(front && rear);
    TickSeconds(25);
    EXPECT_STREQ(front->HeldName(), "lane");
    EXPECT_LT(front->current_speed, 0.2f);
    EXPECT_LT(rear->current_speed, 0.2f);
    EXPECT_TRUE(rear->obstacle);
    const Collider* fb = front->Body();
    const Collider* rb = rear->Body();
    float gap = Vector3::Distance(rb->ClosestPoint(Pos(front)), fb->ClosestPoint(Pos(rear)));
    EXPECT_GT(gap, 1.0f) << "stopped short of the car in front";
    EXPECT_TRUE(rear->BrakeLightsShown());
    watched->occupied = false;
    TickSeconds(12);
    EXPECT_FALSE(front->Held());
    EXPECT_GT(Pos(front).z, 150);
    EXPECT_GT(Pos(rear).z, 110);
    EXPECT_EQ(TrafficParticipant::Collisions(), 0);
}

// At a junction the branch is drawn one node ahead: a turn signals on its
// side and slows the car to a creep; the car takes that branch, and 3 s after
// the junction node the signal stops.
TEST_F(TrafficTest, SignalsTheBranchItTakes) {
    Pool({"traffic1"});
    int seen[3] = {0, 0, 0};
    for (uint32_t seed = 1; seed < 40 && !(seen[0] && seen[1] && seen[2]); ++seed) {
        std::string n = "s" + std::to_string(seed);
        // Each try on a spot of its own.
        float x0 = (seed % 8) * 150.0f - 600, z0 = (seed / 8) * 200.0f - 600;
        auto at = [&](float x, float z) { return Vector3(x0 + x, 0, z0 + z); };
        CameraAt(at(0, 40) + Vector3(0, 5, 0));
        auto in = Chain(n + "in", {at(0, 0), at(0, 20), at(0, 42), at(0, 50)});
        Waypoint* j = in.back();
        auto straight = Chain(n + "st", {at(0, 70), at(0, 90), at(0, 110)});
        auto right = Chain(n + "ri", {at(8, 58), at(28, 58), at(48, 58)});
        auto left = Chain(n + "le", {at(-12, 62), at(-32, 62), at(-52, 62)});
        Link(j, straight[0]);
        Link(j, right[0]);
        Link(j, left[0]);
        j->is_intersection = true;
        Random::Seed(seed);
        AI_Car* car = Car(in[0]);
        ASSERT_NE(car, nullptr);
        Waypoint* firsts[3] = {straight[0], right[0], left[0]};
        int branch = -1;
        float since = -1;
        int lit = 0, frames = 0;
        for (int i = 0; i < 60 * 25 && car->go; ++i) {
            Tick();
            if (branch < 0 && car->curr_waypoint.get() == j) {
                branch = car->intersection_next_wp;
                EXPECT_EQ(car->blinking_right, branch == 1) << seed;
                EXPECT_EQ(car->blinking_left, branch == 2) << seed;
                EXPECT_EQ(car->slowdown_on_intersection, branch != 0) << seed;
            }
            if (branch >= 0 && since < 0 && car->curr_waypoint.get() == firsts[branch]) since = Time::time;
            if (branch > 0 && since < 0) {
                ++frames;
                lit += (branch == 1 ? car->RightBlinkersShown() : car->LeftBlinkersShown()) ? 1 : 0;
                EXPECT_FALSE(branch == 1 ? car->LeftBlinkersShown() : car->RightBlinkersShown());
            }
            if (since >= 0 && Time::time - since > 3.1f) break;
        }
        ASSERT_GE(branch, 0) << "seed " << seed << " never reached the junction";
        ASSERT_GE(since, 0) << "seed " << seed << " did not take branch " << branch;
        seen[branch]++;
        EXPECT_FALSE(car->blinking_left || car->blinking_right) << "3 s after the junction";
        EXPECT_FALSE(car->slowdown_on_intersection);
        EXPECT_FALSE(car->LeftBlinkersShown() || car->RightBlinkersShown());
        if (branch > 0) {
            EXPECT_GT(lit, 0) << "the side blinked on the way to the junction";
        }
        (void)frames;
        car->KillMe();
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << seen[0] << " " << seen[1] << " " << seen[2];
}

// The road's blink triggers: left or right on entering, stopping 3 s after
// the stop trigger; the lit side blinks in 0.75 s cycles. A touch of the
// player's vehicle lights both sides.
TEST_F(TrafficTest, BlinkTriggersAndHazards) {
    Pool({"traffic1"});
    auto lane = Chain("w", North({0, 0, 0}, 12));
    Trigger("BlinkL", "traffic_blinkL", {0, 1.5f, 40});
    Trigger("BlinkStop", "traffic_blinkStop", {0, 1.5f, 80});
    AI_Car* car = Car(lane[0]);
    while (Pos(car).z < 45) Tick();
    EXPECT_TRUE(car->blinking_left);
    // Three cycles of 0.75 s: lit after the first 0.35 s of each.
    int lit = 0;
    for (int i = 0; i < 135; ++i) {
        Tick();
        lit += car->LeftBlinkersShown() ? 1 : 0;
        EXPECT_FALSE(car->RightBlinkersShown());
    }
    EXPECT_NEAR(lit / 135.0f, 0.4f / 0.75f, 0.04f);
    while (Pos(car).z < 85) Tick();
    EXPECT_TRUE(car->stop_blinking);
    TickSeconds(3.2f);
    EXPECT_FALSE(car->blinking_left || car->stop_blinking);
    // The player's vehicle, standing in the lane ahead.
    GameObject* tractor = Body(Pos(car) + Vector3(0, 0.8f, 9), "Car", {2.4f, 1.6f, 4});
    tractor->AddComponent<Rigidbody>()->SetMass(4000);
    car->obstacles_in_front.clear();
    car->front_trigger->SetEnabled(false);  // it drives into it
    TickSeconds(3);
    EXPECT_TRUE(car->avarii);
    int both = 0;
    for (int i = 0; i < 90; ++i) {
        Tick();
        both += (car->LeftBlinkersShown() && car->RightBlinkersShown()) ? 1 : 0;
    }
    EXPECT_GT(both, 30);
    EXPECT_EQ(TrafficParticipant::Collisions(), 0) << "the player's vehicle is no traffic participant";
}

// The headlight flash at oncoming traffic in daylight: 0.2 s on, 0.8 s off,
// 0.2 s on, then off; the headings are compared the short way round, so a
// car facing 359 degrees does not take a camera facing 1 degree for oncoming.
TEST_F(TrafficTest, HeadlightFlash) {
    Pool({"traffic1"});
    struct Case { float carYaw, cameraYaw; bool flash; };
    int k = 0;
    for (Case c : {Case{359, 1, false}, Case{10, 190, true}, Case{0, 160, true}, Case{0, 140, false}}) {
        Vector3 at{k * 200.0f, 0, 0};
        ++k;
        float r = c.carYaw * Mathf::Deg2Rad;
        Vector3 d{std::sin(r), 0, std::cos(r)};
        auto lane = Chain("f" + std::to_string(k), {at, at + d * 40, at + d * 80});
        CameraAt(at + Vector3(0, 3, -10));
        camera->transform()->SetRotation(Quaternion::Euler(0, c.cameraYaw, 0));
        AI_Car* car = Car(lane[0]);
        // A car standing ahead, in the flash ray.
        Body(Pos(car) + d * 6.5f + Vector3(0, 0.75f, 0))->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Tick(2);
        EXPECT_EQ(car->flashuri, c.flash) << c.carYaw << " vs " << c.cameraYaw;
        if (c.flash) {
            float t0 = car->last_update_flashuri2;
            auto at_ = [&](float t) {
                while (Time::time - t0 < t) Tick();
                return car->HeadlightsShown();
            };
            EXPECT_TRUE(at_(0.1f));
            EXPECT_FALSE(at_(0.5f));
            EXPECT_TRUE(at_(1.1f));
            EXPECT_FALSE(at_(1.3f));
            EXPECT_FALSE(car->flashuri);
            TickSeconds(3);
            EXPECT_FALSE(car->flashuri) << "not again within 10 s";
        }
        car->KillMe();
    }
}

// Lights follow the day-night cycle at each 3-second check.
TEST_F(TrafficTest, LightsAtNight) {
    Pool({"traffic1"});
    auto lane = Chain("w", North({0, 0, 0}, 12));
    Spawner()->main = Main();
    AI_Car* car = Car(lane[0]);
    TickSeconds(3.2f);
    EXPECT_FALSE(car->lights);
    Main()->night = true;
    TickSeconds(3.1f);
    EXPECT_TRUE(car->lights);
    EXPECT_TRUE(car->HeadlightsShown());
    Main()->night = false;
    TickSeconds(3.1f);
    EXPECT_FALSE(car->HeadlightsShown());
}

// The trigger table: each regulator is held on entering its trigger and
// dropped on leaving it; a give-way's control trigger registers the car;
// "low_speed" changes nothing.
TEST_F(TrafficTest, TriggerTable) {
    Pool({"traffic1"});
    auto lane = Chain("w", North({0, 0, 0}, 12));
    AI_Car* car = Car(lane[0]);
    Tick();
    Vector3 at = Pos(car) + Vector3(0, 1, 0);
    GameObject* giveway = GameObject::Create("GiveWay");
    auto* gw = giveway->AddComponent<CedeazaTrecerea>();
    GameObject* rail = GameObject::Create("Crossing");
    rail->AddComponent<CaleFerata>()->traffic_go = false;
    struct Case { const char* tag; Transform* parent; std::function<bool()> held; };
    const Case cases[] = {
        {"semaforOff", nullptr, [&] { return static_cast<bool>(car->semafor); }},
        {"cedeaza_traffic", giveway->transform(), [&] { return static_cast<bool>(car->cedeaza_trecerea); }},
        {"caleferata_stop", rail->transform(), [&] { return static_cast<bool>(car->caleferata); }},
        {"traffic_stop_trecere", nullptr, [&] { return static_cast<bool>(car->trecere_pietoni); }},
    };
    for (const Case& c : cases) {
        GameObject* t = Trigger(c.tag, c.tag, at, {4, 3, 6}, c.parent);
        t->transform()->SetPosition(at);
        if (std::string(c.tag) == "semaforOff") t->AddComponent<SemaforPart>();
        Tick();
        EXPECT_TRUE(c.held()) << c.tag;
        if (std::string(c.tag) != "cedeaza_traffic") {  // the give-way is kept until it is busy
            t->SetActive(false);
            EXPECT_FALSE(c.held()) << c.tag << " left";
        } else {
            t->SetActive(false);
            car->cedeaza_trecerea.reset();
        }
    }
    GameObject* control = Trigger("control", "control_cedeaza", at, {4, 3, 6}, giveway->transform());
    control->transform()->SetPosition(at);
    Tick();
    ASSERT_EQ(gw->traffic_cars.size(), 1u);
    EXPECT_EQ(gw->traffic_cars[0].get(), car);
    EXPECT_TRUE(gw->isBusy);
    control->SetActive(false);
    GameObject* slow = Trigger("slow", "low_speed", at, {4, 3, 6});
    slow->transform()->SetPosition(at);
    Tick();
    EXPECT_FALSE(car->low_speed);
    EXPECT_FALSE(car->Held());
}

// A trailer hitched with AttachTraier follows on a joint and goes back with
// the car.
TEST_F(TrafficTest, TrailerGoesBackWithTheCar) {
    Pool({"traffic8"});
    auto lane = Chain("w", North({0, 0, 0}, 12));
    AI_Car* car = Car(lane[0], 8);
    Tick();
    GameObject* trailer = GameObject::Create("Trailer");
    trailer->transform()->SetPosition(Pos(car) + Vector3(0, 1, -6));
    trailer->AddComponent<Rigidbody>()->SetMass(800);
    trailer->AddComponent<BoxCollider>()->SetSize({2, 1, 3});
    car->AttachTraier(trailer);
    ASSERT_TRUE(car->trailer_joint);
    EXPECT_EQ(car->trailer_joint->connectedBody(), trailer->GetComponent<Rigidbody>());
    EXPECT_FLOAT_EQ(car->trailer_joint->swing1Limit().limit, 120);
    EXPECT_FLOAT_EQ(car->trailer_joint->highTwistLimit().limit, 20);
    TickSeconds(4);
    EXPECT_LT(Vector3::Distance(Pos(car), trailer->transform()->position()), 12) << "towed along";
    car->KillMe();
    EXPECT_FALSE(trailer->activeSelf());
    EXPECT_FALSE(car->trailer);
    Tick();
    EXPECT_EQ(car->GetComponent<CharacterJoint>(), nullptr);
}
