// The regulators on the road: traffic lights, barriers, the level crossing
// and its train, the give-way junction, the tram, street lights and the
// colour grading switch.
#include "TrafficFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/Physics.h"
#include "platform/render/scene/ImageEffects.h"
#include "traffic/Barrier.h"
#include "traffic/CaleFerata.h"
#include "traffic/CedeazaTrecerea.h"
#include "traffic/CheckLights.h"
#include "traffic/Semafor.h"
#include "traffic/StreetLight.h"
#include "traffic/Tram.h"
#include <nlohmann/json.hpp>

using namespace furrow;
using namespace furrow::test;

namespace {

struct Lights {
    Semafor* semafor = nullptr;
    std::vector<SemaforPart*> parts;
};

// A junction of n approaches, each a stop trigger with a red, a yellow and
// a green lamp.
Lights Junction(int n, int greenTime = 11) {
    Lights out;
    GameObject* go = GameObject::Create("Lights");
    go->SetActive(false);
    out.semafor = go->AddComponent<Semafor>();
    out.semafor->greenTime = greenTime;
    for (int i = 0; i < n; ++i) {
        GameObject* a = GameObject::Create("Approach" + std::to_string(i), go->transform());
        a->AddComponent<BoxCollider>()->SetIsTrigger(true);
        SemaforPart* p = a->AddComponent<SemaforPart>();
        for (auto* lamps : {&p->reds, &p->yellows, &p->greens})
            lamps->emplace_back(GameObject::Create("Lamp", a->transform()));
        out.semafor->semafoare.emplace_back(p);
        out.parts.push_back(p);
    }
    go->SetActive(true);
    return out;
}

std::string Phases(const Lights& l) {
    std::string s;
    for (SemaforPart* p : l.parts) s += std::string(p->Phase()).substr(0, 1);
    return s;
}

} // namespace

// Three approaches with the default green time: each shows yellow for a
// second, green for eight and yellow for two while the others are red, and
// waits 22 s between its phases; the lamps and the stop trigger's tag follow.
TEST_F(TrafficTest, LightCycleOfThreeApproaches) {
    Lights l = Junction(3);
    const struct {
        float at;
        const char* phases;  // approaches 0, 1, 2: r, y, g
    } table[] = {{0.5f, "yrr"},  {1.5f, "grr"},  {8.5f, "grr"},  {9.5f, "yrr"},  {10.5f, "yrr"},
                 {11.5f, "ryr"}, {12.5f, "rgr"}, {21.5f, "ryr"}, {22.5f, "rry"}, {32.5f, "rry"},
                 {33.5f, "yrr"}, {34.5f, "grr"}};
    for (const auto& row : table) {
        while (Time::time < row.at) Tick();
        EXPECT_EQ(Phases(l), row.phases) << "at " << row.at;
        for (SemaforPart* p : l.parts) {
            const bool on = std::string(p->Phase()) != "red";
            EXPECT_EQ(p->isOn, on);
            EXPECT_EQ(p->tag(), on ? "semaforOn" : "semaforOff");
            EXPECT_EQ(p->reds[0]->activeSelf(), !on);
            EXPECT_EQ(p->greens[0]->activeSelf(), std::string(p->Phase()) == "green");
            EXPECT_EQ(p->yellows[0]->activeSelf(), std::string(p->Phase()) == "yellow");
        }
    }
}

// A frame longer than a second passes the edges it jumped over: the cycle
// goes on (compared for equality, the light would stand for good).
TEST_F(TrafficTest, ALongFrameDoesNotStopTheLights) {
    Lights l = Junction(2);
    Tick();
    engine->Tick(12.5f);  // from second 0 to second 12, past both of approach 0's edges
    EXPECT_EQ(Phases(l), "ry");
    while (Time::time < 13.5f) Tick();
    EXPECT_EQ(Phases(l), "rg");
    engine->Tick(30);  // far beyond the phase's end
    Tick();
    EXPECT_EQ(Phases(l), "yr");
    const int start = l.semafor->startTime;
    while (Time::time < start + 1.5f) Tick();
    EXPECT_EQ(Phases(l), "gr");
}

// Five seconds more during green: that green lasts 13 s instead of 8.
TEST_F(TrafficTest, LungesteTimpLengthensTheGreen) {
    Lights l = Junction(2);
    while (Time::time < 4) Tick();
    EXPECT_EQ(Phases(l), "gr");
    l.semafor->LungesteTimp();
    while (Time::time < 13.5f) Tick();
    EXPECT_EQ(Phases(l), "gr");
    while (Time::time < 14.5f) Tick();
    EXPECT_EQ(Phases(l), "yr");
    while (Time::time < 16.5f) Tick();
    EXPECT_EQ(Phases(l), "ry");
}

// An approach put at a phase: green or its opening yellow with the right of
// way, red with it passed on; nothing else is accepted.
TEST_F(TrafficTest, LightsPutAtAPhase) {
    Lights l = Junction(3);
    Tick();
    EXPECT_TRUE(l.semafor->Force(2, "green"));
    EXPECT_EQ(Phases(l), "rrg");
    while (Time::time < 5) Tick();
    EXPECT_EQ(Phases(l), "rrg") << "the green runs its course from there";
    EXPECT_TRUE(l.semafor->Force(1, "red"));
    EXPECT_EQ(Phases(l), "rry");
    EXPECT_TRUE(l.semafor->Force(0, "yellow"));
    EXPECT_EQ(Phases(l), "yrr");
    EXPECT_FALSE(l.semafor->Force(3, "green"));
    EXPECT_FALSE(l.semafor->Force(-1, "green"));
    EXPECT_FALSE(l.semafor->Force(0, "blue"));
    Lights lone = Junction(1);
    Tick();
    EXPECT_FALSE(lone.semafor->Force(0, "red")) << "one approach always has the right of way";
}

// ------------------------------------------------------------------ barriers

namespace {

// A gate or a boom built from content: its clip player with the game's
// clips, its moving part, and for a gate its motor sound.
GameObject* BuildBarrier(bool gate) {
    std::string doc = gate ? R"({"objects": [{"name": "Gate", "components": [
        {"type": "Animation", "clips": ["Traffic/Clips/gate_open", "Traffic/Clips/gate_close",
                                        "Traffic/Clips/gate_closing"], "playAutomatically": false},
        {"type": "Barrier", "anim": "Gate#Animation", "sound": "Gate/Motor#AudioSource", "is_gate": true}],
        "children": [{"name": "Panel"}, {"name": "Motor", "components": [
            {"type": "AudioSource", "clip": "Traffic/Sounds/gate", "playOnAwake": false}]}]}]})"
                           : R"({"objects": [{"name": "Boom", "components": [
        {"type": "Animation", "clips": ["Traffic/Clips/boom_open", "Traffic/Clips/boom_close"],
         "playAutomatically": false},
        {"type": "Barrier", "anim": "Boom#Animation", "is_gate": false}],
        "children": [{"name": "Pivot"}]}]})";
    std::vector<GameObject*> roots;
    std::string error;
    if (!SceneLoader::BuildScene(nlohmann::json::parse(doc), "barrier", roots, error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    Engine::Get().Activate(roots[0]);
    return roots[0];
}

} // namespace

// A gate slides open and shut with its motor's sound; held for a trailer it
// stays open until CloseTrailer. A boom goes up and down, silently.
TEST_F(TrafficTest, GatesAndBooms) {
    GameObject* g = BuildBarrier(true);
    ASSERT_NE(g, nullptr);
    Barrier* gate = g->GetComponent<Barrier>();
    Transform* panel = g->transform()->Find("Panel");
    AudioSource* motor = gate->sound.get();
    ASSERT_TRUE(panel && motor);
    gate->Open();
    EXPECT_STREQ(gate->LastClip(), "sliding_gate");
    EXPECT_TRUE(motor->isPlaying());
    TickSeconds(2.5f);
    EXPECT_GT(panel->localPosition().x, 5) << "slid aside";
    gate->HoldTrailer();
    gate->Close();
    EXPECT_STREQ(gate->LastClip(), "sliding_gate") << "held for the trailer";
    EXPECT_TRUE(gate->IsOpen());
    TickSeconds(2.5f);
    EXPECT_GT(panel->localPosition().x, 5);
    gate->CloseTrailer();
    EXPECT_STREQ(gate->LastClip(), "closing");
    TickSeconds(2.5f);
    EXPECT_NEAR(panel->localPosition().x, 0, 0.01f);
    EXPECT_FALSE(gate->IsOpen());

    GameObject* b = BuildBarrier(false);
    ASSERT_NE(b, nullptr);
    Barrier* boom = b->GetComponent<Barrier>();
    Transform* pivot = b->transform()->Find("Pivot");
    boom->Open();
    EXPECT_STREQ(boom->LastClip(), "open fast");
    TickSeconds(1.5f);
    EXPECT_NEAR(pivot->localEulerAngles().z, 82, 0.5f) << "the arm up";
    boom->trailer_inside = true;
    boom->Close();
    EXPECT_STREQ(boom->LastClip(), "open fast") << "a boom with a trailer inside stays open";
    boom->trailer_inside = false;
    boom->Close();
    EXPECT_STREQ(boom->LastClip(), "close fast");
    TickSeconds(2);
    EXPECT_NEAR(Mathf::DeltaAngle(pivot->localEulerAngles().z, 0), 0, 0.5f);
}

// Bikes: the gate opens for the first one in and closes behind the last one
// out; a bike counted out twice does not close it on another.
TEST_F(TrafficTest, AGateClosesBehindTheLastBike) {
    GameObject* g = BuildBarrier(true);
    ASSERT_NE(g, nullptr);
    Barrier* gate = g->GetComponent<Barrier>();
    gate->BikeEntered();
    EXPECT_TRUE(gate->IsOpen());
    gate->BikeEntered();
    gate->BikeLeft();
    EXPECT_TRUE(gate->IsOpen()) << "one still inside";
    EXPECT_STREQ(gate->LastClip(), "sliding_gate");
    gate->BikeLeft();
    EXPECT_FALSE(gate->IsOpen());
    EXPECT_STREQ(gate->LastClip(), "sliding_gate_close");
    gate->BikeLeft();
    EXPECT_EQ(gate->BikesInside(), 0);
}

// ------------------------------------------------------------ level crossing

namespace {

struct Crossing {
    CaleFerata* c = nullptr;
    Barrier *b0 = nullptr, *b1 = nullptr;
    GameObject *stop0 = nullptr, *stop1 = nullptr, *halo0 = nullptr, *halo1 = nullptr, *train = nullptr;
};

// A road along z crossing a line along x at the origin; the train starts
// 60 m east running west; the crossing's trigger lies 10 to 40 m west (a
// train of 6 m clears the road before it enters).
Crossing MakeCrossing(bool withTrain = true, Vector3 trigger = {-25, 1, 0}) {
    Crossing x;
    GameObject* go = GameObject::Create("Crossing");
    go->SetActive(false);
    auto* own = go->AddComponent<BoxCollider>();
    own->SetIsTrigger(true);
    own->SetCenter(trigger);
    own->SetSize({30, 4, 6});
    x.c = go->AddComponent<CaleFerata>();
    x.stop0 = RoadTrigger("Stop0", "Untagged", {2, 1.5f, -10}, {3, 3, 4}, go->transform());
    x.stop1 = RoadTrigger("Stop1", "Untagged", {-2, 1.5f, 10}, {3, 3, 4}, go->transform());
    x.b0 = GameObject::Create("Barrier0", go->transform())->AddComponent<Barrier>();
    x.b1 = GameObject::Create("Barrier1", go->transform())->AddComponent<Barrier>();
    x.b0->is_gate = x.b1->is_gate = false;
    x.halo0 = GameObject::Create("Halo0", go->transform());
    x.halo1 = GameObject::Create("Halo1", go->transform());
    x.c->dont_cross0 = x.stop0;
    x.c->dont_cross1 = x.stop1;
    x.c->bariera0 = x.b0;
    x.c->bariera1 = x.b1;
    x.c->halo_0 = x.halo0;
    x.c->halo_1 = x.halo1;
    x.c->target_train_pos = {-200, 1, 0};
    x.c->train_interval = 0;  // called by the test
    if (withTrain) {
        x.train = GameObject::Create("Train", go->transform());
        x.train->SetTag("train");
        x.train->transform()->SetPosition({60, 1, 0});
        x.train->transform()->SetEulerAngles({0, -90, 0});
        x.train->AddComponent<Rigidbody>()->SetIsKinematic(true);
        x.train->AddComponent<BoxCollider>()->SetSize({3, 3, 6});
        x.c->train = x.train;
    }
    go->SetActive(true);
    return x;
}

} // namespace

// Open at first; a train closes the road (barriers down, stop triggers
// tagged, halos blinking), a second call changes nothing, the train's
// arrival in the crossing's trigger opens it and its leaving ends the run:
// the train is put away and the crossing is ready for the next one, which
// starts from the start again.
TEST_F(TrafficTest, LevelCrossingRunsItsTrains) {
    Crossing x = MakeCrossing();
    Tick();
    EXPECT_TRUE(x.c->traffic_go);
    EXPECT_STREQ(x.b0->LastClip(), "open fast");
    EXPECT_FALSE(x.halo0->activeSelf());
    EXPECT_FALSE(x.train->activeSelf()) << "out of sight until a train is called";
    for (int run = 0; run < 2; ++run) {
        x.c->Initiate();
        EXPECT_FALSE(x.c->traffic_go);
        EXPECT_TRUE(x.c->train_go);
        EXPECT_STREQ(x.b0->LastClip(), "close fast");
        EXPECT_STREQ(x.b1->LastClip(), "close fast");
        EXPECT_EQ(x.stop0->tag(), "caleferata_stop");
        EXPECT_EQ(x.stop1->tag(), "caleferata_stop");
        EXPECT_TRUE(x.train->activeSelf());
        EXPECT_NEAR(x.train->transform()->position().x, 60, 1e-3f) << "run " << run << " starts on the start";
        // Halos: dark for half a second, lit for the next half.
        TickSeconds(0.25f);
        EXPECT_FALSE(x.halo0->activeSelf());
        TickSeconds(0.5f);
        EXPECT_TRUE(x.halo0->activeSelf() && x.halo1->activeSelf());
        TickSeconds(0.5f);
        EXPECT_FALSE(x.halo0->activeSelf());
        const float before = x.train->transform()->position().x;
        x.c->Initiate();
        EXPECT_NEAR(x.train->transform()->position().x, before, 1e-3f) << "a second call does nothing";
        EXPECT_NEAR(before, 60 - 10 * 1.25f, 0.3f) << "10 m/s";
        // The train's nose reaches the trigger (x -10) after 6.7 s or so: the road opens.
        while (!x.c->traffic_go && Time::time < 60) Tick();
        EXPECT_LT(x.train->transform()->position().x, -10 + 3.5f) << "not before it reached the trigger";
        EXPECT_STREQ(x.b0->LastClip(), "open fast");
        EXPECT_EQ(x.stop0->tag(), "Untagged");
        EXPECT_FALSE(x.halo0->activeSelf());
        while (x.c->train_go && Time::time < 90) Tick();
        EXPECT_FALSE(x.c->train_go);
        EXPECT_FALSE(x.c->already_done);
        EXPECT_FALSE(x.train->activeSelf());
        EXPECT_EQ(x.c->TrainsPassed(), run + 1);
        EXPECT_LT(x.train->transform()->position().x, -40 - 2.9f) << "gone once past the trigger";
    }
}

// The timetable calls a train at its first time and again an interval after
// each run has ended: the crossing runs more than once a game.
TEST_F(TrafficTest, LevelCrossingTimetable) {
    Crossing x = MakeCrossing();
    x.c->first_train = 5;
    x.c->train_interval = 20;
    Tick();
    TickSeconds(4.8f);
    EXPECT_FALSE(x.c->already_done);
    TickSeconds(0.4f);
    EXPECT_TRUE(x.c->already_done);
    while (x.c->TrainsPassed() < 1 && Time::time < 60) Tick();
    const float ended = Time::time;
    EXPECT_NEAR(x.c->NextTrainAt(), ended + 20, 0.05f);
    while (x.c->TrainsPassed() < 2 && Time::time < 120) Tick();
    EXPECT_EQ(x.c->TrainsPassed(), 2);
}

// A crossing that will never see its train in its trigger does not stay shut
// for good: without a train the road opens at once; with a trigger off the
// train's line, it opens when the train has run to its end.
TEST_F(TrafficTest, LevelCrossingNeverStaysShut) {
    Crossing none = MakeCrossing(false);
    Tick();
    none.c->Initiate();
    Tick();
    EXPECT_TRUE(none.c->traffic_go);
    EXPECT_FALSE(none.c->already_done);

    Crossing off = MakeCrossing(true, {-25, 1, 40});
    Tick();
    off.c->Initiate();
    TickSeconds(10);
    EXPECT_FALSE(off.c->traffic_go);
    TickSeconds(20);  // 260 m at 10 m/s: at its end
    EXPECT_TRUE(off.c->traffic_go);
    EXPECT_FALSE(off.c->train_go);
    EXPECT_EQ(off.c->TrainsPassed(), 1);
}

// ------------------------------------------------------------------ give-way

// Busy while a registered car's body is in the control box; the count every
// 3 s forgets cars that left the box or went back to the pool, and a car
// entering twice is listed once.
TEST_F(TrafficTest, GiveWayCountsTheCarsInItsBox) {
    Pool({"traffic1"}, 2);
    GameObject* gw = GameObject::Create("GiveWay");
    gw->SetActive(false);
    auto* g = gw->AddComponent<CedeazaTrecerea>();
    GameObject* box = Trigger("Control", "control_cedeaza", {0, 1.5f, 100}, {10, 3, 60}, gw->transform());
    g->control_trigger = box->GetComponent<BoxCollider>();
    gw->SetActive(true);
    // A road through the box, north.
    std::vector<Vector3> pts;
    for (int i = 0; i < 12; ++i) pts.push_back({0, 0, 40.0f + 15 * i});
    auto road = Chain("m", pts);
    Tick();
    EXPECT_FALSE(g->isBusy) << "a give-way with no car stays free";
    TickSeconds(4);
    EXPECT_FALSE(g->isBusy);
    AI_Car* car = Car(road[0]);
    while (!g->isBusy && Time::time < 30) Tick();
    ASSERT_TRUE(g->isBusy);
    // Its nose in, its middle not yet: it counts.
    EXPECT_LT(Pos(car).z, 70);
    g->CarEntered(car);
    EXPECT_EQ(g->traffic_cars.size(), 1u);
    g->Check();
    EXPECT_TRUE(g->isBusy);
    EXPECT_EQ(g->cars_inside, 1);
    while (Pos(car).z < 125 && Time::time < 60) Tick();
    EXPECT_TRUE(g->isBusy) << "still in the box";
    while (Pos(car).z < 133 && Time::time < 60) Tick();  // its tail out of the box (z 130)
    TickSeconds(3.1f);
    EXPECT_FALSE(g->isBusy) << "the box is empty again within 3 s";
    EXPECT_TRUE(g->traffic_cars.empty());
    // Despawned inside the box: forgotten at the next count.
    AI_Car* other = Car(road[3]);
    while (!g->isBusy && Time::time < 90) Tick();
    ASSERT_TRUE(g->isBusy);
    other->KillMe();
    TickSeconds(3.1f);
    EXPECT_FALSE(g->isBusy);
    EXPECT_TRUE(g->traffic_cars.empty());
}

// ------------------------------------------------------------------ tram

namespace {

struct TramRig {
    Tram* tram = nullptr;
    std::vector<Vector3> loop;
};

// A tram on a loop of 60 x 40 m, points every 5 m with rounded corners.
TramRig MakeTram(float height = 0.15f) {
    TramRig rig;
    GameObject* loop = GameObject::Create("Loop");
    auto add = [&](Vector3 p) {
        GameObject* pt = GameObject::Create("P", loop->transform());
        pt->transform()->SetPosition(p);
        rig.loop.push_back(p);
    };
    const float x0 = 0, x1 = 60, z0 = 0, z1 = 40, rc = 8;
    for (float x = x0 + rc; x < x1 - rc; x += 5) add({x, height, z1});
    for (int k = 0; k < 4; ++k) {
        float a = Mathf::Deg2Rad * 22.5f * k;
        add({x1 - rc + rc * std::sin(a), height, z1 - rc + rc * std::cos(a)});
    }
    for (float z = z1 - rc; z > z0 + rc; z -= 5) add({x1, height, z});
    for (int k = 0; k < 4; ++k) {
        float a = Mathf::Deg2Rad * (90 + 22.5f * k);
        add({x1 - rc + rc * std::sin(a), height, z0 + rc + rc * std::cos(a)});
    }
    for (float x = x1 - rc; x > x0 + rc; x -= 5) add({x, height, z0});
    for (int k = 0; k < 4; ++k) {
        float a = Mathf::Deg2Rad * (180 + 22.5f * k);
        add({x0 + rc + rc * std::sin(a), height, z0 + rc + rc * std::cos(a)});
    }
    for (float z = z0 + rc; z < z1 - rc; z += 5) add({x0, height, z});
    for (int k = 0; k < 4; ++k) {
        float a = Mathf::Deg2Rad * (270 + 22.5f * k);
        add({x0 + rc + rc * std::sin(a), height, z1 - rc + rc * std::cos(a)});
    }
    GameObject* go = GameObject::Create("Tram");
    go->SetActive(false);
    go->SetTag("Traffic");
    go->SetLayer(20);
    go->transform()->SetPositionAndRotation(rig.loop[0], Quaternion::LookRotation({1, 0, 0}));
    go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    go->AddComponent<BoxCollider>()->SetSize({2.4f, 3, 10});
    rig.tram = go->AddComponent<Tram>();
    for (Transform* t : loop->transform()->children()) rig.tram->waypoints.emplace_back(t);
    rig.tram->currentWaypoint = 1;
    GameObject* ray = GameObject::Create("RayF", go->transform());
    ray->transform()->SetLocalPosition({0, 1.2f, 5.3f});
    rig.tram->ray_F = ray->transform();
    rig.tram->myLayerMask = 1 << 0;
    go->SetActive(true);
    return rig;
}

} // namespace

// Lap after lap the tram keeps to its loop at the rails' height: it goes on
// from the last point to the first, never put back or dropped.
TEST_F(TrafficTest, TramKeepsToItsLoop) {
    TramRig rig = MakeTram();
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 60 * 120; ++i) {
        Tick();
        const float y = Pos(rig.tram).y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_GE(rig.tram->Laps(), 3);
    EXPECT_LT(rig.tram->Straying(), 1.0f);
    EXPECT_NEAR(lowest, 0.15f, 1e-3f);
    EXPECT_NEAR(highest, 0.15f, 1e-3f);
    EXPECT_NEAR(rig.tram->Speed(), 5, 0.3f);
}

// It stops for its red light and anything within 6 m in front, and starts
// again on green and once the way is clear.
TEST_F(TrafficTest, TramStopsForRedAndForWhatIsAhead) {
    TramRig rig = MakeTram();
    Lights l = Junction(2);
    SemaforPart* stop = l.parts[1];
    stop->transform()->SetPosition({60, 1.5f, 20});
    stop->GetComponent<BoxCollider>()->SetSize({4, 3, 4});
    stop->gameObject()->SetLayer(22);
    Tick();
    l.semafor->Force(1, "red");
    while (!rig.tram->semafor && Time::time < 40) {
        Tick();
        if (stop->isOn) l.semafor->Force(1, "red");
    }
    ASSERT_TRUE(rig.tram->semafor);
    TickSeconds(3);
    EXPECT_LT(rig.tram->Speed(), 0.01f);
    EXPECT_GT(Pos(rig.tram).z, 20) << "stopped in the trigger, coming south";
    l.semafor->Force(1, "green");
    TickSeconds(3);
    EXPECT_GT(rig.tram->Speed(), 1);
    EXPECT_FALSE(rig.tram->semafor);
    // A box on the loop ahead.
    while (!(Pos(rig.tram).x < 40 && Pos(rig.tram).z < 1) && Time::time < 120) Tick();
    GameObject* block = Body(Pos(rig.tram) + Vector3(-10, 1, 0), "Untagged", {2, 2, 2});
    TickSeconds(4);
    EXPECT_TRUE(rig.tram->obstacle);
    EXPECT_LT(rig.tram->Speed(), 0.01f);
    EXPECT_GT(Pos(rig.tram).x - block->transform()->position().x, 5);
    Destroy(block);
    TickSeconds(3);
    EXPECT_FALSE(rig.tram->obstacle);
    EXPECT_GT(rig.tram->Speed(), 1);
}

// ------------------------------------------------------------ street lights

// The halos show while it is night by the controller's clock: at once when
// the lamp starts, then looked at again at most every 10 s.
TEST_F(TrafficTest, StreetLightsByTheClock) {
    FakeSession* main = Main();
    main->night = true;
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->SetActive(false);
    auto* s = lamp->AddComponent<StreetLight>();
    GameObject* halo = GameObject::Create("Halo", lamp->transform());
    s->halos.emplace_back(halo);
    lamp->SetActive(true);
    Tick(2);  // started, and looked again at the first physics step
    EXPECT_TRUE(halo->activeSelf());
    EXPECT_TRUE(s->Lit());
    main->night = false;
    TickSeconds(9);
    EXPECT_TRUE(halo->activeSelf()) << "not looked at again yet";
    TickSeconds(1.5f);
    EXPECT_FALSE(halo->activeSelf());
    main->night = true;
    TickSeconds(10.5f);
    EXPECT_TRUE(halo->activeSelf());
}

// The colour grading follows the setting: 1 on, 0 off, other values leave it.
TEST_F(TrafficTest, CheckLightsFollowsTheSetting) {
    for (auto [value, before, after] : {std::tuple{1, false, true}, std::tuple{0, true, false},
                                        std::tuple{7, true, true}, std::tuple{7, false, false}}) {
        KeyStore::SetInt("lightsnextgen", value);
        GameObject* cam = GameObject::Create("Cam");
        auto* grading = cam->AddComponent<ColorGrading>();
        grading->SetEnabled(before);
        GameObject* go = GameObject::Create("CheckLights");
        go->SetActive(false);
        go->AddComponent<CheckLights>()->nextGenLights = grading;
        go->SetActive(true);
        Tick();
        EXPECT_EQ(grading->enabled(), after) << value;
    }
}
