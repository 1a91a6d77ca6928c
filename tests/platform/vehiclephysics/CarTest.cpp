// The vehicle package on a flat plane: pulling away and shifting up to the
// geared top speed, braking, reverse, a stalling manual car and its starter,
// and a parked car that costs nothing and does not move.
#include "CarFixture.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace furrow;
using namespace furrow::testing;

TEST(Car, StandsOnItsSprings) {
    Engine engine;
    Plane();
    Car car = MakeCar(engine);
    // Each spring carries a quarter of the weight: 2943 N / 35000 N/m.
    float compression = 1200 * 9.81f / 4 / 35000;
    EXPECT_NEAR(car.wheels[0]->compression(), compression, 0.01f);
    EXPECT_NEAR(car.root->transform()->position().y, 0.2f - compression + 0.35f, 0.01f);
    for (WheelCollider* w : car.wheels) EXPECT_TRUE(w->isGrounded());
    EXPECT_LT(car.body->velocity().magnitude(), 0.01f);
    EXPECT_TRUE(car.drivetrain->engineRunning());
    EXPECT_NEAR(car.drivetrain->rpm(), 800, 30);
}

TEST(Car, FullThrottleShiftsUpAndSettlesAtTheGearedTopSpeed) {
    Engine engine;
    Plane();
    Car car = MakeCar(engine);
    Go(engine, car, 2, 1, false);
    std::vector<int> gears;
    for (int i = 0; i < 60 * 50; ++i) {
        engine.Tick(Time::fixedDeltaTime);
        if (gears.empty() || gears.back() != car.drivetrain->gear()) gears.push_back(car.drivetrain->gear());
    }
    EXPECT_EQ(gears, (std::vector<int>{1, 2, 3, 4, 5}));  // neutral while first goes in
    float top = car.gearedTopSpeed();
    float v1 = car.forwardSpeed();
    Drive(engine, 2);
    float v2 = car.forwardSpeed();
    EXPECT_NEAR(v2, top, 0.03f * top);
    EXPECT_NEAR(v2, v1, 0.005f * top);  // settled
    EXPECT_NEAR(car.drivetrain->roadSpeed(), v2, 0.05f);
    EXPECT_GT(car.drivetrain->rpm(), 0.95f * car.drivetrain->maxRPM);
    EXPECT_LE(car.drivetrain->rpm(), car.drivetrain->maxRPM);
    // Straight ahead all the way (a couple of kilometres).
    float travelled = car.root->transform()->position().z;
    EXPECT_GT(travelled, 1500.0f);
    EXPECT_LT(std::fabs(car.root->transform()->position().x), 0.001f * travelled);
    EXPECT_LT(std::fabs(Mathf::DeltaAngle(car.root->transform()->eulerAngles().y, 0)), 0.2f);
}

TEST(Car, BrakingFrom50KmhStopsIt) {
    Engine engine;
    Plane();
    Car car = MakeCar(engine);
    Go(engine, car, 2, 1, false);
    float v = 0;
    for (int i = 0; i < 1500 && v < 50 / 3.6f; ++i) {
        engine.Tick(Time::fixedDeltaTime);
        v = car.forwardSpeed();
    }
    ASSERT_GE(v, 50 / 3.6f);
    car.controller->gas = 0;
    car.controller->brakes = 1;
    float z0 = car.root->transform()->position().z;
    int steps = 0;
    while (car.forwardSpeed() > 0.05f && steps < 500) {
        engine.Tick(Time::fixedDeltaTime);
        ++steps;
    }
    float distance = car.root->transform()->position().z - z0;
    EXPECT_LT(steps, 300);  // within 6 s
    // No better than the tyres' full grip, no worse than sliding on half of it.
    EXPECT_GT(distance, v * v / (2 * 9.81f * 1.05f));
    EXPECT_LT(distance, v * v / (2 * 9.81f * 0.45f));
    Drive(engine, 2);
    EXPECT_LT(std::fabs(car.forwardSpeed()), 0.02f);  // held, no creeping
    EXPECT_TRUE(car.drivetrain->engineRunning());     // the automatic clutch let go
}

TEST(Car, ReverseGearDrivesBackwards) {
    Engine engine;
    Plane();
    Car car = MakeCar(engine);
    Go(engine, car, 0, 0.5f);
    Drive(engine, 3);
    EXPECT_EQ(car.drivetrain->gear(), 0);
    EXPECT_LT(car.forwardSpeed(), -1.0f);
    EXPECT_LT(car.root->transform()->position().z, -2.0f);
    EXPECT_LT(car.drivetrain->wheelTorque(), 0.0f);
}

TEST(Car, SteeringTurnsItRight) {
    Engine engine;
    Plane();
    Car car = MakeCar(engine);
    Go(engine, car, 2, 0.4f);
    car.controller->steer = 1;
    Drive(engine, 4);
    EXPECT_NEAR(car.wheels[0]->steerAngle, 30.0f, 1e-4f);
    EXPECT_EQ(car.wheels[2]->steerAngle, 0.0f);
    EXPECT_GT(car.root->transform()->eulerAngles().y, 30.0f);
    EXPECT_GT(car.root->transform()->position().x, 1.0f);
}

namespace {

struct StallCase {
    const char* name;
    bool autoClutch;
    bool canStall;
    bool stalls;
    bool creeps;  // the engine that may not stall pulls the car at idle
};

class StallTest : public ::testing::TestWithParam<StallCase> {};

} // namespace

// A gear goes in at standstill with the clutch pedal pressed, then the pedal
// comes up without throttle.
TEST_P(StallTest, EngagingAGearAtStandstill) {
    const StallCase& c = GetParam();
    Engine engine;
    Plane();
    Car car = MakeCar(engine);
    car.drivetrain->automatic = false;
    car.drivetrain->autoClutch = c.autoClutch;
    car.drivetrain->canStall = c.canStall;
    car.controller->clutchPedal = 1;
    car.controller->requestGear = 2;
    Drive(engine, 1);
    ASSERT_EQ(car.drivetrain->gear(), 2);
    ASSERT_TRUE(car.drivetrain->engineRunning());
    car.controller->clutchPedal = 0;
    Drive(engine, 1);
    EXPECT_EQ(car.drivetrain->engineRunning(), !c.stalls);
    if (c.creeps) EXPECT_GT(car.root->transform()->position().z, 0.5f);
    else EXPECT_LT(car.root->transform()->position().z, 0.5f);
    if (!c.stalls) return;
    EXPECT_LT(car.drivetrain->rpm(), 50);
    // The starter with the clutch released in gear cannot turn it over...
    car.controller->start = true;
    Drive(engine, 1);
    EXPECT_FALSE(car.drivetrain->engineRunning());
    // ...with the pedal down it starts, and it idles once the request ends.
    car.controller->clutchPedal = 1;
    Drive(engine, 0.5f);
    EXPECT_TRUE(car.drivetrain->engineRunning());
    car.controller->start = false;
    Drive(engine, 1);
    EXPECT_TRUE(car.drivetrain->engineRunning());
    EXPECT_NEAR(car.drivetrain->rpm(), car.drivetrain->minRPM, 50);
}

INSTANTIATE_TEST_SUITE_P(Clutches, StallTest,
                         ::testing::Values(StallCase{"ManualClutchMayStall", false, true, true, false},
                                           StallCase{"ManualClutchNoStalling", false, false, false, true},
                                           StallCase{"AutomaticClutch", true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Car, ParkedKinematicCarCostsNoWheelsAndDoesNotMove) {
    Engine engine;
    Plane();
    Car car = MakeCar(engine);
    car.body->SetIsKinematic(true);
    Go(engine, car, 2, 1);  // even with the throttle down
    Vector3 where = car.root->transform()->position();
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition(where + Vector3{-5, 0.7f, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.4f);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetMass(3000);
    rb->SetVelocity({12, 0, 0});
    Drive(engine, 2);
    EXPECT_EQ(PhysicsWorld::Current()->stats().activeWheels, 0);
    EXPECT_EQ(car.root->transform()->position(), where);
    EXPECT_LT(ball->transform()->position().x, where.x);  // it bounced off
    // Back on its wheels it drives.
    car.body->SetIsKinematic(false);
    Drive(engine, 2);
    EXPECT_EQ(PhysicsWorld::Current()->stats().activeWheels, 4);
    EXPECT_GT(car.forwardSpeed(), 1.0f);
}

TEST(Car, DisabledWheelsAndControllerLetGo) {
    Engine engine;
    Plane();
    Car car = MakeCar(engine);
    Go(engine, car, 2, 1);
    car.controller->brakes = 0.5f;
    Drive(engine, 0.5f);
    EXPECT_GT(car.wheels[0]->brakeTorque, 0.0f);
    car.controller->SetEnabled(false);
    for (WheelCollider* w : car.wheels) {
        EXPECT_EQ(w->motorTorque, 0.0f);
        EXPECT_EQ(w->brakeTorque, 0.0f);
    }
    for (WheelCollider* w : car.wheels) w->SetEnabled(false);
    Drive(engine, 0.1f);
    EXPECT_EQ(PhysicsWorld::Current()->stats().activeWheels, 0);
    for (WheelCollider* w : car.wheels) EXPECT_FALSE(w->isGrounded());
}

namespace {

std::vector<Vector3> DriveAround() {
    Engine engine;
    Plane();
    Car car = MakeCar(engine);
    Go(engine, car, 2, 0.8f);
    std::vector<Vector3> track;
    for (int i = 0; i < 400; ++i) {
        car.controller->steer = (i / 100) % 2 ? -0.6f : 0.6f;
        engine.Tick(Time::fixedDeltaTime);
        if (i % 50 == 0) track.push_back(car.root->transform()->position());
    }
    return track;
}

} // namespace

TEST(Car, SameDriveTwiceGivesTheSameTrack) {
    std::vector<Vector3> a = DriveAround(), b = DriveAround();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "sample " << i;
    EXPECT_GT(Vector3::Distance(a.front(), a.back()), 10.0f);
}

namespace {

// Brakes from 15 m/s on the plane, with the plane's surface as given; returns
// the stopping distance.
float StoppingDistance(const WheelSurface* surface) {
    Engine engine;
    GameObject* plane = Plane();
    PhysicMaterial* m = PhysicMaterial::Get("test-surface");
    plane->GetComponent<BoxCollider>()->SetSharedMaterial(m);
    if (surface) PhysicsWorld::Current()->SetWheelSurface(m, *surface);
    Car car = MakeCar(engine);
    car.body->SetVelocity({0, 0, 15});
    Drive(engine, 0.3f);
    WheelHit hit;
    EXPECT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider, plane->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.surface.grip, surface ? surface->grip : 1.0f);
    float z0 = car.root->transform()->position().z;
    car.controller->brakes = 1;
    for (int i = 0; i < 1000 && car.forwardSpeed() > 0.05f; ++i) engine.Tick(Time::fixedDeltaTime);
    return car.root->transform()->position().z - z0;
}

} // namespace

TEST(Car, SurfaceGripSetsTheStoppingDistance) {
    WheelSurface ice{0.25f, 0.018f, 0.25f};
    float road = StoppingDistance(nullptr);
    float slippery = StoppingDistance(&ice);
    EXPECT_GT(slippery, 3 * road);
    EXPECT_LT(slippery, 5 * road);
}
