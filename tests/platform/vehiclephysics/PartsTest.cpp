// The vehicle package's parts on their own: the torque curve and the values
// kept for repairs, axles and their wheels, skid marks, and the fields each
// part reads from content files.
#include "CarFixture.h"
#include "platform/core/Config.h"
#include "platform/vehiclephysics/CarDynamics.h"
#include "platform/vehiclephysics/Skidmarks.h"
#include "platform/vehiclephysics/SoundController.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace furrow;
using namespace furrow::testing;

TEST(DrivetrainCurve, PeaksWhereConfiguredAndStopsAtTheLimit) {
    Engine engine;
    GameObject* g = GameObject::Create("engine");
    auto* d = g->AddComponent<Drivetrain>();
    d->maxTorque = 400;
    d->maxTorqueRPM = 1500;
    d->maxPower = 100;  // kW: 100000 / (2200 rpm in rad/s) = 434 N m, above the peak: capped
    d->maxPowerRPM = 2200;
    d->minRPM = 700;
    d->maxRPM = 2600;
    EXPECT_NEAR(d->MaxTorqueAt(1500), 400, 1e-3f);
    for (float r = 800; r < 2600; r += 50) EXPECT_LE(d->MaxTorqueAt(r), 400.001f) << r;
    EXPECT_EQ(d->MaxTorqueAt(2600), 0.0f);
    EXPECT_EQ(d->MaxTorqueAt(3000), 0.0f);
    EXPECT_LT(d->MaxTorqueAt(2590), 0.15f * d->MaxTorqueAt(2200));
    // The values it runs with first are kept for repairs.
    d->Step(0.02f, 0, {}, 0);
    EXPECT_EQ(d->initialMaxPower, 100.0f);
    EXPECT_EQ(d->initialMaxTorque, 400.0f);
    // A weaker engine: the power peak decides the torque there.
    d->maxPower = 60;
    EXPECT_NEAR(d->MaxTorqueAt(2200) * 2200 * 2 * Mathf::PI / 60, 60000, 1);
    d->Step(0.02f, 0, {}, 0);
    EXPECT_EQ(d->initialMaxPower, 100.0f);
}

TEST(AxleSet, ListsItsWheelsAndSetsTheirTravel) {
    Engine engine;
    Car car = MakeCar(engine, {0, 0.6f, 0}, false);
    ASSERT_EQ(car.axles->allWheels.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(car.axles->allWheels[static_cast<size_t>(i)].get(), car.wheels[i]);
    car.axles->frontAxle.SetSuspensionTravel(0.1f);
    EXPECT_EQ(car.wheels[0]->suspensionDistance, 0.1f);
    EXPECT_EQ(car.wheels[1]->suspensionDistance, 0.1f);
    EXPECT_EQ(car.wheels[2]->suspensionDistance, 0.2f);
    // A new axle set takes its travel from its wheels when none is given.
    auto* other = GameObject::Create("other")->AddComponent<Axles>();
    EXPECT_EQ(other->allWheels.size(), 0u);
}

TEST(SkidMarks, RingOfTrailsAndMarksFromLockedWheels) {
    Engine engine;
    auto* marks = GameObject::Create("marks")->AddComponent<Skidmarks>();
    marks->maxMarks = 4;
    int a = marks->AddSkidMark({0, 0, 0}, {0, 1, 0}, 0.5f, -1);
    int b = marks->AddSkidMark({0, 0, 1}, {0, 1, 0}, 2.0f, a);
    EXPECT_EQ(marks->marks()[static_cast<size_t>(b)].previous, a);
    EXPECT_EQ(marks->marks()[static_cast<size_t>(b)].intensity, 1.0f);
    for (int i = 0; i < 3; ++i) marks->AddSkidMark({0, 0, 2.0f + i}, {0, 1, 0}, 0.5f, -1);
    EXPECT_EQ(marks->count(), 4);
    // Mark a was overwritten: the one that continued it starts afresh.
    EXPECT_EQ(marks->marks()[static_cast<size_t>(b)].previous, -1);

    Plane();
    Car car = MakeCar(engine);
    auto* floor = GameObject::Create("floorMarks")->AddComponent<Skidmarks>();
    auto* dyn = car.root->AddComponent<CarDynamics>();
    dyn->skidmarks = floor;
    car.body->SetVelocity({0, 0, 15});
    Drive(engine, 0.3f);  // the wheels catch up with the ground
    floor->Clear();
    Drive(engine, 0.3f);
    EXPECT_EQ(floor->count(), 0) << "rolling freely";
    car.controller->hand = 1;  // rear wheels lock
    Drive(engine, 0.5f);
    EXPECT_GT(floor->count(), 20);
    int trailing = 0;
    for (int i = 0; i < floor->count(); ++i)
        if (floor->marks()[static_cast<size_t>(i)].previous >= 0) ++trailing;
    EXPECT_GT(trailing, floor->count() / 2);
}

namespace {

// Configures a component from one content-file entry and says what went wrong.
std::vector<std::string> ConfigureFrom(Component* c, const char* text) {
    nlohmann::json entry = nlohmann::json::parse(text);
    Config cfg(entry, "test", [](std::string_view) -> GameObject* { return nullptr; });
    c->Configure(cfg);
    std::vector<std::string> problems = cfg.errors();
    for (auto& k : cfg.UnreadKeys()) problems.push_back("unread " + k);
    return problems;
}

} // namespace

TEST(Content, PartsReadTheirFields) {
    Engine engine;
    GameObject* g = GameObject::Create("car");
    auto* d = g->AddComponent<Drivetrain>();
    EXPECT_TRUE(ConfigureFrom(d, R"({"type": "Drivetrain", "gearRatios": [-3, 0, 3, 2, 1], "finalDriveRatio": 4.5,
        "shiftTime": 0.2, "automatic": false, "autoClutch": false, "canStall": true, "shiftUpRPM": 2000,
        "shiftDownRPM": 900, "maxPower": 80, "maxPowerRPM": 2100, "maxTorque": 420, "maxTorqueRPM": 1400,
        "minRPM": 650, "maxRPM": 2400, "stallRPM": 300, "engineInertia": 0.6, "engineFriction": 0.2,
        "clutchMaxTorque": 900, "starterTorque": 100, "efficiency": 0.85, "gear": 2})")
                    .empty());
    EXPECT_EQ(d->gearCount(), 5);
    EXPECT_EQ(d->gear(), 2);
    EXPECT_FALSE(d->automatic);
    EXPECT_EQ(d->maxTorque, 420.0f);
    EXPECT_FALSE(ConfigureFrom(d, R"({"gearRatios": [1, 2]})").empty());  // no forward gear
    EXPECT_FALSE(ConfigureFrom(d, R"({"gear": 7})").empty());

    auto* car = g->AddComponent<TestCar>();
    EXPECT_TRUE(ConfigureFrom(car, R"({"steerResponseTime": 2, "steerReleaseTime": 1, "throttleResponseTime": 0.5,
        "throttleReleaseTime": 0.5, "brakeResponseTime": 0.1, "brakeReleaseTime": 0.1})")
                    .empty());
    EXPECT_EQ(car->steerResponseTime, 2.0f);

    auto* sound = g->AddComponent<SoundController>();
    EXPECT_TRUE(ConfigureFrom(sound, R"({"playsounds": false, "interiorIntensity": 0.3, "exteriorIntensity": 0.9,
        "minPitch": 0.5, "maxPitch": 1.8})")
                    .empty());
    EXPECT_FALSE(sound->playsounds);

    auto* axles = g->AddComponent<Axles>();
    EXPECT_TRUE(ConfigureFrom(axles, R"({"frontMaxSteeringAngle": 35, "rearPowered": true, "frontBrakeTorque": 900,
        "rearHandbrakeTorque": 3000, "frontSuspensionTravel": 0.25})")
                    .empty());
    EXPECT_EQ(axles->frontAxle.maxSteeringAngle, 35.0f);
    EXPECT_TRUE(axles->rearAxle.powered);
    EXPECT_EQ(axles->frontAxle.suspensionTravel, 0.25f);
}
