// The small parts of a vehicle: automatic driving along a path, gauges,
// rotator, suspension, surfaces, the steering wheel and the sliders.
#include "VehicleFixture.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/scene/Material.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISprite.h"
#include "platform/vehiclephysics/Axles.h"
#include "vehicles/AutoDrive.h"
#include "vehicles/DashBoard.h"
#include "vehicles/PhysicMaterials.h"
#include "vehicles/RotateHead.h"
#include "vehicles/ShowerEffect.h"
#include "vehicles/SliderPedal.h"
#include "vehicles/SliderSensitivity.h"
#include "vehicles/UISteeringWheel.h"
#include "session/Events.h"
#include "session/GameEvents.h"

using namespace furrow;
using namespace furrow::test;

// ------------------------------------------------------------- auto drive

class AutoDriving : public VehicleTest {
protected:
    Vehicle* v = nullptr;
    AutoDrive* ad = nullptr;
    Transform* path = nullptr;

    void SetUp() override {
        VehicleTest::SetUp();
        Ground();
        v = Spawn("tractor1");
        ad = v->auto_drive_script.get();
        path = GameObject::Create("Path")->transform();
        Tick();
    }
    // Child order under the path is the driving order, so the points are given in the order they
    // should be visited. The tests add them before calling Drive, which is where the waypoints are
    // taken up.
    void Points(std::initializer_list<Vector3> ps) {
        for (const Vector3& p : ps) GameObject::Create("P", path)->transform()->SetPosition(p);
    }
};

TEST_F(AutoDriving, StartsAtTheNearestPointWithinReach) {
    struct Row { Vector3 at; int nearest; };
    Points({{0, 0, 100}, {0, 0, 20}, {0, 0, 20}, {0, 0, 4990}});
    // From z = 0 points 1 and 2 are both 20 m away and the earlier one wins. From 90 point 0 is 10
    // m off, and from 4000 point 3 is 990 m off. From 11000 even the nearest is 6010 m away,
    // beyond reach, so the index falls back to 0 instead of keeping the 3 of the row before.
    const Row rows[] = {{{0, 0, 0}, 1}, {{0, 0, 90}, 0}, {{0, 0, 4000}, 3}, {{0, 0, 11000}, 0}};
    for (const Row& r : rows) {
        v->transform()->SetPosition(r.at);
        ad->Drive(true, path);
        EXPECT_EQ(ad->currentWaypoint, r.nearest) << r.at.z;
        ad->Drive(false, nullptr);
    }
    // Four starts on the same path still give four waypoints: each start refills the list rather
    // than adding to it.
    EXPECT_EQ(ad->waypoints.size(), 4u);
}

TEST_F(AutoDriving, PathWithoutPointsGivesNoDriveNoTurn) {
    // The path has no children here, so there is no waypoint to index or steer at.
    ad->Drive(true, path);
    const Vector3 p = v->transform()->position();
    const float yaw = v->Heading();
    TickSeconds(3);
    EXPECT_EQ(ad->inputTorque, 0);
    EXPECT_EQ(ad->inputSteer, 0);
    // The inputs must be exactly zero, but the body may still settle a little on its wheels, hence
    // the small allowances for place and heading.
    EXPECT_LT(Vector3::Distance(v->transform()->position(), p), 0.2f);
    EXPECT_NEAR(Mathf::DeltaAngle(v->Heading(), yaw), 0, 0.5f);
}

// Round a square of points and back to the first, never faster than its
// own speed limit, through the vehicle's own steering and pedals.
TEST_F(AutoDriving, FollowsThePathInALoop) {
    Vehicle* parked = Spawn("tractor0", {200, 0.05f, 0});
    (void)parked;
    Points({{0, 0, 25}, {25, 0, 25}, {25, 0, 0}, {0, 0, 0}});
    ad->Drive(true, path);
    ASSERT_EQ(ad->currentWaypoint, 3) << "the vehicle stands on the last point";
    // Starting on point 3, the first step to point 0 already counts as a wrap. The second comes
    // after 1, 2 and 3, so two wraps mean one complete round.
    int wraps = 0, last = ad->currentWaypoint;
    float fastest = 0;
    // Gives up after 90 s of simulated time, so a vehicle that gets stuck fails the wrap count
    // instead of hanging the test.
    for (int i = 0; i < 60 * 90 && wraps < 2; ++i) {
        Tick();
        fastest = std::max(fastest, v->rigidbody->speed());
        if (ad->currentWaypoint != last) {
            EXPECT_EQ(ad->currentWaypoint, (last + 1) % 4) << "points are taken in order";
            if (ad->currentWaypoint == 0) ++wraps;
            last = ad->currentWaypoint;
        }
    }
    EXPECT_EQ(wraps, 2) << "after the last point the path starts again";
    // Half a metre per second is left for the pedals overshooting the limit.
    EXPECT_LT(fastest, ad->max_speed + 0.5f);
    EXPECT_GT(v->transform()->up().y, 0.95f);
    EXPECT_GT(Gearbox(*v).gear(), 1) << "driven in a forward gear";
    ad->Drive(false, nullptr);
    EXPECT_FALSE(ad->driving);
    // Stopping keeps the index, though a later start picks the nearest point again.
    EXPECT_EQ(ad->currentWaypoint, last) << "the point survives a stop";
}

// ------------------------------------------------------------------ gauges

TEST_F(VehicleTest, DashBoardNeedlesFollowEngineAndSpeed) {
    Ground();
    Vehicle* v = Spawn("tractor2");
    DashBoard* dash = v->GetComponentInChildren<DashBoard>();
    ASSERT_NE(dash, nullptr);
    // With the factor raised to 0 the engine speed adds nothing, so the needle must sit exactly at
    // its rest angle.
    dash->RPMFactor = -2;
    Tick();
    EXPECT_EQ(dash->RPMFactor, 0) << "a negative factor is raised to 0 at once";
    EXPECT_FLOAT_EQ(dash->actualtachoMeterNeedleAngle, dash->tachoMeterNeedleAngle);
    dash->RPMFactor = 1;
    Adapter(*v).GearForward();
    Adapter(*v).gas = 1;
    TickSeconds(4);
    const float rpm = Gearbox(*v).rpm();
    // At factor 1 the needle moves one degree per 10 rpm from its rest angle: 1500 rpm would put
    // it 150 degrees further on. The tolerance of one degree is thus 10 rpm.
    EXPECT_NEAR(dash->actualtachoMeterNeedleAngle, dash->tachoMeterNeedleAngle + rpm / 10, 1.0f);
    EXPECT_NEAR(dash->speedoMeterVelo, Gearbox(*v).roadSpeed() * 3.6f, 0.01f);
    EXPECT_NEAR(dash->actualspeedoMeterNeedleAngle,
                dash->speedoMeterVelo * dash->speedoMeterFactor + dash->speedoMeterNeedleAngle, 1e-3);
    // Euler angles may read back a whole turn away from the angle that was set, so the two are
    // compared as a difference on the circle.
    const float z = dash->speedoMeterNeedleOnBoard->transform()->localEulerAngles().z;
    EXPECT_NEAR(Mathf::DeltaAngle(z, dash->actualspeedoMeterNeedleAngle), 0, 0.01f);
    dash->speedoMeterType = DashBoard::Wheel;
    Tick();
    // Wheel speed differs from road speed by the tyres' slip, so this tolerance is far wider than
    // the 0.01 used above.
    EXPECT_NEAR(dash->speedoMeterVelo, Gearbox(*v).roadSpeed() * 3.6f, 1.5f) << "the driven wheels roll with the road";
}

TEST_F(VehicleTest, RotatorTurnsOnlyWhenAsked) {
    GameObject* go = GameObject::Create("Beacon");
    auto* r = go->AddComponent<RotateHead>();
    // Degrees per second about each axis. One frame turns 1.5 degrees, so the tolerance of 1 below
    // would notice a single frame too many or too few.
    r->speed = {0, 90, 0};
    TickSeconds(1);
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 90, 1.0f);
    r->rotate = false;
    TickSeconds(1);
    // Switched off, the rotator holds its angle; it does not return to zero.
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 90, 1.0f);
}

// --------------------------------------------------------------- suspension

TEST_F(VehicleTest, SuspensionLowersAndRisesBack) {
    Ground();
    Vehicle* v = Spawn("tractor3");
    Tick();
    const float full = v->init_suspensionTravel;
    v->Suspensions(true);
    TickSeconds(0.5f);
    // Caught in mid-travel: the distance has to shrink over time and not jump straight to the
    // lower stop at 35 percent of the full travel.
    const float partway = v->Wheel(3)->suspensionDistance;
    EXPECT_LT(partway, full);
    EXPECT_GT(partway, 0.35f * full);
    TickSeconds(40);
    // Direction 0 means the movement has ended by itself, so the distance read next is the final
    // one.
    EXPECT_EQ(v->suspensions_dir, 0);
    EXPECT_LE(v->Wheel(0)->suspensionDistance, 0.35f * full + 0.01f);
    v->Suspensions(false);
    TickSeconds(40);
    EXPECT_EQ(v->suspensions_dir, 0);
    // Compared exactly and for each wheel: the last step up must land on the stored travel,
    // without overshoot or leftover rounding, or the ride height would drift with repeated use.
    for (int i = 0; i < v->WheelCount(); ++i) EXPECT_EQ(v->Wheel(i)->suspensionDistance, full);
}

TEST_F(VehicleTest, SurfacesGiveWheelsTheirGrip) {
    GameObject* go = GameObject::Create("Surfaces");
    // Kept inactive while the fields are filled in. Activation is what applies the table here, as
    // no Apply call follows, so the materials and the sand grip must be in place first.
    go->SetActive(false);
    auto* pm = go->AddComponent<PhysicMaterials>();
    pm->grass = PhysicMaterial::Get("grass");
    pm->sand = PhysicMaterial::Get("sand");
    pm->sandGrip = 0.4f;
    go->SetActive(true);
    PhysicsWorld* w = PhysicsWorld::Current();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->wheelSurface(pm->grass).grip, 0.6f);
    EXPECT_FLOAT_EQ(w->wheelSurface(pm->grass).rollingFriction, 0.05f);
    // Sand takes the 0.4 set above, while grass, with no grip given, uses the component's own 0.6.
    EXPECT_FLOAT_EQ(w->wheelSurface(pm->sand).grip, 0.4f);
    EXPECT_FLOAT_EQ(w->wheelSurface(pm->sand).staticFriction, 0.8f);
    EXPECT_FLOAT_EQ(w->wheelSurface(PhysicMaterial::Get("track")).grip, 1.0f) << "an unset surface keeps its default";
}

TEST_F(VehicleTest, WaterStreaksScrollDown) {
    GameObject* go = GameObject::Create("Camera");
    auto* fx = go->AddComponent<ShowerEffect>();
    ASSERT_NE(fx->material(), nullptr);
    EXPECT_EQ(fx->shader, "ShowerEffectShader");
    TickSeconds(2);
    // Two seconds move the streaks by 1.0, a scroll speed of 0.5 per second.
    EXPECT_NEAR(fx->scrollPos, 1.0f, 0.02f);
    fx->intensity = 0.7f;
    // Called by hand because this is the step that copies intensity and scroll position into the
    // material. The scroll position travels in the green channel of _OffsetScale.
    fx->OnRenderImage();
    EXPECT_FLOAT_EQ(fx->material()->GetFloat("_Intensity"), 0.7f);
    EXPECT_FLOAT_EQ(fx->material()->GetFloat("_Alpha"), 0.03f);
    EXPECT_FLOAT_EQ(fx->material()->GetColor("_OffsetScale").g, fx->scrollPos);
}

// The streaks come while the driven vehicle is in water and run dry over
// three seconds after it leaves; another vehicle's splash does not wet the
// camera.
TEST_F(VehicleTest, WaterStreaksShowWhileTheDrivenVehicleIsInWater) {
    Ground();
    Vehicle* driven = Spawn("tractor0");
    Vehicle* other = Spawn("tractor1", {30, 0.05f, 0});
    Main({driven, other}, 0);
    auto* fx = GameObject::Create("Camera")->AddComponent<ShowerEffect>();
    Tick();
    EXPECT_EQ(fx->PassWeight(), 0);
    // The other vehicle goes first, while the camera is still dry; after the driven one's splash a
    // wrong reaction could not be told apart.
    Events<PointEntered>::Raise({other, WorldPoint::Water, false});
    TickSeconds(0.5f);
    EXPECT_EQ(fx->PassWeight(), 0) << "someone else's splash";
    Events<PointEntered>::Raise({driven, WorldPoint::Water, false});
    TickSeconds(0.5f);
    EXPECT_FLOAT_EQ(fx->PassWeight(), 1);
    Events<PointLeft>::Raise({driven, WorldPoint::Water});
    TickSeconds(1.5f);
    // Half of the three seconds have passed, so half the weight is left.
    EXPECT_NEAR(fx->PassWeight(), 0.5f, 0.05f) << "drying";
    // Brings the total to 3.1 s, just past the drying time, when the weight must be exactly 0.
    TickSeconds(1.6f);
    EXPECT_EQ(fx->PassWeight(), 0);
}

// ---------------------------------------------------------- steering wheel

class Wheel : public VehicleTest {
protected:
    Vehicle* v = nullptr;
    UISteeringWheel* wheel = nullptr;

    void SetUp() override {
        VehicleTest::SetUp();
        Ground();
        v = Spawn("pickup0");
        MainGameplay* m = Main({v});
        GameObject* go = GameObject::Create("SteeringWheel");
        // The sprite and the main reference have to be there before the wheel wakes up, so the
        // object is activated last.
        go->SetActive(false);
        go->AddComponent<UISprite>();
        wheel = go->AddComponent<UISteeringWheel>();
        wheel->main = m;
        go->SetActive(true);
        Tick();
        // Set after activation and the first Tick, so start-up cannot replace it. The finger
        // positions in the tests are offsets from this point.
        wheel->wheelCenter = {200, 200};
    }
    // Only places the touch. The wheel takes notice when the test calls OnPress or OnDrag, and the
    // touch stays until the next call replaces it.
    void Finger(Vector2 at) {
        Touch t;
        t.position = at;
        t.phase = TouchPhase::Moved;
        Input::SetTouches({t});
    }
};

TEST_F(Wheel, TurnsWithTheFingerAroundItsCentre) {
    Finger({200, 300});  // straight up
    wheel->OnPress(true);
    EXPECT_TRUE(wheel->isHold);
    Finger({300, 200});  // a quarter turn clockwise
    wheel->OnDrag();
    Tick();
    EXPECT_NEAR(wheel->wheelAngle, 90, 1e-3);
    // 500 degrees of wheel are full steering, so 90 give 0.18.
    EXPECT_NEAR(Adapter(*v).steer, 90.0f / 500, 1e-4);
    // A clockwise turn is negative about z, so -90 reads back as 270.
    EXPECT_NEAR(wheel->transform()->localEulerAngles().z, 270, 1e-2);
    EXPECT_FLOAT_EQ(wheel->sprite->color.a, 1) << "held: full opacity";
    // About 3.6 units from the centre, where a tiny movement means a large angle: taken at face
    // value, this point would swing the wheel from 90 to about 146 degrees.
    Finger({202, 197});  // inside the dead zone: no turn
    wheel->OnDrag();
    Tick();
    EXPECT_NEAR(wheel->wheelAngle, 90, 1e-3);
    wheel->OnDragEnd();
    Tick();
    EXPECT_FALSE(wheel->isHold);
    // One frame after release the wheel has already sprung back by 10 degrees.
    EXPECT_NEAR(wheel->wheelAngle, 80, 1e-3);
    EXPECT_FLOAT_EQ(wheel->sprite->color.a, 0.5f);
}

TEST_F(Wheel, ReleasedWheelSpringsBackAtItsFreeSpeed) {
    wheel->wheelAngle = 500;
    int frames = 0;
    while (wheel->wheelAngle != 0 && frames < 100) {
        Tick();
        ++frames;
    }
    // 500 degrees at 10 per frame; the cap of 100 in the loop ends the test if the wheel never
    // reaches the centre.
    EXPECT_EQ(frames, 50);
    // Less than one step of 10 from the centre: a full step would overshoot to +3 and leave the
    // wheel swinging from side to side.
    wheel->wheelAngle = -7;
    Tick();
    EXPECT_EQ(wheel->wheelAngle, 0) << "a remainder under the free speed snaps to the centre";
}

TEST_F(Wheel, SteersLessAtSpeed) {
    struct Row { float speed, factor; };
    // The factor drops in steps, and the limits belong to the slower-steering side: 24.9 still
    // gives 1, 25 gives 0.9. At 80 and above it stays at 0.7.
    const Row rows[] = {{0, 1}, {24.9f, 1}, {25, 0.9f}, {49, 0.9f}, {50, 0.8f}, {80, 0.7f}, {200, 0.7f}};
    MainGameplay::paused = true;  // the adapter keeps the speed set here
    for (const Row& r : rows) {
        wheel->isHold = true;
        // Zero offset falls in the dead zone, and being held stops the spring, so the angle stays
        // at 250. That is half of 500, hence 0.5 times the factor: 0.4 at speed 50.
        wheel->touchPos = wheel->wheelCenter;  // held still
        wheel->wheelAngle = 250;
        Adapter(*v).vehicleSpeed = r.speed;
        Tick();
        EXPECT_NEAR(Adapter(*v).steer, 0.5f * r.factor, 1e-5) << r.speed;
    }
    // The flag is static and outlives this test, so it has to be put back for the tests that
    // follow.
    MainGameplay::paused = false;
}

// ----------------------------------------------------------------- sliders

TEST_F(VehicleTest, SensitivitySliderStoresHalfToOneAndAHalf) {
    GameObject* go = GameObject::Create("Sensitivity");
    go->SetActive(false);
    auto* slider = go->AddComponent<UISlider>();
    auto* s = go->AddComponent<SliderSensitivity>();
    go->SetActive(true);
    for (float value : {0.0f, 1.0f, 0.25f}) {
        slider->SetValue(value);
        // OnPress(false) is the release, and that is when the setting is stored: 0 becomes 0.5, 1
        // becomes 1.5 and 0.25 becomes 0.75.
        s->OnPress(false);
        EXPECT_FLOAT_EQ(Level::GetSensitivity(), value + 0.5f);
    }
}

TEST_F(VehicleTest, SliderPedalSpringsBackOnRelease) {
    GameObject* go = GameObject::Create("Pedal");
    go->SetActive(false);
    auto* slider = go->AddComponent<UISlider>();
    go->AddComponent<SliderPedal>();
    go->SetActive(true);
    // Moves the slider away from 1, its released position, so the return to 1 at the end is a real
    // movement.
    slider->SetValue(0.2f);
    slider->Press({0, 0});
    EXPECT_LT(slider->value(), 1);
    slider->Release();
    EXPECT_FLOAT_EQ(slider->value(), 1);
}
