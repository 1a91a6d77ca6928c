// Trailers, hitches, points and implements, with contacts handed to them as
// the physics world would (a collider of the other object).
#include "FieldworkFixture.h"

#include "fieldwork/CornHeader.h"
#include "fieldwork/Plow.h"
#include "fieldwork/Seeder.h"
#include "fieldwork/Sprayer.h"
#include "fieldwork/Trailer.h"
#include "fieldwork/TrailerAttach.h"
#include "fieldwork/WheatHeader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/scene/ParticleSystem.h"
#include "vehicles/Point.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"

using namespace furrow;
using namespace furrow::test;

namespace {

// Builds bare vehicles, machines and triggers in code, with only the parts the tests need, and
// calls the contact handlers directly. The order of contacts is therefore exactly the order of the
// calls. A test ticks between building its objects and their first contact.
class MachinesTest : public FieldworkTest {
protected:
    // A tagged trigger object (a point, a field's trigger, a combine's spout).
    Collider* Trigger(const std::string& tag, Transform* parent = nullptr) {
        // A parent is passed when the trigger has to belong to something, as a spout belongs to
        // its combine; without one the trigger stands alone in the scene.
        GameObject* go = GameObject::Create(tag + "_trigger", parent);
        go->SetTag(tag);
        auto* c = go->AddComponent<BoxCollider>();
        c->SetIsTrigger(true);
        return c;
    }

    // The three flags decide what the vehicle may tow. A combine is the vehicle with all of them
    // false, which is why the tests make one with MakeVehicle("Combine", false).
    Vehicle* MakeVehicle(const char* name, bool tractor, bool other = false, bool pickup = false) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Vehicle* v = go->AddComponent<Vehicle>();
        v->isTractor = tractor;
        v->isOther = other;
        v->isPickup = pickup;
        Transform* hitch = GameObject::Create("Hitch", go->transform())->transform();
        // Both attach fields point at this one transform, 0.7 m up and 2.5 m behind the origin, so
        // the place where a trailer is put is known exactly.
        hitch->SetLocalPosition({0, 0.7f, -2.5f});
        v->vehicle_attach = hitch;
        v->trailer_attach = hitch;
        return v;
    }

    // The id matters as much as the type T: grain, wood and cargo handling depend on it, so
    // callers pick ids on purpose. The hitch child has no offset, which makes the machine's origin
    // its hitch point.
    template <typename T> T* MakeMachine(int id, bool onlyCombines = false, bool pickup = false) {
        GameObject* go = GameObject::Create("Machine" + std::to_string(id));
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        T* t = go->AddComponent<T>();
        t->trailer_id = id;
        GameObject* hitch = GameObject::Create("Hitch", go->transform());
        auto* ta = hitch->AddComponent<TrailerAttach>();
        ta->only_combines = onlyCombines;
        ta->pickup_compatibility = pickup;
        GameObject* heap = GameObject::Create("Heap", go->transform());
        // The heap starts hidden so that a test can tell when loading shows it.
        heap->SetActive(false);
        t->pamant_bena = heap;
        return t;
    }

    // The vehicle's hitch collider touching the machine's hitch trigger.
    void TouchHitch(Vehicle* v, Trailer* t) {
        // The collider is a child of the vehicle because the hitch handler gets nothing but the
        // collider and has to find the vehicle from it. It is made for one touch and then
        // destroyed, so repeated touches do not pile up colliders on the vehicle.
        GameObject* g = GameObject::Create("HitchCollider", v->transform());
        g->SetTag("Vehicle_Attach");
        auto* c = g->AddComponent<BoxCollider>();
        t->attach()->OnTriggerEnter(*c);
        Destroy(g);
    }

    // A started field with a grid of ripe plants of the seed type.
    Farm* ReadyField(int seed) {
        // Status, crop and stage go into Level before the field is made, so that the field is
        // built from them. Stage 3 is the ripe, standing plant that the headers cut to stage 4.
        Level::SetFarmStatus(0, 4);
        Level::SetSeedType(0, seed);
        Level::SetPlantsStage(0, 3);
        Farm* f = MakeField(0, false, {0, 0, 0});
        TickUntilBuilt(f);
        return f;
    }

    // A collider of the plant's look for that stage, tagged as the templates tag them.
    Collider* PlantCollider(Plant* p, const std::string& tag) {
        // The tag picks the model: "cut_plant" takes the cut look, any other tag the standing one.
        // The tag is written to the model itself, so a later call for the same look replaces it,
        // while an existing box is reused.
        GameObject* model = tag == "cut_plant" ? p->planta_taiata.get() : p->planta_mare.get();
        model->SetTag(tag);
        auto* c = model->GetComponent<BoxCollider>();
        return c ? c : model->AddComponent<BoxCollider>();
    }
};

} // namespace

// Each case gets its own vehicle and trailer, so an earlier hitching cannot block a later one. The
// ids run from 13 to 19.
TEST_F(MachinesTest, HitchingFollowsTheVehicleKinds) {
    struct Case { bool tractor, other, pickup, onlyCombines, pickupOk, hitches; const char* what; };
    const Case cases[] = {
        {true, false, false, false, false, true, "a tractor hitches a trailer"},
        {true, false, false, true, false, false, "a tractor never hitches a header"},
        {false, false, false, true, false, true, "a combine hitches a header"},
        {false, false, false, false, false, false, "a combine hitches no trailer"},
        {false, true, false, false, false, true, "a truck (other) hitches a trailer"},
        {false, false, true, false, false, false, "a pickup needs a compatible trailer"},
        {false, false, true, false, true, true, "a pickup hitches a compatible trailer"},
    };
    int id = 13;
    for (const Case& c : cases) {
        Vehicle* v = MakeVehicle("V", c.tractor, c.other, c.pickup);
        Trailer* t = MakeMachine<Trailer>(id++, c.onlyCombines, c.pickupOk);
        Tick();
        TouchHitch(v, t);
        // Comparing with the expected flag checks refusals as well as successes, and the two lines
        // together show that vehicle and trailer agree about the link.
        EXPECT_EQ(t->vehicle.get() == v, c.hitches) << c.what;
        EXPECT_EQ(v->trailer.get() == t, c.hitches) << c.what;
    }
}

// The four limits are all different numbers, so a swing or twist value copied to the wrong side of
// the joint would fail the test.
TEST_F(MachinesTest, HitchingMakesAJointWithTheTrailersLimitsAndDetachingUndoesIt) {
    Vehicle* v = MakeVehicle("Tractor", true);
    Trailer* t = MakeMachine<Trailer>(13);
    t->swing_limit1 = 50;
    t->swing_limit2 = 6;
    t->high_twist = 7;
    t->low_twist = -9;
    GameObject* plate = GameObject::Create("Plate", t->transform());
    GameObject* foot = GameObject::Create("Foot", t->transform());
    t->info_plate = plate;
    t->foot = foot;
    Tick();
    TouchHitch(v, t);
    ASSERT_EQ(v->trailer.get(), t);
    CharacterJoint* j = t->trailer_joint.get();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->gameObject(), v->gameObject()) << "the joint sits on the vehicle";
    EXPECT_EQ(j->connectedBody(), t->GetComponent<Rigidbody>());
    EXPECT_FLOAT_EQ(j->swing1Limit().limit, 50);
    EXPECT_FLOAT_EQ(j->swing2Limit().limit, 6);
    EXPECT_FLOAT_EQ(j->highTwistLimit().limit, 7);
    EXPECT_FLOAT_EQ(j->lowTwistLimit().limit, -9);
    // The towed body has to be dynamic for the joint to pull it; a kinematic body ignores joint
    // forces. Detaching parks it as kinematic again.
    EXPECT_FALSE(t->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(plate->activeSelf());
    EXPECT_FALSE(foot->activeSelf());
    Vector3 hitchAt = v->vehicle_attach->position();
    // The vehicle stands at the origin, so the expected place is (0, 0.7, -2.5). The trailer's own
    // origin lands there because its hitch child has no offset.
    EXPECT_LT(Vector3::Distance(t->transform()->position(), hitchAt), 1e-3f) << "moved onto the hitch point";

    t->Detach();
    Tick();
    EXPECT_FALSE(v->trailer);
    EXPECT_FALSE(t->vehicle);
    EXPECT_FALSE(t->trailer_joint);
    EXPECT_EQ(v->GetComponent<CharacterJoint>(), nullptr);
    EXPECT_TRUE(t->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(plate->activeSelf());
    EXPECT_TRUE(foot->activeSelf());
    // With doOnce true again, the hitch is ready for another vehicle.
    EXPECT_TRUE(t->attach()->doOnce);
}

// The touch at 1.9 s is refused and the one at 2.1 s succeeds. The second would fail if a refused
// touch started the two seconds over, so the wait counts from the detaching alone.
TEST_F(MachinesTest, AVehicleThatUnhitchedCannotHitchAgainForTwoSeconds) {
    Vehicle* v = MakeVehicle("Tractor", true);
    Trailer* t = MakeMachine<Trailer>(13);
    Tick();
    TouchHitch(v, t);
    ASSERT_TRUE(t->vehicle);
    t->Detach();
    TickSeconds(1.9f);
    TouchHitch(v, t);
    EXPECT_FALSE(t->vehicle) << "too soon";
    TickSeconds(0.2f);
    TouchHitch(v, t);
    EXPECT_EQ(t->vehicle.get(), v);
}

// The second touch must change neither side: the vehicle keeps its first trailer, and the refused
// one gets no vehicle and keeps its hitch ready.
TEST_F(MachinesTest, AVehicleTowsOneMachineAtATime) {
    Vehicle* v = MakeVehicle("Tractor", true);
    Trailer* a = MakeMachine<Trailer>(13);
    Trailer* b = MakeMachine<Trailer>(14);
    Tick();
    TouchHitch(v, a);
    TouchHitch(v, b);
    EXPECT_EQ(v->trailer.get(), a);
    EXPECT_FALSE(b->vehicle);
    EXPECT_TRUE(b->attach()->doOnce) << "the refused trailer can still be hitched later";
}

// One unit in the trailer costs five in the tank, so 200 in the tank becomes 40 units. A rest
// below five still gives a whole unit and the tank stops at 0 instead of going negative, as with 3
// in the tank. In the last case the trailer goes from 99 to 100 and the tank from 50 to 45, where
// the full trailer ends the loading.
TEST_F(MachinesTest, LoadingFromACombineStopsWhenTheTrailerIsFullOrTheTankEmpty) {
    struct Case { float tank, load, capacity; int ticks; float tankAfter, loadAfter; const char* what; };
    const Case cases[] = {
        {3, 0, 100, 5, 0, 1, "3 units left give one unit and end at 0"},
        {200, 0, 100, 45, 0, 40, "a full tank gives 40 units"},
        {50, 99, 100, 5, 45, 100, "99 takes one more and stops at 100"},
    };
    for (const Case& c : cases) {
        Vehicle* combine = MakeVehicle("Combine", false);
        combine->combine_harvest_progress = c.tank;
        combine->harvested_plant_type = 3;
        Collider* spout = Trigger("point_unload_combine", combine->transform());
        Trailer* t = MakeMachine<Trailer>(13);
        t->percent_loaded = c.load;
        t->trailer_load_capacity = c.capacity;
        Tick();
        t->OnTriggerEnter(*spout);
        EXPECT_TRUE(t->unload_from_combine) << c.what;
        EXPECT_EQ(t->plant_type, 3);
        EXPECT_TRUE(t->pamant_bena->activeSelf());
        // The time allows 0.12 s a step with steps to spare: 45 steps, or 5.4 s, for the 40 units
        // of the second case. The spare steps also show that nothing moves after the end.
        TickSeconds(c.ticks * 0.12f);
        EXPECT_FLOAT_EQ(combine->combine_harvest_progress, c.tankAfter) << c.what;
        EXPECT_FLOAT_EQ(t->percent_loaded, c.loadAfter) << c.what;
        EXPECT_FALSE(t->unload_from_combine) << c.what;
        EXPECT_FALSE(t->combine) << c.what;
        // Both objects go before the next case, so no combine or spout of an earlier case stays in
        // the scene.
        Destroy(combine->gameObject());
        Destroy(t->gameObject());
        Tick();
    }
}

// Each of the four trailers is refused for a different reason: a full load, a wood load, or an id
// (24 and 7) that takes no grain. The last two are empty and carry no wood, so their id alone
// decides.
TEST_F(MachinesTest, ThePointOfACombineIgnoresFullTrailersWoodAndOtherTrailers) {
    Vehicle* combine = MakeVehicle("Combine", false);
    combine->combine_harvest_progress = 100;
    Collider* spout = Trigger("point_unload_combine", combine->transform());
    Trailer* full = MakeMachine<Trailer>(13);
    full->percent_loaded = 100;
    Trailer* wood = MakeMachine<Trailer>(14);
    wood->wood_loaded = true;
    Trailer* log = MakeMachine<Trailer>(24);
    Trailer* plain = MakeMachine<Trailer>(7);  // a machine's id: no grain trailer
    Tick();
    for (Trailer* t : {full, wood, log, plain}) {
        t->OnTriggerEnter(*spout);
        EXPECT_FALSE(t->unload_from_combine) << t->trailer_id;
    }
    // A second of frames shows that no transfer began late; a single unit moved would already
    // lower the tank to 95.
    TickSeconds(1);
    EXPECT_FLOAT_EQ(combine->combine_harvest_progress, 100);
}

// Three units at 50 each bring 150, so the money goes from 1000 to 1150. The first unit is sold
// within 0.12 s and the other two after the second hitching.
TEST_F(MachinesTest, GrainSellsUnitByUnitWhileHitchedAndTheLastUnitEndsTheSale) {
    Level::SetMoney(1000);
    Vehicle* v = MakeVehicle("Tractor", true);
    Trailer* t = MakeMachine<Trailer>(13);
    GameObject* sell = GameObject::Create("Sell");
    sell->SetTag("point_sell");
    Collider* c = sell->AddComponent<BoxCollider>();
    c->SetIsTrigger(true);
    Point* point = sell->AddComponent<Point>();
    GameObject* marker = GameObject::Create("Marker", sell->transform());
    point->to_hide = marker;
    Tick();
    TouchHitch(v, t);
    // The load and its heap are set by hand after hitching, so the sale starts from a known count
    // without a combine.
    t->percent_loaded = 3;
    t->pamant_bena->SetActive(true);
    t->OnTriggerEnter(*c);
    EXPECT_TRUE(t->unload_harvest);
    EXPECT_FALSE(marker->activeSelf()) << "the point's marker hides";
    TickSeconds(0.12f);
    EXPECT_EQ(Level::GetMoney(), 1050);
    // Unhitched, the sale pauses; hitched again it goes on.
    t->Detach();
    TickSeconds(1);
    EXPECT_EQ(Level::GetMoney(), 1050);
    // With the second before it, this makes three seconds since the detaching, past the two
    // seconds in which the vehicle cannot hitch again.
    TickSeconds(2);
    TouchHitch(v, t);
    TickSeconds(1);
    EXPECT_EQ(Level::GetMoney(), 1150) << "50 a unit";
    EXPECT_FLOAT_EQ(t->percent_loaded, 0);
    EXPECT_FALSE(t->unload_harvest);
    EXPECT_FALSE(t->pamant_bena->activeSelf());
    // Another second on the sell point with an empty trailer must bring nothing.
    TickSeconds(1);
    EXPECT_EQ(Level::GetMoney(), 1150);
    t->OnTriggerExit(*c);
    TickSeconds(2.9f);
    EXPECT_FALSE(marker->activeSelf());
    TickSeconds(0.2f);
    EXPECT_TRUE(marker->activeSelf()) << "back 3 s after leaving";
}

// The price is a flat 5000 and does not follow percent_loaded: this trailer has 10, the next one
// sets none, and both bring the same. Clearing wood_loaded is what stops a second sale.
TEST_F(MachinesTest, AWoodOrHayLoadSellsAtOnceAndBlocksGrain) {
    Level::SetMoney(0);
    Collider* sellWood = Trigger("point_sell_wood");
    Collider* sellGrain = Trigger("point_sell");
    Vehicle* v = MakeVehicle("Truck", false, true);
    Trailer* t = MakeMachine<Trailer>(25);
    GameObject* logs = GameObject::Create("Logs", t->transform());
    t->Logs = logs;
    Tick();
    TouchHitch(v, t);
    t->percent_loaded = 10;
    t->wood_loaded = true;
    t->OnTriggerEnter(*sellGrain);
    EXPECT_FALSE(t->unload_harvest) << "wood blocks the grain sale";
    t->OnTriggerEnter(*sellWood);
    EXPECT_EQ(Level::GetMoney(), 5000);
    EXPECT_FALSE(t->wood_loaded);
    EXPECT_FALSE(logs->activeSelf());
    t->OnTriggerEnter(*sellWood);
    EXPECT_EQ(Level::GetMoney(), 5000) << "sold once";
    // Neither of these trailers is hitched, so a wood sale needs no vehicle, unlike the grain
    // sale, which pauses without one. The id still decides: 15 sells and 7 does not.
    Trailer* pickups = MakeMachine<Trailer>(15);
    pickups->wood_loaded = true;
    Trailer* other = MakeMachine<Trailer>(7);
    other->wood_loaded = true;
    Tick();
    pickups->OnTriggerEnter(*sellWood);
    EXPECT_EQ(Level::GetMoney(), 10000) << "the pickup's trailer sells its load too";
    other->OnTriggerEnter(*sellWood);
    EXPECT_EQ(Level::GetMoney(), 10000) << "a machine's id sells nothing";
}

// What a trailer carries besides grain, as the save keeps it, and put back.
TEST_F(MachinesTest, AWoodOrHayLoadIsKeptAsItsCargo) {
    // The cargo is a sum of two bits, 1 for logs and 2 for hay, so 3 means both. Id 14 with hay
    // gives 2 and id 15 with both gives 3.
    struct Case { int id; bool logs, hays; int cargo; };
    for (Case c : {Case{13, true, false, 1}, {14, false, true, 2}, {15, true, true, 3}, {24, true, false, 1},
                   {25, false, false, 0}, {7, true, false, 0}}) {
        SCOPED_TRACE(c.id);
        Trailer* t = MakeMachine<Trailer>(c.id);
        t->Logs = GameObject::Create("Logs", t->transform());
        t->Hays = GameObject::Create("Hays", t->transform());
        t->Logs->SetActive(c.logs);
        t->Hays->SetActive(c.hays);
        t->wood_loaded = c.logs || c.hays;
        Trailer* again = MakeMachine<Trailer>(c.id);
        again->Logs = GameObject::Create("Logs", again->transform());
        again->Hays = GameObject::Create("Hays", again->transform());
        // The second trailer starts with both looks hidden, so whatever shows afterwards was put
        // there by LoadCargo.
        again->Logs->SetActive(false);
        again->Hays->SetActive(false);
        again->LoadCargo(t->Cargo());
        // Id 7 is no trailer: its cargo is put back as nothing.
        EXPECT_EQ(again->Cargo(), c.cargo);
        // One flag stands for both kinds of load, so any cargo other than 0 must set it, or a
        // loaded trailer could not sell after a restore.
        EXPECT_EQ(again->wood_loaded, c.cargo != 0);
        EXPECT_EQ(again->Logs->activeSelf(), (c.cargo & 1) != 0);
        EXPECT_EQ(again->Hays->activeSelf(), (c.cargo & 2) != 0);
    }
}

// The sign has turned for 1 + 10 frames, hence 11 degrees; the turn goes by frames and not by
// seconds.
TEST_F(MachinesTest, APointsMarkerReturnsThreeSecondsAfterTheLastLeaveAndItsSignTurns) {
    GameObject* go = GameObject::Create("Point");
    Point* p = go->AddComponent<Point>();
    GameObject* marker = GameObject::Create("Marker", go->transform());
    GameObject* sign = GameObject::Create("Sign", marker->transform());
    p->to_hide = marker;
    p->rotable = sign->transform();
    Tick();
    Tick(10);
    EXPECT_NEAR(sign->transform()->eulerAngles().y, 11, 0.01f) << "a degree a frame";
    p->Hide();
    Tick(10);
    EXPECT_NEAR(sign->transform()->eulerAngles().y, 11, 0.01f) << "still while hidden";
    p->Unhide();
    TickSeconds(1.5f);
    // This Hide neither cancels nor restarts the return already under way. The marker is still
    // hidden at 1.5 + 1.4 = 2.9 s and shows at 3.1 s, counted from the Unhide.
    p->Hide();  // another enters meanwhile
    TickSeconds(1.4f);
    EXPECT_FALSE(marker->activeSelf());
    TickSeconds(0.2f);
    EXPECT_TRUE(marker->activeSelf());
}

// Tries each implement on all five statuses, 15 combinations, with one StartAction each. A stamp
// far below the 44000 pixels that complete a step cannot change the status, so the status must
// read the same afterwards.
TEST_F(MachinesTest, EachImplementStampsOnlyOnItsOwnStatus) {
    struct Case { const char* kind; int works; };
    for (Case c : {Case{"plough", 0}, {"seeder", 1}, {"sprayer", 2}}) {
        for (int status = 0; status <= 4; ++status) {
            Level::SetFarmStatus(0, status);
            // A crop is chosen in every combination because a seeder without one sows nothing,
            // which would look like a refusal by status.
            Level::SetSeedType(0, 0);
            Farm* f = MakeField(0, false, {0, 0, 0});
            Vehicle* v = MakeVehicle("Tractor", true);
            Trailer* t = nullptr;
            std::string kind = c.kind;
            if (kind == "plough") t = MakeMachine<Plow>(7);
            else if (kind == "seeder") t = MakeMachine<Seeder>(10);
            else t = MakeMachine<Sprayer>(16);
            // On a small field 30 m falls on pixel 93, so even the sprayer's brush, 15 pixels to
            // each side, covers 78 to 108 and lies wholly on the texture. No pixel is lost at an
            // edge and the counts are full squares.
            t->center_of_trailer = MakePoint({30, 0, 30});
            Tick();
            TouchHitch(v, t);
            // The field is set directly here, without a contact with its trigger.
            v->current_farm = f;
            f->paintedPixels = 0;
            t->StartAction();
            // The sprayer's brush reaches 15 pixels to each side, 31 x 31 = 961. The plough's and
            // the seeder's reach 10, 21 x 21 = 441, and the next two lines set their counts.
            int expect = status == c.works ? (kind == "sprayer" ? 961 : 1) : 0;
            if (kind == "plough") expect = status == 0 ? 21 * 21 : 0;
            if (kind == "seeder") expect = status == 1 ? 21 * 21 : 0;
            EXPECT_EQ(f->paintedPixels, expect) << c.kind << " on status " << status;
            EXPECT_EQ(Level::GetFarmStatus(0), status);
            Destroy(f->gameObject());
            Destroy(v->gameObject());
            Destroy(t->gameObject());
            Tick();
        }
    }
}

// A crop of -1 means none is chosen. Ten attempts leave the count at 0, and the same seeder, still
// hitched and on the same field, works as soon as crop 2 is set, so a refusal leaves nothing
// behind that blocks it.
TEST_F(MachinesTest, ASeederWithoutACropSowsNothing) {
    Level::SetFarmStatus(0, 1);
    Level::SetSeedType(0, -1);
    Farm* f = MakeField(0, false, {0, 0, 0});
    Vehicle* v = MakeVehicle("Tractor", true);
    auto* seeder = MakeMachine<Seeder>(10);
    seeder->center_of_trailer = MakePoint({30, 0, 30});
    Tick();
    TouchHitch(v, seeder);
    v->current_farm = f;
    for (int i = 0; i < 10; ++i) seeder->StartAction();
    EXPECT_EQ(f->paintedPixels, 0);
    Level::SetSeedType(0, 2);
    seeder->StartAction();
    EXPECT_EQ(f->paintedPixels, 21 * 21) << "sows once a crop is chosen";
}

// The joint has narrow twist limits only while the machine works: 3 and -3 after StartAction, the
// trailer's own 20 and -20 after StopAction. The joint exists only while hitched, so the hitching
// has to come first.
TEST_F(MachinesTest, WorkingTwistLimitsFollowTheWorkAndSprayPlaysExactlyWhileWorking) {
    Vehicle* v = MakeVehicle("Tractor", true);
    auto* s = MakeMachine<Sprayer>(16);
    s->high_twist = 20;
    s->low_twist = -20;
    s->work_high_twist = 3;
    s->work_low_twist = -3;
    GameObject* nozzle = GameObject::Create("Nozzle", s->transform());
    // The particles are added before the first tick because the machine stops them as it starts
    // up.
    s->spray_particles.push_back(nozzle->AddComponent<ParticleSystem>());
    Tick();
    EXPECT_FALSE(s->spray_particles[0]->isPlaying()) << "stopped before the first frame";
    TouchHitch(v, s);
    s->StartAction();
    EXPECT_FLOAT_EQ(s->trailer_joint->highTwistLimit().limit, 3);
    EXPECT_FLOAT_EQ(s->trailer_joint->lowTwistLimit().limit, -3);
    EXPECT_TRUE(s->spray_particles[0]->isPlaying());
    s->StopAction();
    EXPECT_FLOAT_EQ(s->trailer_joint->highTwistLimit().limit, 20);
    EXPECT_FLOAT_EQ(s->trailer_joint->lowTwistLimit().limit, -20);
    EXPECT_FALSE(s->spray_particles[0]->isPlaying());
}

// The collider's tag decides the result, not the crop of the field, which is the same for all five
// plants. Stubble and wheat go to stage 0, corn and sunflower are knocked down to stage 4, and oat
// stays at 3.
TEST_F(MachinesTest, ThePloughClearsOrKnocksDownPlantsByCrop) {
    struct Case { const char* tag; int from, to; };
    const Case cases[] = {{"cut_plant", 4, 0}, {"Wheat", 3, 0}, {"Corn", 3, 4}, {"Sunflower", 3, 4}, {"Oat", 3, 3}};
    Farm* f = ReadyField(0);
    Vehicle* v = MakeVehicle("Tractor", true);
    auto* plow = MakeMachine<Plow>(7);
    Tick();
    TouchHitch(v, plow);
    int k = 0;
    for (const Case& c : cases) {
        // Every case takes a fresh plant, so what one contact did cannot affect the next case.
        Plant* p = f->PlantAt(k++, 0);
        p->stage = c.from;
        p->SetActivePlant(c.from);
        Collider* col = PlantCollider(p, c.tag);
        v->working = false;
        plow->OnTriggerEnter(*col);
        EXPECT_EQ(p->stage, c.from) << c.tag << ": nothing happens while not working";
        v->working = true;
        plow->OnTriggerEnter(*col);
        EXPECT_EQ(p->stage, c.to) << c.tag;
        // The cut look is active at stage 4 alone, so the look has to change together with the
        // stage.
        EXPECT_EQ(p->GetActivePlant(), c.to == 4) << c.tag;
    }
}

// The tank's limit is 200. A plant is counted first and cut only if the tank is still below the
// limit afterwards: the 199th brings 199 and is cut, the 200th brings 200 and stays. The 201st is
// still counted, so the tank reads 201 while 199 plants are cut.
TEST_F(MachinesTest, AFullTankLeavesThePlantThatFilledItStanding) {
    Farm* f = ReadyField(0);
    Vehicle* combine = MakeVehicle("Combine", false);
    auto* header = MakeMachine<WheatHeader>(20, true);
    Tick();
    TouchHitch(combine, header);
    ASSERT_EQ(header->vehicle.get(), combine);
    combine->working = true;
    int n = 0;
    for (auto& r : f->plants) {
        if (n == 201) break;
        header->OnTriggerEnter(*PlantCollider(r.get(), "Wheat"));
        ++n;
    }
    EXPECT_FLOAT_EQ(combine->combine_harvest_progress, 201);
    EXPECT_EQ(header->number_of_plants, 201);
    EXPECT_EQ(f->CountCutPlants(), 199) << "the 200th and later plants stay standing";
    EXPECT_EQ(f->plants[199]->stage, 3);
    // A second collider of the header touching a cut plant counts nothing.
    header->OnTriggerEnter(*PlantCollider(f->plants[0].get(), "Wheat"));
    EXPECT_EQ(header->number_of_plants, 201);
}

TEST_F(MachinesTest, HeadersCutOnlyTheirCrops) {
    Farm* f = ReadyField(1);
    Vehicle* combine = MakeVehicle("Combine", false);
    auto* wheat = MakeMachine<WheatHeader>(20, true);
    auto* corn = MakeMachine<CornHeader>(18, true);
    Tick();
    TouchHitch(combine, wheat);
    combine->working = true;
    struct Case { const char* tag; bool wheatCuts; };
    int k = 0;
    // All five plants start ripe at stage 3, so stage 4 afterwards can only come from the header.
    // The tag alone makes a plant count as one crop or another.
    for (Case c : {Case{"Wheat", true}, {"Oat", true}, {"Corn", false}, {"Sunflower", false}, {"cut_plant", false}}) {
        Plant* p = f->PlantAt(k++, 1);
        wheat->OnTriggerEnter(*PlantCollider(p, c.tag));
        EXPECT_EQ(p->stage == 4, c.wheatCuts) << "wheat header on " << c.tag;
    }
    wheat->Detach();
    // The combine has just unhitched, so the corn header has to wait out the two seconds.
    TickSeconds(2.1f);
    TouchHitch(combine, corn);
    combine->working = true;
    k = 0;
    for (Case c : {Case{"Wheat", true}, {"Oat", true}, {"Corn", false}, {"Sunflower", false}}) {
        // The corn header gets another row of plants, since some in the first row are already cut.
        Plant* p = f->PlantAt(k++, 2);
        corn->OnTriggerEnter(*PlantCollider(p, c.tag));
        EXPECT_EQ(p->stage == 4, !c.wheatCuts) << "corn header on " << c.tag;
    }
}

// The machine's contacts set the field on its vehicle, and it keeps count of them: two enters and
// one exit leave one contact and the field stays, and the second exit clears it.
TEST_F(MachinesTest, FieldContactsSetTheVehiclesFieldAndLeavingClearsIt) {
    // Tests here that call Work(true) own the field first; the others set the working flag
    // themselves.
    Level::SetOwnedFarm(0, 1);
    Farm* f = MakeField(0);
    auto* fieldTrigger = f->gameObject()->AddComponent<BoxCollider>();
    f->gameObject()->SetTag("farm");
    Vehicle* v = MakeVehicle("Tractor", true);
    auto* plow = MakeMachine<Plow>(7);
    auto* loose = MakeMachine<Sprayer>(16);
    Tick();
    loose->OnTriggerEnter(*fieldTrigger);  // no vehicle: ignored
    TouchHitch(v, plow);
    plow->OnTriggerEnter(*fieldTrigger);
    EXPECT_EQ(v->current_farm.get(), f);
    v->Work(true);
    EXPECT_TRUE(v->working);
    // A second collider of the plough on the field (its working area): the
    // body collider leaving (hidden for auto drive) keeps the field.
    plow->OnTriggerEnter(*fieldTrigger);
    plow->OnTriggerExit(*fieldTrigger);
    EXPECT_EQ(v->current_farm.get(), f);
    plow->OnTriggerExit(*fieldTrigger);
    EXPECT_FALSE(v->current_farm) << "leaving the field clears it, so stamps stop";
}

// The torque is the stronger of brake and handbrake times wheel_brake_torque: half a brake gives
// 0.5 x 2000 = 1000. Together they do not add up, so 0.75 with a full handbrake gives 2000 and not
// 3500.
TEST_F(MachinesTest, AHitchedMachinesWheelsBrakeWithTheTowingVehiclesBrakeAndHandbrake) {
    Vehicle* v = MakeVehicle("Tractor", true);
    auto* vc = v->gameObject()->AddComponent<VehicleController>();
    v->vehicleController = vc;
    Trailer* t = MakeMachine<Trailer>(13);
    t->wheel_brake_torque = 2000;
    WheelCollider* left = GameObject::Create("AxleL", t->transform())->AddComponent<WheelCollider>();
    WheelCollider* right = GameObject::Create("AxleR", t->transform())->AddComponent<WheelCollider>();
    Tick();
    vc->brakeValue = 1;
    Tick(3);
    EXPECT_EQ(left->brakeTorque, 0) << "a parked machine's wheels are left alone";
    TouchHitch(v, t);
    ASSERT_EQ(t->vehicle.get(), v);
    struct Case { float brake, handbrake, torque; };
    for (Case c : {Case{1, 0, 2000}, {0.5f, 0, 1000}, {0, 0, 0}, {0, 1, 2000}, {0.75f, 1, 2000}}) {
        vc->brakeValue = c.brake;
        vc->handbrakeValue = c.handbrake;
        Tick(3);
        EXPECT_NEAR(left->brakeTorque, c.torque, 1e-3f) << "brake " << c.brake << " handbrake " << c.handbrake;
        EXPECT_NEAR(right->brakeTorque, c.torque, 1e-3f) << "brake " << c.brake << " handbrake " << c.handbrake;
    }
    // The last case leaves the handbrake at 1, so the zero torque below comes from the detaching
    // and not from a released brake.
    t->Detach();
    Tick(3);
    EXPECT_EQ(left->brakeTorque, 0) << "unhitched, the vehicle's handbrake no longer holds the machine";
    EXPECT_EQ(right->brakeTorque, 0);
}

// A plant reacts to one pass of one machine once: the corn the plough
// knocks down lies as stubble while the same pass meets it again; a new
// pass (work stopped and started) ploughs the stubble under.
TEST_F(MachinesTest, APassOfThePloughLeavesTheStubbleItMade) {
    Farm* f = ReadyField(1);
    Vehicle* v = MakeVehicle("Tractor", true);
    auto* plow = MakeMachine<Plow>(7);
    Tick();
    TouchHitch(v, plow);
    v->working = true;
    Plant* p = f->PlantAt(3, 3);
    // The two contacts touch different models of the same plant, the standing look and then the
    // cut one. What the pass has already done must therefore be remembered for the plant, not for
    // the collider.
    plow->OnTriggerEnter(*PlantCollider(p, "Corn"));
    ASSERT_EQ(p->stage, 4);
    plow->OnTriggerEnter(*PlantCollider(p, "cut_plant"));
    EXPECT_EQ(p->stage, 4) << "the stubble stays behind the pass that made it";
    EXPECT_TRUE(p->GetActivePlant());
    // Work has to be off for a frame before it goes on again, so that the machine sees the old
    // pass end and the next contact counts as a new one.
    v->working = false;
    Tick();
    v->working = true;
    plow->OnTriggerEnter(*PlantCollider(p, "cut_plant"));
    EXPECT_EQ(p->stage, 0) << "the next pass ploughs it under";
}

// The machine's field is the one it stands on: touching a neighbouring
// field's trigger on the way changes nothing until it has left its own;
// while the vehicle works, its own body brushing a neighbour changes
// nothing either, and the work goes to the machine's field.
TEST_F(MachinesTest, AMachineOnItsFieldStaysOnItBesideAnother) {
    // The fields start at z 0 and z 100 and a small field is 82 m wide, so they do not overlap and
    // a stamp at (30, 30) can only belong to field 0.
    Level::SetOwnedFarm(0, 1);
    Level::SetOwnedFarm(1, 1);
    Farm* f0 = MakeField(0, false, {0, 0, 0});
    Farm* f1 = MakeField(1, false, {0, 0, 100});
    auto trigger = [](Farm* f) {
        f->gameObject()->SetTag("farm");
        return f->gameObject()->AddComponent<BoxCollider>();
    };
    Collider* t0 = trigger(f0);
    Collider* t1 = trigger(f1);
    Vehicle* v = MakeVehicle("Tractor", true);
    auto* plow = MakeMachine<Plow>(7);
    plow->center_of_trailer = MakePoint({30, 0, 30});
    Tick();
    TouchHitch(v, plow);
    plow->OnTriggerEnter(*t0);
    v->Work(true);
    ASSERT_TRUE(v->working);
    // The plough now touches both fields. The first one entered stays its own for as long as that
    // contact lasts.
    plow->OnTriggerEnter(*t1);
    EXPECT_EQ(v->current_farm.get(), f0);
    v->OnTriggerEnter(*t1);  // the tractor's body
    EXPECT_EQ(v->current_farm.get(), f0);
    plow->StartAction();
    EXPECT_GT(f0->paintedPixels, 0) << "the stamp goes to field 0";
    plow->OnTriggerExit(*t1);
    v->OnTriggerExit(*t1);
    EXPECT_EQ(v->current_farm.get(), f0);
    // Not working, the body switches the vehicle's field; the next working
    // frame puts it back on the machine's.
    v->working = false;
    v->OnTriggerEnter(*t1);
    EXPECT_EQ(v->current_farm.get(), f1);
    // Work(true) alone is not relied on here: StartAction follows before the check, and it is the
    // working machine that brings the vehicle back to field 0.
    v->Work(true);
    plow->StartAction();
    EXPECT_EQ(v->current_farm.get(), f0);
    // Leaving field 0 for field 1: field 1 becomes its field.
    plow->OnTriggerEnter(*t1);
    plow->OnTriggerExit(*t0);
    EXPECT_EQ(plow->field(), f1);
    EXPECT_EQ(v->current_farm.get(), f1);
}

// Work ends when the field leaves the status the machine works: a combine
// on a field whose harvest ended, a sprayer on a field that grew ready. A
// machine that started on a field in another status works on.
TEST_F(MachinesTest, WorkStopsOnceTheFieldLeavesTheMachinesStatus) {
    // Machine 20 works status 4 and machine 16 status 2, so both start on their own status and
    // stop when it changes. Machine 7 works status 0 but starts on 4, so the change to 0 must not
    // stop it.
    struct Case { int machine; int from, to; };
    for (Case c : {Case{20, 4, 0}, {16, 2, 4}, {7, 4, 0}}) {
        SCOPED_TRACE(c.machine);
        Level::SetOwnedFarm(0, 1);
        Level::SetFarmStatus(0, c.from);
        Level::SetSeedType(0, 0);
        Farm* f = MakeField(0, false, {0, 0, 0});
        Vehicle* v = MakeVehicle("V", c.machine != 20);
        // The casts are needed because the branches of a conditional must agree on one type, and
        // these three are pointers to different classes.
        Trailer* t = c.machine == 20 ? static_cast<Trailer*>(MakeMachine<WheatHeader>(20, true))
                     : c.machine == 16 ? static_cast<Trailer*>(MakeMachine<Sprayer>(16))
                                       : static_cast<Trailer*>(MakeMachine<Plow>(7));
        t->center_of_trailer = MakePoint({-500, 0, -500});  // stamps nothing
        Tick();
        TouchHitch(v, t);
        v->current_farm = f;
        v->Work(true);
        // The first action runs on the old status and the second on the new one. It is the second
        // that has to notice the change and end the work.
        t->StartAction();
        Level::SetFarmStatus(0, c.to);
        t->StartAction();
        // The plough (works 0) started on a ready field: it works on.
        EXPECT_EQ(v->working, c.machine == 7);
        Destroy(f->gameObject());
        Destroy(v->gameObject());
        Destroy(t->gameObject());
        Tick();
    }
}
