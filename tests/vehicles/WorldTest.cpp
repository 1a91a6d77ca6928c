// A vehicle and the world: fuel, world points, crashes, work and the combine.
#include "VehicleFixture.h"
#include "cameras/CamTouchExt.h"
#include "cameras/CameraController.h"
#include "fieldwork/Farm.h"
#include "platform/core/Log.h"
#include "platform/physics/Collision.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/scene/ParticleSystem.h"
#include "platform/vehiclephysics/SoundController.h"
#include "platform/anim/Animator.h"
#include "platform/weather/WeatherController.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include "vehicles/AutoDrive.h"
#include "vehicles/Point.h"

using namespace furrow;
using namespace furrow::test;

namespace {

// An implement that counts what the vehicle asks of it.
class CountingImplement : public Trailer {
public:
    // Plain counters, not flags, so the tests can tell one call from several: starts is compared
    // with the number of ticked frames, and stops with exactly one.
    int starts = 0, stops = 0;
    void StartAction() override { ++starts; }
    void StopAction() override { ++stops; }
};

// Hears what the vehicles announce.
struct Hearer : Behaviour {
    // Each list fills only after a test subscribes the matching handler, so the same type can
    // stand by unsubscribed while the log output is checked first.
    std::vector<VehicleCrashed> crashes;
    std::vector<PedestrianHit> hits;
    std::vector<AchievementEarned> achievements;
    void OnCrash(const VehicleCrashed& e) { crashes.push_back(e); }
    void OnHit(const PedestrianHit& e) { hits.push_back(e); }
    void OnAchievement(const AchievementEarned& e) { achievements.push_back(e); }
};

} // namespace

// Base for the tests that drive one tractor through trigger zones. The helpers place things by
// hand and the tests set trailer and current_farm directly, so a rule can be checked without
// hitching or driving there.
class World : public VehicleTest {
protected:
    Vehicle* v = nullptr;

    // The base SetUp must come first: it sets the asset root and creates the engine that Ground
    // and Spawn rely on. The ground precedes the vehicle so that the first tick already has
    // something under the wheels.
    void SetUp() override {
        VehicleTest::SetUp();
        Ground();
        v = Spawn("tractor0");
        Tick();
    }

    // A world trigger with a tag, and a marker when it is a service point.
    GameObject* Trigger(const char* tag, Vector3 at, Vector3 size = {8, 4, 8}) {
        GameObject* go = GameObject::Create(std::string("Trigger_") + tag);
        go->SetTag(tag);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(size);
        // Raises the box by half its height so that it stands on `at` instead of being sunk
        // halfway: with the default height of 4 the centre is at 2 and the volume spans 0 to 4.
        box->SetCenter({0, size.y / 2, 0});
        return go;
    }
    Point* ServicePoint(const char* tag, Vector3 at) {
        GameObject* go = Trigger(tag, at);
        // The marker is a separate child, so it can be switched off while the trigger object
        // itself stays active.
        GameObject* marker = GameObject::Create("Marker", go->transform());
        Point* p = go->AddComponent<Point>();
        p->to_hide = marker;
        return p;
    }
    // The trigger reaches 20 m to each side of `at`, so fields 100 m apart do not overlap. The
    // seven-digit price makes the label show two thousands separators.
    Farm* Field(int id, Vector3 at) {
        GameObject* go = Trigger("farm", at, {40, 4, 40});
        Farm* f = go->AddComponent<Farm>();
        f->farm_id = id;
        f->farm_price = 1234567;
        return f;
    }
    // Kinematic and parked away from the origin, so it neither falls nor gets in the vehicle's
    // way. It is not hitched; a test assigns it to v->trailer itself.
    CountingImplement* Implement(int id) {
        GameObject* go = GameObject::Create("Implement" + std::to_string(id));
        go->transform()->SetPosition({30, 0, -30});
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* t = go->AddComponent<CountingImplement>();
        t->trailer_id = id;
        return t;
    }
    // Jumps instead of driving, so no trigger between the two places is touched. Clearing the
    // velocity keeps earlier motion from carrying the vehicle off the spot, and the three frames
    // let trigger entries and exits arrive before the caller checks them.
    void MoveTo(Vector3 p) {
        v->transform()->SetPosition(p);
        v->rigidbody->SetVelocity(Vector3::zero());
        Tick(3);
    }
};

// --------------------------------------------------------------- fuel

TEST_F(World, RunningEngineBurnsOneUnitEveryFourSeconds) {
    v->current_fuel_left = 100;
    v->fuel_tank_capacity = 200;
    // A unit goes at the first frame more than 4 s after the last one.
    TickSeconds(40.5f);
    // At 60 frames a second the first frame past 4 s is the 241st, about 4.02 s, so ten units take
    // about 40.2 s and the eleventh would go near 44.2 s. That leaves 100 - 10 = 90, and 90 / 200
    // is the 0.45 checked next.
    EXPECT_FLOAT_EQ(v->current_fuel_left, 90);
    EXPECT_NEAR(v->fuel_percent, 0.45f, 1e-6);
    v->engine_on = false;
    TickSeconds(30);
    EXPECT_FLOAT_EQ(v->current_fuel_left, 90) << "a stopped engine burns nothing";
    v->engine_on = true;
    // 3.9 s and then 0.2 s straddle the four-second mark. Had the 30 s standing still been
    // counted, the unit would already be gone at the first check.
    TickSeconds(3.9f);
    EXPECT_FLOAT_EQ(v->current_fuel_left, 90) << "a restarted engine runs four seconds for a unit";
    TickSeconds(0.2f);
    EXPECT_FLOAT_EQ(v->current_fuel_left, 89);
}

TEST_F(World, ParkedVehicleRunningDryStopsSilently) {
    for (float fuel : {1.0f, 0.5f}) {  // a half unit (after a rescue) still ends in a stop
        SCOPED_TRACE(fuel);
        // Undoes what the previous pass's stop changed, so each check below sees the effect of
        // this pass. The handbrake and headlights start in the opposite state from the one
        // expected.
        v->engine_on = true;
        v->SetEngineSounds(true);
        Adapter(*v).handbrakeValue = 0;
        v->Headlights(1);
        v->current_fuel_left = fuel;
        TickSeconds(4.2f);
        // One unit off 1.0 leaves 0, while 0.5 holds less than a whole unit, so the check allows
        // for zero or below.
        EXPECT_LE(v->current_fuel_left, 0);
        EXPECT_FALSE(v->engine_on);
        EXPECT_FALSE(v->soundController->playsounds);
        EXPECT_EQ(Adapter(*v).handbrakeValue, 1);
        EXPECT_EQ(v->headlight_phase, 0);
        EXPECT_FALSE(v->stop_engine->isPlaying()) << "no stop sound for a parked vehicle";
    }
}

TEST_F(World, DrivenVehicleRunningDryStopsThroughTheController) {
    Vehicle* other = Spawn("tractor1", {20, 0.05f, 0});
    // The driven vehicle sits at index 1 so that the test does not pass merely because index 0 is
    // the default. The ample fuel of the other one shows that the stop reaches just the vehicle
    // that ran dry.
    MainGameplay* m = Main({other, v}, 1);
    Tick();
    v->current_fuel_left = 1;
    other->current_fuel_left = 1000;
    TickSeconds(4.2f);
    EXPECT_FALSE(v->engine_on);
    EXPECT_TRUE(v->stop_engine->isPlaying()) << "the controller's stop plays the stop sound";
    EXPECT_EQ(Adapter(*v).gas, 0);
    EXPECT_TRUE(other->engine_on);
    (void)m;
}

// ------------------------------------------------------------ points

TEST_F(World, ServicePointsActOnEntryAndTheirMarkersReturnOnLeaving) {
    MainGameplay* m = Main({v});
    Point* gas = ServicePoint("point_gas", {0, 0, 40});
    // The zones are 8 m deep and 40 m apart, covering z 36 to 44 and 76 to 84, so the vehicle has
    // left the first by the time it is inside the second.
    Point* animals = ServicePoint("point_animals", {0, 0, 80});
    Tick();
    v->current_fuel_left = v->fuel_tank_capacity - 100;  // a full tank is offered nothing
    MoveTo({0, 0.05f, 40});
    EXPECT_FALSE(gas->to_hide->activeSelf());
    EXPECT_EQ(v->current_point.get(), gas);
    EXPECT_TRUE(m->Panel_Fuel_0->active) << "engine running: the player is asked to stop it";
    MoveTo({0, 0.05f, 80});
    EXPECT_FALSE(v->current_point.get() == gas);
    EXPECT_TRUE(m->Panel_Animals->active);
    EXPECT_FALSE(gas->to_hide->activeSelf()) << "the marker comes back 3 s after leaving";
    // The move itself took three frames, 0.05 s; with 3.2 s more the total is past the 3 s delay,
    // while the check just above fell well inside it.
    TickSeconds(3.2f);
    EXPECT_TRUE(gas->to_hide->activeSelf());
    EXPECT_FALSE(animals->to_hide->activeSelf());
    MoveTo({0, 0.05f, 200});
    EXPECT_FALSE(v->current_point);
}

TEST_F(World, WoodAndHayLoadOnlyTheTrailersThatCarryThem) {
    MainGameplay* m = Main({v});
    ServicePoint("point_wood", {0, 0, 40});
    ServicePoint("point_hay", {0, 0, 80});
    struct Row { int id; float grain; bool wood, hay; };
    // Trailers 14 and 15 take both loads even with grain on board. 24 takes wood when empty and
    // nothing otherwise, 25 gives up hay but not wood once it holds grain, and 7 takes neither.
    const Row rows[] = {{13, 0, true, true},  {14, 30, true, true}, {24, 0, true, false},
                        {24, 5, false, false}, {25, 0, true, true},  {25, 5, true, false},
                        {15, 0, true, true},   {15, 20, true, true}, {7, 0, false, false}};
    Tick();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        SCOPED_TRACE(r.grain);
        for (const char* tag : {"point_wood", "point_hay"}) {
            // A new trailer for every tag, because wood_loaded and the visible load would
            // otherwise carry over from the pass before.
            Trailer* t = Machine(r.id, {-40, 0, 0});
            t->Logs = GameObject::Create("Logs", t->transform());
            t->Hays = GameObject::Create("Hays", t->transform());
            t->Logs->SetActive(false);
            t->Hays->SetActive(false);
            t->percent_loaded = r.grain;
            v->trailer = t;
            // Closes the panel a previous pass may have opened, so that finding it active means
            // this entry opened it.
            m->Panel_WoodHays->Hide(false);
            // Going through string_view compares the characters; comparing two const char*
            // directly would compare addresses.
            const bool wood = std::string_view(tag) == "point_wood";
            MoveTo({0, 0.05f, wood ? 40.0f : 80.0f});
            const bool loads = wood ? r.wood : r.hay;
            // The one flag is set for hay as well as wood, so it is checked for both tags; which
            // load was taken shows in Logs and Hays.
            EXPECT_EQ(t->wood_loaded, loads) << tag;
            EXPECT_EQ((wood ? t->Logs : t->Hays)->activeSelf(), loads) << tag;
            EXPECT_FALSE((wood ? t->Hays : t->Logs)->activeSelf()) << tag;
            EXPECT_EQ(m->Panel_WoodHays->active, loads) << tag;
            // Leaves the zone again, so that the next pass makes a real entry.
            MoveTo({0, 0.05f, 0});
        }
    }
}

TEST_F(World, EnteringAFieldOffersItOnlyWhenNotOwned) {
    MainGameplay* m = Main({v});
    Farm* owned = Field(0, {0, 0, 60});
    Farm* other = Field(1, {100, 0, 60});
    Level::SetOwnedFarm(0, 1);
    // Entering the first field moves the step from 2 to 3. The second field must then leave it at
    // 3, which shows that the step advances for step 2 and not for every field entered.
    Level::SetTutorial(2);
    Tick();
    MoveTo({0, 0.05f, 60});
    EXPECT_EQ(v->current_farm.get(), owned);
    EXPECT_FALSE(m->Panel_UnlockCurrentFarm->active);
    EXPECT_TRUE(m->Panels_Tutorial[2]->active) << "tutorial step 2 is shown on any field";
    EXPECT_EQ(Level::GetTutorial(), 3);
    MoveTo({100, 0.05f, 60});
    EXPECT_EQ(v->current_farm.get(), other);
    EXPECT_TRUE(m->Panel_UnlockCurrentFarm->active);
    EXPECT_EQ(m->hud.val_unlock_farm_price->text(), "1,234,567 §");
    EXPECT_EQ(Level::GetTutorial(), 3);
}

TEST_F(World, WaterSplashesUnderTheWheelsWithoutPilingUp) {
    Vehicle* other = Spawn("tractor1", {40, 0.05f, 0});
    (void)other;
    Trigger("Water", {0, 0, 60}, {20, 3, 20});
    Tick();
    // Counted after both vehicles, the water and one tick are in place, so any growth comes from
    // what happens in the water.
    const size_t before = engine->objects().size();
    MoveTo({0, 0.05f, 60});
    EXPECT_TRUE(v->inWater);
    TickSeconds(20);
    EXPECT_LE(engine->objects().size(), before + 16) << "splash copies are reused";
    // Without this lower bound the limit above would also hold if no splash had ever been created.
    EXPECT_GT(engine->objects().size(), before);
    MoveTo({0, 0.05f, 0});
    EXPECT_FALSE(v->inWater);
}

// One compound vehicle overlapping one trigger with several colliders
// enters it once and leaves it once.
TEST_F(World, SeveralCollidersEnterAPointOnce) {
    MainGameplay* m = Main({v});
    Point* gas = ServicePoint("point_gas", {0, 0, 40});
    Tick();
    MoveTo({0, 0.05f, 40});
    // Closed by hand while the vehicle stays inside. If switching a collider off and on counted as
    // a new entry, the panel would open again and the last check would catch it.
    m->Panel_Fuel_0->Hide(false);
    // The hitch trigger leaves while the body stays: still inside.
    v->trailer_attach->gameObject()->SetActive(false);
    Tick(2);
    EXPECT_EQ(v->current_point.get(), gas);
    v->trailer_attach->gameObject()->SetActive(true);
    Tick(2);
    EXPECT_FALSE(m->Panel_Fuel_0->active) << "not asked again";
}

// ------------------------------------------------------------ crashes

class Crashes : public World {
protected:
    GameObject* other = nullptr;
    // A hand-filled contact passed straight to OnCollisionEnter, so layer, tag and contact count
    // can be chosen without staging a real impact. Its pointers all lead to the same obstacle, so
    // changes made through `other` show in the next call.
    Collision hit;

    void SetUp() override {
        World::SetUp();
        other = GameObject::Create("Obstacle");
        auto* box = other->AddComponent<BoxCollider>();
        hit.collider = box;
        hit.gameObject = other;
        hit.transform = other->transform();
        hit.contactCount = 3;
    }
    // A counted crash switches cruise control off: that is what we watch.
    bool Counted(int layer, int contacts = 3) {
        other->SetLayer(layer);
        hit.contactCount = contacts;
        // Switched on again before every touch, since a counted one turns it off; finding it off
        // afterwards therefore means this very touch was counted.
        v->cruiseControl = true;
        v->cruise_speed = 5;
        v->OnCollisionEnter(hit);
        return !v->cruiseControl;
    }
};

TEST_F(Crashes, TouchesLessThanTwoSecondsApartCountOnce) {
    TickSeconds(2.1f);
    EXPECT_TRUE(Counted(0));
    TickSeconds(1.0f);
    EXPECT_FALSE(Counted(0));
    TickSeconds(0.9f);
    EXPECT_FALSE(Counted(0)) << "1.9 s after the last crash";
    TickSeconds(0.2f);
    // This is 1.0 + 0.9 + 0.2 = 2.1 s after the counted touch but just 0.2 s after the last
    // ignored one, so an ignored touch must not restart the two seconds.
    EXPECT_TRUE(Counted(0));
}

TEST_F(Crashes, LayersDecideWhatCounts) {
    struct Row { int layer, contacts; bool counts; };
    // Layers 17 and 24 are ignored even with three contacts, while one contact is enough on layer
    // 11. Layer 0 is refused here for having no contacts, as the test above counts it with three.
    const Row rows[] = {{17, 3, false}, {24, 3, false}, {11, 1, true}, {0, 0, false}, {8, 4, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.layer);
        // Puts every row beyond the two-second limit, so that a refusal comes from the layer or
        // the contacts and not from the time.
        TickSeconds(2.1f);
        EXPECT_EQ(Counted(r.layer, r.contacts), r.counts);
    }
}

TEST_F(Crashes, PushingAgainstAWallCountsOncePerTwoSeconds) {
    TickSeconds(2.1f);
    GameObject* wall = GameObject::Create("Wall");
    // Half its height of 3 puts the wall's foot on the ground, and with a depth of 1 its near face
    // is at z = 7.5, in the vehicle's path.
    wall->transform()->SetPosition({0, 1.5f, 8});
    wall->AddComponent<BoxCollider>()->SetSize({10, 3, 1});
    Adapter(*v).GearForward();
    Adapter(*v).gas = 1;
    int counted = 0;
    // Starting from the current value means just later changes are counted as crashes; -1 marks
    // that none has been seen yet.
    float last = v->last_update_crash, first = -1;
    for (int i = 0; i < 60 * 20; ++i) {
        Tick();
        if (v->last_update_crash != last) {
            if (first < 0) first = Time::time;
            ++counted;
            last = v->last_update_crash;
        }
    }
    ASSERT_GE(counted, 1) << "the wall was hit";
    // The first crash counts at once and each further one needs 2 s more. If 5 s remain after the
    // first, 5 / 2 cuts down to 2, plus 1 allows three, at 0, 2 and 4 s.
    EXPECT_LE(counted, static_cast<int>((Time::time - first) / 2.0f) + 1) << "never twice within 2 s";
}

// Driven into a wall, the vehicle shakes the exterior view for half a
// second; from the cab view nothing shakes.
TEST_F(Crashes, ACrashShakesTheExteriorViewOnly) {
    GameObject* camera = GameObject::Create("MainCamera");
    CamTouchExt* ext = camera->AddComponent<CamTouchExt>();
    CameraController* cam = camera->AddComponent<CameraController>();
    Hearer* hearer = GameObject::Create("Hearer")->AddComponent<Hearer>();
    Events<VehicleCrashed>::Subscribe<&Hearer::OnCrash>(hearer);
    ASSERT_EQ(cam->curr_cam, 0);
    TickSeconds(2.1f);
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 1.5f, 8});
    wall->AddComponent<BoxCollider>()->SetSize({10, 3, 1});
    Adapter(*v).GearForward();
    Adapter(*v).gas = 1;
    // Stops in the frame the first crash is heard, with 10 s as the limit, so the shake is read at
    // its starting strength before it can fade.
    for (int i = 0; i < 60 * 10 && hearer->crashes.empty(); ++i) Tick();
    ASSERT_EQ(hearer->crashes.size(), 1u) << "the wall was hit";
    EXPECT_EQ(hearer->crashes[0].vehicle, v);
    EXPECT_GT(hearer->crashes[0].strength, 0.5f) << "the touch's speed";
    EXPECT_FLOAT_EQ(ext->shake, CameraController::kCrashShake);

    // Cleared so that any shake found below must come from the second crash. That crash is still
    // announced, which shows that the view affects the camera and not the event.
    ext->shake = 0;
    cam->curr_cam = 1;
    TickSeconds(2.1f);
    EXPECT_TRUE(Counted(0));
    EXPECT_EQ(hearer->crashes.size(), 2u);
    EXPECT_EQ(ext->shake, 0) << "the cab view does not shake";
}

// A pedestrian hit is told to the traffic; while the traffic's walkers are
// not there the log says so.
TEST_F(Crashes, APedestrianHitIsToldToTheTraffic) {
    {
        // This part runs before anyone subscribes to PedestrianHit, because the log line is what
        // stands in for a missing listener.
        LogCapture log;
        other->SetTag("TrafficHuman");
        TickSeconds(2.1f);
        Counted(Vehicle::kLayerPedestrian);
        EXPECT_TRUE(log.Contains("pedestrians are not yet available"));
    }
    Hearer* hearer = GameObject::Create("Hearer")->AddComponent<Hearer>();
    Events<PedestrianHit>::Subscribe<&Hearer::OnHit>(hearer);
    struct Row { const char* tag; int layer; bool heard, crossing; };
    // A hit is told when both the layer and the tag fit: a pedestrian tag on layer 0 and an
    // untagged object on layer 11 stay unheard. The tag alone decides at_crossing.
    const Row rows[] = {{"TrafficHuman", 11, true, false}, {"HumanTrecere", 11, true, true},
                        {"TrafficHuman", 0, false, false}, {"Untagged", 11, false, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        SCOPED_TRACE(r.layer);
        hearer->hits.clear();
        other->SetTag(r.tag);
        TickSeconds(2.1f);
        Counted(r.layer);
        // An assertion, not an expectation, because the lines below read hits[0] and would run
        // past an empty list.
        ASSERT_EQ(hearer->hits.size(), r.heard ? 1u : 0u);
        if (!r.heard) continue;
        EXPECT_EQ(hearer->hits[0].vehicle, v);
        EXPECT_EQ(hearer->hits[0].touched, other);
        EXPECT_EQ(hearer->hits[0].at_crossing, r.crossing);
    }
}

// A truck that takes a load of wood earns the wood-haul achievement; a
// tractor does not. Without the games services the log says so.
TEST_F(World, ATruckLoadingWoodEarnsItsAchievement) {
    ServicePoint("point_wood", {0, 0, 40});
    Hearer* hearer = GameObject::Create("Hearer")->AddComponent<Hearer>();
    Vehicle* truck = Spawn("truck0", {-60, 0.05f, 0});
    Tick();
    for (Vehicle* driver : {v, truck}) {
        SCOPED_TRACE(driver->veh_id);
        // Both vehicles get the same empty trailer 24, so the vehicle is the one thing that can
        // make the difference.
        Trailer* t = Machine(24, {-40, 0, 0});
        t->Logs = GameObject::Create("Logs", t->transform());
        driver->trailer = t;
        // A capture per vehicle keeps the tractor's log apart from the truck's.
        LogCapture log;
        driver->transform()->SetPosition({0, 0.05f, 40});
        driver->rigidbody->SetVelocity(Vector3::zero());
        Tick(3);
        ASSERT_TRUE(t->wood_loaded);
        EXPECT_EQ(log.Contains("achievements: not yet available; 'wood by truck'"), driver == truck);
        // Each goes back to its own place, which frees the loading point before the truck arrives
        // and lets the truck enter it afresh later.
        driver->transform()->SetPosition({driver == v ? 0.0f : -60.0f, 0.05f, 0});
        Tick(3);
    }
    // Subscribed after the log checks, since those depend on nobody listening. The truck then
    // needs another trailer, as the previous one is already loaded.
    Events<AchievementEarned>::Subscribe<&Hearer::OnAchievement>(hearer);
    Trailer* t = Machine(24, {-40, 0, 0});
    truck->trailer = t;
    truck->transform()->SetPosition({0, 0.05f, 40});
    Tick(3);
    ASSERT_EQ(hearer->achievements.size(), 1u);
    EXPECT_EQ(hearer->achievements[0].achievement, Achievement::WoodByTruck);
}

// The wipers sweep while they are switched on and park at the end of the
// sweep under way; rain on a running machine switches them, and they park
// once it stops.
TEST_F(World, WipersSweepInTheRainAndPark) {
    ASSERT_TRUE(v->wipers_anim);
    Transform* pivot = v->wipers_anim->transform()->Find("PivotL");
    ASSERT_NE(pivot, nullptr);
    auto angle = [&] {
        float z = pivot->localEulerAngles().z;
        // Maps 0 to 360 onto -180 to 180, so 310 becomes -50. Otherwise a sweep passing below zero
        // would jump to a large angle and the "less than parked - 45" checks would fail.
        return z > 180 ? z - 360 : z;
    };
    const float parked = angle();
    EXPECT_EQ(v->wipers_anim->currentState(), "Idle");
    v->WiperSwitch();
    EXPECT_TRUE(v->wipers_on);
    TickSeconds(0.6f);
    EXPECT_EQ(v->wipers_anim->currentState(), "Move");
    EXPECT_LT(angle(), parked - 45) << "half way through a sweep";
    v->WiperSwitch();
    EXPECT_FALSE(v->wipers_on);
    TickSeconds(1.5f);
    EXPECT_EQ(v->wipers_anim->currentState(), "Stop");
    EXPECT_NEAR(angle(), parked, 0.5f);

    // Rain.
    MainGameplay* m = Main({v});
    auto* weather = GameObject::Create("Weather")->AddComponent<WeatherController>();
    m->weather_controller = weather;
    // The weather is changed directly and the wipers follow in the vehicle's own frame update, so
    // one tick is enough. Types 2 and 3 serve as rain in this test and type 4 as dry.
    weather->weatherType = 2;
    Tick();
    EXPECT_TRUE(v->wipers_on);
    TickSeconds(0.6f);
    EXPECT_LT(angle(), parked - 45);
    weather->weatherType = 4;
    TickSeconds(1.5f);
    EXPECT_FALSE(v->wipers_on);
    EXPECT_NEAR(angle(), parked, 0.5f);
    // A stopped engine keeps them parked in the rain.
    weather->weatherType = 3;
    v->engine_on = false;
    TickSeconds(1);
    EXPECT_FALSE(v->wipers_on);
}

// ------------------------------------------------------------ working

TEST_F(World, WorkNeedsAnImplementOnAnOwnedField) {
    Farm* f = Field(0, {0, 0, 0});
    CountingImplement* t = Implement(7);
    struct Row { bool implement, field, owned, works; };
    // The first three rows each lack exactly one condition. The working row comes last because it
    // switches automatic shifting off, and resetting `working` by hand does not switch it back on
    // as Work(false) does.
    const Row rows[] = {{false, true, true, false}, {true, false, true, false}, {true, true, false, false},
                        {true, true, true, true}};
    for (const Row& r : rows) {
        v->working = false;
        v->trailer = r.implement ? t : nullptr;
        v->current_farm = r.field ? f : nullptr;
        Level::SetOwnedFarm(0, r.owned ? 1 : 0);
        v->Work(true);
        EXPECT_EQ(v->working, r.works);
        EXPECT_EQ(Gearbox(*v).automatic, !r.works) << "automatic shifting is off while working";
    }
}

TEST_F(World, WorkingActsEveryFrameAtHalfSpeedAndStopsOnce) {
    Farm* f = Field(0, {0, 0, 0});
    Level::SetOwnedFarm(0, 1);
    CountingImplement* t = Implement(7);
    v->trailer = t;
    v->current_farm = f;
    v->Work(true);
    Tick(30);
    // Exactly one action per frame: Work(true) itself must not add a start, or the count would be
    // 31.
    EXPECT_EQ(t->starts, 30);
    EXPECT_FLOAT_EQ(v->maxSpeed, v->init_maxSpeed * 0.5f);
    // `working` stays set here; leaving the field just suspends the action, which is why
    // Work(false) below still has one stop to send.
    v->current_farm = nullptr;  // off the field: no action, full speed
    Tick(10);
    EXPECT_EQ(t->starts, 30);
    EXPECT_FLOAT_EQ(v->maxSpeed, v->init_maxSpeed);
    v->Work(false);
    EXPECT_EQ(t->stops, 1);
    EXPECT_FALSE(v->working);
    EXPECT_TRUE(Gearbox(*v).automatic);
}

TEST_F(World, AutomaticDrivingOnlyWhileWorkingAndEndsWithIt) {
    Farm* f = Field(0, {0, 0, 0});
    Level::SetOwnedFarm(0, 1);
    GameObject* path = GameObject::Create("Path");
    f->auto_drive_waypoints = path->transform();
    // The children of the path object are the points to drive to, so this single child, 20 m
    // ahead, is the whole route.
    GameObject::Create("P0", path->transform())->transform()->SetPosition({0, 0, 20});
    CountingImplement* t = Implement(7);
    t->trailer_collider = GameObject::Create("TrailerCollider", t->transform());
    v->trailer = t;
    v->current_farm = f;
    v->AutoDrive();
    EXPECT_FALSE(v->auto_driving) << "not working: no automatic driving";
    v->Work(true);
    v->AutoDrive();
    EXPECT_TRUE(v->auto_driving);
    EXPECT_TRUE(v->auto_drive_script->driving);
    EXPECT_EQ(Adapter(*v).AutoPilot(), v->auto_drive_script.get()) << "the path follower holds wheel and pedals";
    EXPECT_FALSE(t->trailer_collider->activeSelf());
    // Releases the player's pedal, so the speed measured below has to come from the path follower.
    Adapter(*v).gas = 0;
    TickSeconds(1);
    EXPECT_GT(ForwardSpeed(*v), 0.5f) << "it drives towards the point through the engine";
    EXPECT_GT(Gearbox(*v).gear(), 1);
    v->Work(false);
    EXPECT_FALSE(v->auto_driving);
    EXPECT_FALSE(v->auto_drive_script->driving);
    EXPECT_EQ(Adapter(*v).AutoPilot(), nullptr) << "the player drives again";
    EXPECT_TRUE(t->trailer_collider->activeSelf());
    // No frame runs between Work(false) and this check, so the velocity must be cleared within the
    // call, not by braking.
    EXPECT_EQ(v->rigidbody->velocity(), Vector3::zero());
}

TEST_F(World, FullCombineStopsWorkingAndDrivingItself) {
    Vehicle* c = Spawn("combina0", {60, 0.05f, 0});
    Farm* f = Field(0, {60, 0, 0});
    Level::SetOwnedFarm(0, 1);
    GameObject* path = GameObject::Create("Path");
    GameObject::Create("P0", path->transform())->transform()->SetPosition({60, 0, 30});
    f->auto_drive_waypoints = path->transform();
    CountingImplement* header = Implement(20);
    header->isHeader = true;
    Tick();
    c->trailer = header;
    c->current_farm = f;
    c->Work(true);
    c->AutoDrive();
    // One unit short of full must not end the work; the next assignment reaches the capacity
    // exactly, which must. The stop comes from the frame update, hence the tick after it.
    c->combine_harvest_progress = c->combine_capacity - 1;
    Tick(10);
    EXPECT_TRUE(c->working);
    EXPECT_FLOAT_EQ(c->GetCombineProgress(), (c->combine_capacity - 1) / c->combine_capacity);
    c->combine_harvest_progress = c->combine_capacity;
    Tick();
    EXPECT_FALSE(c->working);
    EXPECT_FALSE(c->auto_driving);
    EXPECT_EQ(header->stops, 1);
    // Twice the capacity would give 2 as a plain ratio, so the result has to be limited to 1.
    c->combine_harvest_progress = c->combine_capacity * 2;
    EXPECT_FLOAT_EQ(c->GetCombineProgress(), 1);
}

TEST_F(World, UnloadMarkerShowsWhileTheDrivenTractorPullsAGrainTrailer) {
    Vehicle* c = Spawn("combina0", {60, 0.05f, 0});
    MainGameplay* m = Main({v, c}, 0);
    Tick();
    GameObject* marker = c->combine_unload_point.get();
    EXPECT_FALSE(marker->activeSelf());
    for (int id : {13, 14, 25, 15, 7}) {
        v->trailer = Machine(id);
        Tick();
        EXPECT_EQ(marker->activeSelf(), id == 13 || id == 14 || id == 15 || id == 25) << id;
    }
    // The loop ended on 7, which hides the marker by itself. With 13 hitched again, the changed
    // currVehicle is the one reason left for it to be hidden.
    v->trailer = Machine(13);
    m->currVehicle = 1;  // driving the combine itself
    Tick();
    EXPECT_FALSE(marker->activeSelf());
}

// The grain pours once the auger has swung out over the trailer, not on the
// way out; unloading called off before then pours nothing.
TEST_F(World, CombineUnloadsWithItsStream) {
    Vehicle* c = Spawn("combina1", {60, 0.05f, 0});
    Tick();
    c->UnloadCombine(true);
    EXPECT_FALSE(c->unload_particles->isPlaying()) << "the auger is still folded";
    TickSeconds(1);
    EXPECT_FALSE(c->unload_particles->isPlaying()) << "the auger is still swinging out";
    // 1 s plus 1.3 s makes 2.3 s since the order, by which time the stream must be running.
    TickSeconds(1.3f);
    EXPECT_TRUE(c->unload_particles->isPlaying());
    c->UnloadCombine(false);
    EXPECT_FALSE(c->unload_particles->isPlaying());
    TickSeconds(3);
    c->UnloadCombine(true);
    TickSeconds(0.5f);
    c->UnloadCombine(false);
    // Waits well past the 2.3 s after which the grain poured above, so a start left pending by the
    // cancelled order would show up.
    TickSeconds(3);
    EXPECT_FALSE(c->unload_particles->isPlaying()) << "called off on the way out";
}

TEST_F(World, DetachingWhileTheDustPlaysClearsIt) {
    Farm* f = Field(0, {0, 0, 0});
    Level::SetOwnedFarm(0, 1);
    CountingImplement* t = Implement(7);
    auto* dust = GameObject::Create("Dust", t->transform())->AddComponent<ParticleSystem>();
    // Stopped before it is handed over, so that finding it playing later means the work started
    // it.
    dust->Stop();
    t->dust.push_back(dust);
    v->trailer = t;
    v->current_farm = f;
    v->Work(true);
    Adapter(*v).GearForward();
    Adapter(*v).gas = 1;
    TickSeconds(3);
    ASSERT_TRUE(v->play_dust) << "working off-road above 5 km/h raises dust";
    EXPECT_TRUE(dust->isPlaying());
    v->trailer = nullptr;  // the implement lets go
    // Set by hand in place of Work(false), so no regular stop runs and the next frame update has
    // to cope with dust still flagged and no trailer.
    v->working = false;
    Tick();
    EXPECT_FALSE(v->play_dust);
    EXPECT_TRUE(dust->isPlaying()) << "a detached implement's dust is not the vehicle's to stop";
    EXPECT_FLOAT_EQ(v->maxSpeed, v->init_maxSpeed) << "the rest of the frame update ran";
}

// The implements' moving parts: working, the plough's shares go down, the
// seeder's row markers and the sprayer's boom fold out; when the work stops
// they come back.
TEST_F(World, ImplementsOpenWhileWorkingAndCloseAfter) {
    for (const char* name : {"plug0", "semanatoare0", "sprayer0"}) {
        SCOPED_TRACE(name);
        GameObject* go = Instantiate(Resources::Load(std::string("Vehicles/") + name),
                                     v->transform()->position() - v->transform()->forward() * 6.0f,
                                     v->transform()->rotation());
        ASSERT_NE(go, nullptr);
        Trailer* t = go->GetComponent<Trailer>();
        Tick();
        t->Attach(v);
        ASSERT_TRUE(t->animator);
        Transform* moving = t->animator->transform()->GetChild(0);
        // Adds position and angles into one vector, so a part that slides and a part that turns
        // can be checked the same way. Metres and degrees are mixed, so the result serves for
        // comparing poses and not as a distance.
        auto pose = [&] { return moving->localPosition() + moving->localEulerAngles(); };
        const Vector3 before = pose();
        Farm* f = Field(0, v->transform()->position() - Vector3{20, 0, 20});
        Level::SetOwnedFarm(0, 1);
        v->current_farm = f;
        v->Work(true);
        ASSERT_TRUE(v->working);
        TickSeconds(2);
        EXPECT_EQ(t->animator->currentState(), t->open_animation);
        const Vector3 open = pose();
        EXPECT_GT((open - before).magnitude(), 0.2f) << "the part moved";
        v->Work(false);
        TickSeconds(2);
        EXPECT_EQ(t->animator->currentState(), t->close_animation);
        EXPECT_LT((pose() - before).magnitude(), 0.01f) << "and is back where it rested";
        // Unhitched before it is destroyed, so the vehicle does not go into the next pass still
        // coupled to it. The tick at the end puts a frame between this implement and the next one
        // in the same place.
        t->Detach();
        furrow::Destroy(go);
        furrow::Destroy(f->gameObject());
        Tick();
    }
}
