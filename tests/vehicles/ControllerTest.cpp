// The driver-input adapter: what the input query hands the car controller,
// and a tractor driven through it on a flat road.
#include "VehicleFixture.h"
#include "fieldwork/Farm.h"

using namespace furrow;
using namespace furrow::test;

namespace {

// The starting values lie outside what the tests expect back. GetInput fills the fields by
// reference, so one it left unwritten would show up as -1, -9 or -5. start begins as true so that
// an expected false must really have been written.
struct Query {
    float throttle = -1, brake = -1, steer = -9, handbrake = -1, clutch = -1;
    bool start = true;
    int gear = -5;
};

} // namespace

class Adapter_ : public VehicleTest {
protected:
    Vehicle* v = nullptr;
    VehicleController* a = nullptr;

    void SetUp() override {
        VehicleTest::SetUp();
        Ground();
        v = Spawn("tractor0");
        a = v->vehicleController.get();
        Tick();
    }
    // Asks the adapter directly, without running a frame. This is not a plain read: a query can
    // use up a gear request, clear start_engine and write steer, so two calls in a row may answer
    // differently.
    Query Ask() {
        Query q;
        a->GetInput(q.throttle, q.brake, q.steer, q.handbrake, q.clutch, q.start, q.gear);
        return q;
    }
};

TEST_F(Adapter_, PassesTheDriversInputs) {
    a->gas = 0.7f;
    a->brakeValue = 0.3f;
    a->handbrakeValue = 1;
    a->clutch = 1;
    a->start_engine = true;
    // In mode 1 the steer value set by hand is passed through. Mode 0 would work it out from the
    // tilt and overwrite it.
    Level::SetDrivingMode(1);
    a->RefreshSteeringMode();
    a->steer = -0.4f;
    Query q = Ask();
    EXPECT_FLOAT_EQ(q.throttle, 0.7f);
    EXPECT_FLOAT_EQ(q.brake, 0.3f);
    EXPECT_FLOAT_EQ(q.handbrake, 1);
    EXPECT_FLOAT_EQ(q.steer, -0.4f);
    EXPECT_FLOAT_EQ(q.clutch, 0) << "the clutch pedal counts only in the real mode";
    EXPECT_FALSE(q.start) << "the start request counts only with realmode";
    // No RefreshSteeringMode follows, so the clutch and the start request have to obey the new
    // mode from the next query on.
    Level::SetDrivingMode(3);
    a->realmode = true;
    Gearbox(*v).StopEngine();  // stalled: a request turns the starter
    a->start_engine = true;
    q = Ask();
    EXPECT_FLOAT_EQ(q.clutch, 1);
    EXPECT_TRUE(q.start);
    Gearbox(*v).StartEngineImmediate();
    EXPECT_FALSE(Ask().start) << "the request ends once the engine runs";
    EXPECT_FALSE(a->start_engine);
}

TEST_F(Adapter_, SteeringModesSetTheSmoothing) {
    struct Row { int mode; int sliders; float steerResponse, steerRelease, throttleResponse; };
    // Read before the first refresh, and required to be above zero so that a kept response can be
    // told from a cleared one. The rows that clear it come last, so no row relies on a refresh
    // bringing it back.
    const float configured = a->throttleResponseTime;
    ASSERT_GT(configured, 0);
    const Row rows[] = {{1, 0, 2, 1, configured}, {0, 0, 0, 0, configured}, {2, 1, 0, 0, 0}, {3, 0, 0, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        Level::SetDrivingMode(r.mode);
        Level::SetSliderPedals(r.sliders);
        a->RefreshSteeringMode();
        EXPECT_EQ(a->drivingMode, r.mode);
        EXPECT_FLOAT_EQ(a->steerResponseTime, r.steerResponse);
        EXPECT_FLOAT_EQ(a->steerReleaseTime, r.steerRelease);
        EXPECT_FLOAT_EQ(a->throttleResponseTime, r.throttleResponse);
    }
}

// Tilt steering weakens with speed: at 200 in the display unit, half.
TEST_F(Adapter_, TiltSteersLessWhenFast) {
    Level::SetDrivingMode(0);
    a->RefreshSteeringMode();
    a->steerSensitivity = 1.5f;
    Input::SetAcceleration({0.4f, 0, 0});
    a->vehicleSpeed = 0;
    MainGameplay::paused = true;  // the speeds keep what they were set to
    // At rest the tilt of 0.4 times the sensitivity of 1.5 gives 0.6. At 200 the factor is one
    // half, giving 0.3, and the query also stores that result in a->steer.
    EXPECT_NEAR(Ask().steer, 0.6f, 1e-6);
    a->vehicleSpeed = 200;
    EXPECT_NEAR(Ask().steer, 0.3f, 1e-6);
    EXPECT_NEAR(a->steer, 0.3f, 1e-6);
    // paused is static and outlives the test, so it is put back. The checks above are EXPECTs,
    // which let the test run on to this line even when they fail.
    MainGameplay::paused = false;
}

TEST_F(Adapter_, GearRequestIsPassedOnce) {
    Query q = Ask();
    EXPECT_EQ(q.gear, Gearbox(*v).gear()) << "a new adapter requests nothing";
    a->GearReverse();
    EXPECT_EQ(Ask().gear, 0);
    // True means that no request is waiting: the query has just handed over the reverse request
    // and marked it as used.
    EXPECT_TRUE(a->changed_gear);
    EXPECT_EQ(Ask().gear, Gearbox(*v).gear()) << "afterwards the gearbox's own gear stands";
    a->realmode = true;
    EXPECT_EQ(Ask().gear, Gearbox(*v).gear()) << "outside the real mode the automatic shifts as it will";
    Level::SetDrivingMode(3);
    EXPECT_EQ(Ask().gear, 1) << "into the real mode at a standstill: neutral";
    a->GearReverse();
    EXPECT_EQ(Ask().gear, 0);
    EXPECT_EQ(Ask().gear, 0) << "in the real mode realmode repeats the request every frame";
}

TEST_F(Adapter_, GasAtAStandstillEngagesFirstGear) {
    // The first row meets every condition for engaging first gear, which is index 2. Each row
    // after it breaks exactly one of them, so a failure points at the condition that is no longer
    // honoured.
    struct Row { bool manual; int lastRequest; bool cruise; float speed; float gas; int gear; };
    const Row rows[] = {
        {false, 1, false, 0, 1, 2},    // neutral: first gear
        {true, 1, false, 0, 1, 1},     // a manual gearbox stays
        {false, 0, false, 0, 1, 1},    // the last request was reverse
        {false, 1, true, 0, 1, 1},     // cruise control on
        {false, 1, false, 6, 1, 1},    // already moving
        {false, 1, false, 0, 0.1f, 1}, // gas not pressed past 0.1
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.manual << r.lastRequest << r.cruise << r.speed << r.gas);
        Gearbox(*v).SetGearImmediate(1);
        a->manual = r.manual;
        a->gear_to_change = r.lastRequest;
        // Marks the request as already used, so that gear_to_change counts only as the memory of
        // the last one. Left false, the query would pass it on as a new request.
        a->changed_gear = true;
        v->cruiseControl = r.cruise;
        a->gas = r.gas;
        // Paused before the speed is set, because a running adapter would replace it with the
        // measured one.
        MainGameplay::paused = true;
        a->vehicleSpeed = r.speed;
        EXPECT_EQ(Ask().gear, r.gear);
        MainGameplay::paused = false;
    }
}

TEST_F(Adapter_, SpeedReadsInTheChosenUnit) {
    a->GearForward();
    a->gas = 1;
    // Gives up after 1200 frames, 20 seconds at 60 a second. The ASSERT below catches a tractor
    // that never got going, for which the unit checks would compare zeros.
    for (int i = 0; i < 60 * 20 && a->vehicleSpeed_Km < 15; ++i) Tick();
    a->mph = 1;
    Tick();
    const float kmh = a->vehicleSpeed_Km;
    ASSERT_GT(kmh, 10);
    // The displayed speed uses 0.62 and vehicleSpeed_Mi uses 0.621371. At 15 km/h that is 9.3
    // against 9.3206, far more than the tolerance, so the two factors cannot be merged.
    EXPECT_NEAR(a->vehicleSpeed, kmh * 0.62f, 1e-4);
    EXPECT_NEAR(a->vehicleSpeed_Mi, kmh * 0.621371f, 1e-4);
    EXPECT_NEAR(kmh, Gearbox(*v).roadSpeed() * 3.6f, 0.5f);
    a->mph = 0;
    Tick();
    EXPECT_FLOAT_EQ(a->vehicleSpeed, a->vehicleSpeed_Km);
    MainGameplay::paused = true;
    const float held = a->vehicleSpeed;
    // Full braking for a second would pull a live reading down, so an unchanged value shows that
    // the readout is really held.
    a->gas = 0;
    a->brakeValue = 1;
    TickSeconds(1);
    EXPECT_FLOAT_EQ(a->vehicleSpeed, held) << "paused: the speeds keep their last values";
    MainGameplay::paused = false;
}

TEST_F(Adapter_, ManualShiftsStopAtTheEnds) {
    Drivetrain& d = Gearbox(*v);
    d.SetGearImmediate(d.gearCount() - 1);
    // Set to true as a probe: a shift that is accepted clears it, and one refused at the end of
    // the range leaves it alone.
    a->changed_gear = true;
    a->ManualUp();
    EXPECT_TRUE(a->changed_gear) << "no gear above the top one";
    a->ManualDown();
    EXPECT_FALSE(a->changed_gear);
    EXPECT_EQ(a->gear_to_change, d.gearCount() - 2);
    d.SetGearImmediate(0);
    a->changed_gear = true;
    a->ManualDown();
    EXPECT_TRUE(a->changed_gear) << "nothing below reverse";
    // No frame has run, so the gearbox is still in reverse, and one step up from 0 requests
    // neutral, 1.
    a->ManualUp();
    EXPECT_EQ(a->gear_to_change, 1);
}

// ----------------------------------------------------------- on the road

class Driving : public VehicleTest {
protected:
    Vehicle* v = nullptr;
    void SetUp() override {
        VehicleTest::SetUp();
        Ground("track");
        v = Spawn("tractor0");
        // Half a second for the tractor to settle on the road before the forward gear is
        // requested.
        Tick(30);
        Adapter(*v).GearForward();
    }
};

TEST_F(Driving, PullsAwayInFirstShiftsUpAndHoldsItsTopSpeed) {
    Adapter(*v).gas = 1;
    TickSeconds(1);  // the gear goes in over the shift time
    EXPECT_EQ(Gearbox(*v).gear(), 2);
    EXPECT_GT(Adapter(*v).vehicleSpeed_Km, 1);
    int highest = 0;
    for (int i = 0; i < 60 * 20; ++i) {
        Tick();
        highest = std::max(highest, Gearbox(*v).gear());
        // Checked in every frame, so a brief overshoot during a shift fails too, not only a wrong
        // final speed.
        EXPECT_LE(v->rigidbody->speed(), v->init_maxSpeed + 0.05f);
    }
    EXPECT_EQ(highest, Gearbox(*v).gearCount() - 1) << "up through every gear";
    // init_maxSpeed is in metres per second: 10 would read as 36 km/h.
    EXPECT_NEAR(Adapter(*v).vehicleSpeed_Km, v->init_maxSpeed * 3.6f, 1.0f);
}

TEST_F(Driving, WorkingHalvesTheTopSpeed) {
    GameObject* field = GameObject::Create("Field");
    Farm* f = field->AddComponent<Farm>();
    Level::SetOwnedFarm(f->farm_id, 1);
    // The machine is assigned directly, without hitching it. Trailer, owned farm and current farm
    // are all in place before Work(true) is called.
    v->trailer = Machine(7, {0, 0, -60});
    v->current_farm = f;
    v->Work(true);
    Adapter(*v).gas = 1;
    TickSeconds(15);
    EXPECT_NEAR(v->rigidbody->speed(), v->init_maxSpeed * 0.5f, 0.05f);
    v->Work(false);
    TickSeconds(15);
    // Only 90 percent is asked for, since the tractor has to pick up speed again from half within
    // these 15 seconds.
    EXPECT_GT(v->rigidbody->speed(), v->init_maxSpeed * 0.9f);
}

TEST_F(Driving, BrakeStopsAndTheGearButtonReverses) {
    Adapter(*v).gas = 1;
    TickSeconds(10);
    // Taken just before braking. The tractor runs along z, so the difference afterwards is the
    // braking distance. The check for 30 km/h, about 8.3 m/s, makes sure there is real speed to
    // lose.
    const float z = v->transform()->position().z;
    ASSERT_GT(Adapter(*v).vehicleSpeed_Km, 30);
    Adapter(*v).gas = 0;
    Adapter(*v).brakeValue = 1;
    TickSeconds(6);
    EXPECT_LT(Adapter(*v).vehicleSpeed_Km, 0.5f);
    EXPECT_LT(v->transform()->position().z - z, 25) << "stopped within 25 m";
    EXPECT_TRUE(v->brakelights);
    // Released only after the brake lights were checked, and before reversing, which a held brake
    // would prevent.
    Adapter(*v).brakeValue = 0;
    Adapter(*v).GearReverse();
    Adapter(*v).gas = 1;
    TickSeconds(4);
    EXPECT_EQ(Gearbox(*v).gear(), 0);
    EXPECT_LT(ForwardSpeed(*v), -1) << "backwards";
    EXPECT_TRUE(v->rearlights);
}
