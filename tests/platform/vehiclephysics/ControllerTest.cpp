// The car controller's input handling: response and release times, the gear
// request, and the values the engine-sound controller gives the audio.
#include "CarFixture.h"
#include "platform/vehiclephysics/SoundController.h"
#include <gtest/gtest.h>

using namespace furrow;
using namespace furrow::testing;

namespace {

struct SmoothCase {
    const char* name;
    // Response and release are the seconds a full travel between 0 and 1 takes, away from rest and
    // back to it; 0 means at once.
    float response, release;
    float from, to, seconds;
    float expected;
};

class SteeringSmoothing : public ::testing::TestWithParam<SmoothCase> {};

void Frames(Engine& e, float seconds) {
    // Adding a half rounds to the nearest count of 0.02 s frames, so a product just below a whole
    // number loses no frame: 0.3 s gives 15.
    int n = static_cast<int>(seconds * 50 + 0.5f);
    for (int i = 0; i < n; ++i) e.Tick(0.02f);
}

} // namespace

TEST_P(SteeringSmoothing, FollowsTheInputOverItsTimes) {
    const SmoothCase& c = GetParam();
    Engine engine;
    Plane();
    Car car = MakeCar(engine, {0, 0.6f, 0}, false);
    car.controller->steerResponseTime = c.response;
    car.controller->steerReleaseTime = c.release;
    car.controller->steer = c.from;
    // Five seconds outlast the longest time in the table, so the measured move starts from a
    // settled value.
    Frames(engine, 5);
    ASSERT_NEAR(car.controller->steering(), c.from, 1e-4f);
    car.controller->steer = c.to;
    Frames(engine, c.seconds);
    EXPECT_NEAR(car.controller->steering(), c.expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Times, SteeringSmoothing,
    ::testing::Values(SmoothCase{"AtOnce", 0, 0, 0, 1, 0.02f, 1},
                      SmoothCase{"HalfWayInHalfTheResponse", 2, 1, 0, 1, 1, 0.5f},
                      SmoothCase{"ReleaseIsQuicker", 2, 1, 1, 0, 0.5f, 0.5f},
                      SmoothCase{"ReleasedCompletely", 2, 1, 1, 0, 1.5f, 0},
                      // Across the middle: back to rest at the release rate, then out at the response rate.
                      SmoothCase{"CrossingOver", 2, 1, 1, -1, 1.5f, -0.25f},
                      SmoothCase{"PartialTarget", 2, 1, 0, 0.3f, 2, 0.3f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Controller, ThrottleAndBrakeHaveTheirOwnTimes) {
    Engine engine;
    Plane();
    Car car = MakeCar(engine, {0, 0.6f, 0}, false);
    car.controller->throttleResponseTime = 1;
    car.controller->brakeResponseTime = 0.5f;
    car.controller->brakeReleaseTime = 0;
    car.controller->gas = 1;
    car.controller->brakes = 1;
    Frames(engine, 0.3f);
    EXPECT_NEAR(car.controller->throttle(), 0.3f, 1e-3f);
    // 0.3 s of a 0.5 s response gives 0.6. One frame adds 0.02 / 0.5 = 0.04, hence the 0.56 the
    // wheels still act on.
    EXPECT_NEAR(car.controller->brake(), 0.6f, 1e-3f);
    // The wheels act on what the controller held at the step (a frame earlier).
    EXPECT_NEAR(car.wheels[2]->brakeTorque, 0.56f * car.axles->rearAxle.brakeFrictionTorque, 1);
    // The foot brake has to be off before the handbrake is tried, or its torque would show on both
    // axles. With a release time of 0 one frame is enough.
    car.controller->brakes = 0;
    Frames(engine, 0.02f);
    EXPECT_EQ(car.controller->brake(), 0.0f);
    // The handbrake goes on the rear axle only.
    car.controller->hand = 1;
    Frames(engine, 0.1f);
    EXPECT_EQ(car.wheels[0]->brakeTorque, 0.0f);
    EXPECT_NEAR(car.wheels[2]->brakeTorque, car.axles->rearAxle.handbrakeFrictionTorque, 1e-3f);
}

TEST(Controller, GearRequestShiftsAfterTheShiftTime) {
    Engine engine;
    Plane();
    Car car = MakeCar(engine, {0, 0.6f, 0}, false);
    car.drivetrain->shiftTime = 0.3f;
    // Gears are indices into the fixture's ratios: 0 is reverse, 1 neutral, 2 to 5 forward. After
    // 0.1 s of the 0.3 s shift the box is in neutral with the clutch open; after 0.4 s reverse is
    // in.
    car.controller->requestGear = 0;
    Frames(engine, 0.1f);
    EXPECT_TRUE(car.drivetrain->shifting());
    EXPECT_EQ(car.drivetrain->gear(), 1);
    EXPECT_EQ(car.drivetrain->clutchEngagement(), 0.0f);
    Frames(engine, 0.3f);
    EXPECT_FALSE(car.drivetrain->shifting());
    EXPECT_EQ(car.drivetrain->gear(), 0);
    // Requests outside the gearbox are ignored.
    car.controller->requestGear = 9;
    // Half a second exceeds the shift time, so a request that had been accepted would show by now.
    Frames(engine, 0.5f);
    EXPECT_EQ(car.drivetrain->gear(), 0);
}

TEST(EngineSound, FollowsPlaysoundsEngineAndListener) {
    Engine engine;
    Plane();
    // This car is left to settle, so the volume and pitch read first are those of an idling engine
    // and serve as the baseline.
    Car car = MakeCar(engine);
    auto* sound = car.root->AddComponent<SoundController>();
    sound->interiorIntensity = 0.4f;
    sound->exteriorIntensity = 1.0f;
    Frames(engine, 0.1f);
    float idleVolume = sound->engineVolume(), idlePitch = sound->enginePitch();
    EXPECT_GT(idleVolume, 0);
    sound->interior = true;
    Frames(engine, 0.1f);
    // The exterior intensity is 1, so moving inside scales the idle volume by exactly the
    // interior's 0.4.
    EXPECT_NEAR(sound->engineVolume(), idleVolume * 0.4f, 1e-4f);
    sound->interior = false;
    car.controller->requestGear = 2;
    car.controller->gas = 1;
    Frames(engine, 3);
    EXPECT_GT(sound->engineVolume(), idleVolume);
    EXPECT_GT(sound->enginePitch(), idlePitch);
    sound->playsounds = false;
    Frames(engine, 0.1f);
    EXPECT_EQ(sound->engineVolume(), 0.0f);
    // Sounds are switched on again before the engine stops, so the silence that follows can only
    // come from the stopped engine.
    sound->playsounds = true;
    car.drivetrain->StopEngine();
    Frames(engine, 0.1f);
    EXPECT_EQ(sound->engineVolume(), 0.0f);
}
