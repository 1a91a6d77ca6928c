// Pedestrians (sidestepping, knocked over and whole again), the pedestrian
// crossing's walker, and the bikes' own edges.
#include "TrafficFixture.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/scene/Camera.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include "traffic/AI_Bike.h"
#include "traffic/AI_Human.h"
#include "traffic/AI_TrafficBikes.h"
#include "traffic/AI_TrafficHumans.h"
#include "traffic/Barrier.h"
#include "traffic/Lane.h"
#include "traffic/Semafor.h"
#include "traffic/TrecerePietoni.h"

using namespace furrow;
using namespace furrow::test;

namespace {

Transform* Point(Vector3 at) {
    GameObject* p = GameObject::Create("P");
    p->transform()->SetPosition(at);
    return p->transform();
}

AI_TrafficHumans* Walkers(TrafficTest&, GameObject* camera) {
    GameObject* go = GameObject::Create("AI_TrafficHumans");
    auto* h = go->AddComponent<AI_TrafficHumans>();
    h->player = camera;
    return h;
}

std::vector<Rigidbody*> Parts(const AI_Human& h) {
    std::vector<Rigidbody*> parts;
    h.human->GetComponentsInChildren<Rigidbody>(parts, true);
    return parts;
}

} // namespace

// Two pedestrians meeting on a segment both veer to their right and pass
// without touching; then they walk their line again.
TEST_F(TrafficTest, PedestriansMeetingVeerRight) {
    Pool({"TrafficHuman0", "TrafficHuman1"});
    CameraAt({0, 2, 0});
    AI_TrafficHumans* humans = Walkers(*this, camera);
    humans->waypoints = {Point({0, 0, 0}), Point({0, 0, 40})};
    AI_Human* a = humans->SpawnOn(0, 0);
    AI_Human* b = humans->SpawnOn(0, 1);
    ASSERT_TRUE(a && b);
    a->transform()->SetPositionAndRotation({0, 0, 5}, Quaternion::LookRotation({0, 0, 1}));
    b->transform()->SetPositionAndRotation({0, 0, 35}, Quaternion::LookRotation({0, 0, -1}));
    a->curr_wp = 1;
    b->curr_wp = 0;
    float closest = 1e9f, aRight = 0, bRight = 0;
    bool avoided = false;
    for (int i = 0; i < 60 * 12; ++i) {
        Tick();
        closest = std::min(closest, Vector3::Distance(Pos(a), Pos(b)));
        aRight = std::max(aRight, Pos(a).x);   // a walks north: its right is +x
        bRight = std::max(bRight, -Pos(b).x);  // b walks south: its right is -x
        avoided = avoided || (a->avoid_human && b->avoid_human);
    }
    EXPECT_TRUE(avoided);
    EXPECT_GT(aRight, 0.3f);
    EXPECT_GT(bRight, 0.3f);
    EXPECT_GT(closest, 0.56f) << "their bodies (0.28 m round) never met";
    TickSeconds(20);
    EXPECT_NEAR(Pos(a).x, 0, 0.5f) << "back on its line";
    EXPECT_NEAR(Pos(b).x, 0, 0.5f);
}

// Knocked over by the player's vehicle (the hit heard as an event): the
// walk and the animation stop, the main collider goes, the parts fall and
// lie; the distance check still sends it back; taken again from the pool it
// is whole: upright, walking, its parts out of the world, its collider on.
TEST_F(TrafficTest, KnockedOverAndWholeAgain) {
    Pool({"TrafficHuman3"});
    CameraAt({0, 2, 0});
    AI_TrafficHumans* humans = Walkers(*this, camera);
    humans->waypoints = {Point({10, 0, 0}), Point({10, 0, 30})};
    AI_Human* h = humans->SpawnOn(0, 3);
    ASSERT_NE(h, nullptr);
    Tick(5);
    for (Rigidbody* rb : Parts(*h)) EXPECT_FALSE(rb->enabled()) << "out of the world while walking";
    EXPECT_TRUE(h->Upright());
    std::vector<Vector3> rest;
    for (Rigidbody* rb : Parts(*h)) rest.push_back(rb->transform()->localPosition());

    PedestrianHit hit{nullptr, h->gameObject(), false, Vector3(6, 0, 0)};
    EXPECT_GE(Events<PedestrianHit>::Raise(hit), 1);
    EXPECT_TRUE(h->hit);
    EXPECT_FALSE(h->main_collider->enabled());
    EXPECT_FALSE(h->animator->enabled());
    for (Rigidbody* rb : Parts(*h)) {
        EXPECT_TRUE(rb->enabled());
        EXPECT_FALSE(rb->isKinematic());
    }
    const Vector3 where = Pos(h);
    TickSeconds(3);
    EXPECT_EQ(Pos(h), where) << "no more walking";
    EXPECT_FALSE(h->Upright()) << "lying on the ground";
    EXPECT_TRUE(h->Held()) << "lying there is not standing stuck";
    // Still counted out when the camera goes: also lying down.
    CameraAt({0, 2, 400});
    TickSeconds(3.1f);
    EXPECT_FALSE(h->go);
    EXPECT_EQ(humans->totalHumans, 0);
    EXPECT_EQ(pool->Out(), 0);

    CameraAt({0, 2, 0});
    AI_Human* again = humans->SpawnOn(0, 3);
    ASSERT_EQ(again, h) << "the one copy of the pool";
    EXPECT_FALSE(h->hit);
    EXPECT_TRUE(h->main_collider->enabled());
    EXPECT_TRUE(h->animator->enabled());
    std::vector<Rigidbody*> parts = Parts(*h);
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_FALSE(parts[i]->enabled());
        EXPECT_LT(Vector3::Distance(parts[i]->transform()->localPosition(), rest[i]), 1e-4f) << "pose restored";
    }
    EXPECT_TRUE(h->Upright());
    const Vector3 start = Pos(h);
    TickSeconds(1);
    EXPECT_GT(Vector3::Distance(Pos(h), start), 1.5f) << "walking again";
}

// ------------------------------------------------------------ the crossing walker

namespace {

struct Walker {
    TrecerePietoni* crossing = nullptr;
    GameObject* walker = nullptr;
    PathFollower* path = nullptr;
    GameObject *area = nullptr, *marker = nullptr, *zone0 = nullptr, *zone1 = nullptr;
    Rigidbody* part = nullptr;
};

// A road 8 m wide along x at z 0; the walker crosses at x 0 from z -5 to
// z 5 and back, waiting 2 s at each end; the area reaches 11 m up the road
// either way; zone 0 the south half, zone 1 the north half.
Walker MakeWalker() {
    Walker w;
    GameObject* root = GameObject::Create("Crossing");
    root->SetActive(false);
    w.crossing = root->AddComponent<TrecerePietoni>();
    w.walker = GameObject::Create("Walker", root->transform());
    w.walker->SetTag("HumanTrecere");
    w.walker->SetLayer(11);
    w.walker->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* capsule = w.walker->AddComponent<CapsuleCollider>();
    capsule->SetHeight(1.7f);
    capsule->SetCenter({0, 0.85f, 0});
    w.path = w.walker->AddComponent<PathFollower>();
    w.path->points = {{0, 0.1f, -5}, {0, 0.1f, 5}};
    w.path->speed = 1.4f;
    w.path->waitAtEnds = 2;
    GameObject* model = GameObject::Create("Model", w.walker->transform());
    GameObject* torso = GameObject::Create("Torso", model->transform());
    torso->transform()->SetLocalPosition({0, 1.0f, 0});
    w.part = torso->AddComponent<Rigidbody>();
    torso->AddComponent<BoxCollider>()->SetSize({0.4f, 0.8f, 0.3f});
    w.area = RoadTrigger("Area", "Untagged", {0, 1.5f, 0}, {25, 3, 8}, root->transform());
    w.marker = RoadTrigger("Marker", "Untagged", {0, 1.5f, 0}, {3, 3, 8}, root->transform());
    w.zone0 = RoadTrigger("Zone0", "Untagged", {-5, 1.5f, -2.25f}, {12.5f, 3, 4.5f}, root->transform());
    w.zone1 = RoadTrigger("Zone1", "Untagged", {5, 1.5f, 2.25f}, {12.5f, 3, 4.5f}, root->transform());
    w.crossing->human = w.walker;
    w.crossing->path_script = w.path;
    w.crossing->trigger_masini = w.area->GetComponent<BoxCollider>();
    w.crossing->trigger_om = w.marker->GetComponent<BoxCollider>();
    w.crossing->traffic_stop_0 = w.zone0->GetComponent<BoxCollider>();
    w.crossing->traffic_stop_1 = w.zone1->GetComponent<BoxCollider>();
    w.crossing->main_human_collider = capsule;
    w.crossing->reset_distance = 60;
    root->SetActive(true);
    return w;
}

} // namespace

// From where the walker stands: its zone tagged while it is in it, the
// marker while it is on the road; at the kerb it waits while a car is in
// the crossing's area and goes once the area is clear.
TEST_F(TrafficTest, CrossingWalkerTagsItsZonesAndWaitsAtTheKerb) {
    Walker w = MakeWalker();
    CameraAt({0, 3, -20});
    Tick();
    EXPECT_EQ(w.zone0->tag(), "Untagged");
    EXPECT_EQ(w.marker->tag(), "Untagged");
    EXPECT_FALSE(w.part->enabled()) << "its parts out of the world while it walks";
    bool zone0 = false, zone1 = false, both = false;
    while (w.path->goingForward() && Time::time < 20) {
        Tick();
        const float z = w.walker->transform()->position().z;
        const bool in0 = w.zone0->CompareTag("traffic_stop_trecere");
        const bool in1 = w.zone1->CompareTag("traffic_stop_trecere");
        EXPECT_EQ(in0, z > -4.5f && z < 0) << z;
        EXPECT_EQ(in1, z > 0 && z < 4.5f) << z;
        EXPECT_EQ(w.marker->CompareTag("trecere_pietoni"), z > -4 && z < 4) << z;
        zone0 = zone0 || in0;
        zone1 = zone1 || in1;
        both = both || (in0 && in1);
    }
    EXPECT_TRUE(zone0 && zone1);
    EXPECT_FALSE(both);
    // Waiting on the north pavement: a car stands in the area, held by a lane.
    Pool({"traffic1"});
    auto road = Chain("w", {{-8, 0, -2}, {-2, 0, -2}, {40, 0, -2}, {80, 0, -2}});
    Lane* hold = GameObject::Create("Lane")->AddComponent<Lane>();
    hold->occupied = true;
    AI_Car* car = Car(road[0]);
    car->lane = hold;
    TickSeconds(0.5f);
    ASSERT_LT(Pos(car).x, -4);
    TickSeconds(4);
    EXPECT_TRUE(w.crossing->HeldAtKerb());
    EXPECT_NEAR(w.walker->transform()->position().z, 5, 0.01f) << "still on the kerb after its 2 s";
    hold->occupied = false;
    while (w.crossing->HeldAtKerb() && Time::time < 60) Tick();
    EXPECT_GT(Pos(car).x, 8) << "the car first, out of the area";
    TickSeconds(2.5f);
    EXPECT_LT(w.walker->transform()->position().z, 4.5f) << "then the walker";
}

// Knocked over on the road: it lies there (its zone holds the traffic) as
// long as the camera sees it; once the camera is far away it stands again
// at its start, walking, and its zones are clear.
TEST_F(TrafficTest, CrossingWalkerKnockedOverComesBack) {
    Walker w = MakeWalker();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPositionAndRotation({0, 3, -20}, Quaternion::LookRotation({0, 0, 1}));
    Tick();
    while (w.walker->transform()->position().z < -2 && Time::time < 20) Tick();
    PedestrianHit hit{nullptr, w.walker, true, Vector3(0, 0, 5)};
    EXPECT_GE(Events<PedestrianHit>::Raise(hit), 1);
    EXPECT_TRUE(w.crossing->IsDown());
    EXPECT_FALSE(w.crossing->main_human_collider->enabled());
    EXPECT_TRUE(w.path->paused());
    EXPECT_TRUE(w.part->enabled());
    EXPECT_FALSE(w.part->isKinematic());
    TickSeconds(5);
    EXPECT_TRUE(w.crossing->IsDown()) << "seen from 20 m: it stays down";
    EXPECT_EQ(w.zone0->tag(), "traffic_stop_trecere");
    cam->transform()->SetPosition({0, 3, -200});
    Tick(2);
    EXPECT_FALSE(w.crossing->IsDown());
    EXPECT_TRUE(w.crossing->main_human_collider->enabled());
    EXPECT_FALSE(w.part->enabled());
    EXPECT_NEAR(w.part->transform()->localPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(w.walker->transform()->position().z, -5, 0.05f);
    EXPECT_EQ(w.zone0->tag(), "Untagged");
    TickSeconds(4);
    EXPECT_GT(w.walker->transform()->position().z, -4.5f) << "walking again";
}

// ------------------------------------------------------------------ bikes

// A bike standing right on its waypoint has no way to turn to: it keeps its
// heading (no snap to north, no NaN), and its rider puts a foot down.
TEST_F(TrafficTest, ABikeOnItsTargetKeepsItsHeading) {
    Pool({"bike0"});
    GameObject* go = GameObject::Create("AI_TrafficBike");
    auto* bikes = go->AddComponent<AI_TrafficBikes>();
    bikes->player = camera;
    auto lane = Chain("b", {{0, 0, 0}, {30, 0, 0}, {60, 0, 0}});
    AI_Bike* bike = bikes->SpawnModel(*lane[0], 0);
    ASSERT_NE(bike, nullptr);
    TickSeconds(1);
    // Held at a red light, standing; then its waypoint is where it stands.
    GameObject* red = GameObject::Create("Red");
    SemaforPart* stop = red->AddComponent<SemaforPart>();
    stop->SetRed();
    bike->semafor = stop;
    TickSeconds(2);
    ASSERT_LT(bike->current_speed, 0.1f);
    Waypoint* here = Node("here", Pos(bike));
    Link(here, lane[2]);
    bike->curr_waypoint = here;
    bike->semafor.reset();
    bike->obstacle = false;
    const float yaw = bike->transform()->eulerAngles().y;
    bike->FixedUpdate();
    const Vector3 f = bike->transform()->forward();
    EXPECT_FALSE(std::isnan(f.x) || std::isnan(f.z));
    EXPECT_NEAR(Mathf::DeltaAngle(bike->transform()->eulerAngles().y, yaw), 0, 0.5f);
    EXPECT_NEAR(yaw, 90, 3) << "heading east, as it rode";
    EXPECT_EQ(std::string(bike->RiderState()), "scooter_stop");
}

// A bike that goes back to the pool inside a gate's trigger lets the gate
// close behind it.
TEST_F(TrafficTest, ABikeGoneInsideAGateLetsItClose) {
    Pool({"bike1"});
    GameObject* go = GameObject::Create("AI_TrafficBike");
    auto* bikes = go->AddComponent<AI_TrafficBikes>();
    bikes->player = camera;
    GameObject* g = Trigger("Gate", "barrier", {0, 1.5f, 12}, {6, 3, 8});
    auto* gate = g->AddComponent<Barrier>();
    auto lane = Chain("b", {{0, 0, 0}, {0, 0, 40}, {0, 0, 80}});
    AI_Bike* bike = bikes->SpawnModel(*lane[0], 1);
    ASSERT_NE(bike, nullptr);
    while (gate->BikesInside() == 0 && Time::time < 10) Tick();
    EXPECT_TRUE(gate->IsOpen());
    EXPECT_STREQ(gate->LastClip(), "sliding_gate");
    bike->KillMe();
    EXPECT_EQ(gate->BikesInside(), 0);
    EXPECT_FALSE(gate->IsOpen());
    EXPECT_STREQ(gate->LastClip(), "sliding_gate_close");
}
