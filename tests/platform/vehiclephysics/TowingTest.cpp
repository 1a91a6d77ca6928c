// The test car pulling away in first gear with a heavy two-wheeled trailer
// on its hitch: the automatic clutch slips with the engine held up, the car
// gathers speed, the clutch closes and the engine never stalls.
#include "CarFixture.h"
#include "platform/physics/CharacterJoint.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace furrow;
using namespace furrow::testing;

namespace {

// 3000 kg on one free-rolling axle under its centre of mass, its drawbar
// ending at the car's hitch 2.3 m behind the car's centre.
Rigidbody* HitchTrailer(Engine& engine, Car& car) {
    GameObject* t = GameObject::Create("trailer");
    t->transform()->SetPosition({0, 0.6f, -5.3f});
    Rigidbody* body = t->AddComponent<Rigidbody>();
    body->SetMass(3000);
    GameObject* box = GameObject::Create("box", t->transform());
    box->transform()->SetLocalPosition({0, 0.6f, 0});
    box->AddComponent<BoxCollider>()->SetSize({1.8f, 0.6f, 4.0f});
    for (float x : {-1.0f, 1.0f}) {
        GameObject* w = GameObject::Create("axle", t->transform());
        w->transform()->SetLocalPosition({x, 0, 0});
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = 0.4f;
        wc->suspensionDistance = 0.2f;
        wc->suspensionSpring = {160000, 17000};
        wc->mass = 40;
    }
    auto* joint = car.root->AddComponent<CharacterJoint>();
    joint->SetAnchor({0, 0.4f, -2.3f});
    joint->SetAxis({1, 0, 0});
    joint->SetSwingAxis({0, 1, 0});
    joint->SetConnectedBody(body);
    joint->SetSwing1Limit({60, 0, 0});
    joint->SetSwing2Limit({8, 0, 0});
    joint->SetLowTwistLimit({-8, 0, 0});
    joint->SetHighTwistLimit({8, 0, 0});
    Drive(engine, 1);
    return body;
}

} // namespace

TEST(Towing, FullThrottleWithAHeavyTrailerSlipsTheClutchAtLaunchSpeedAndPullsAway) {
    Engine engine;
    Plane();
    Car car = MakeCar(engine);
    Rigidbody* trailer = HitchTrailer(engine, car);
    Drivetrain& d = *car.drivetrain;
    d.canStall = true;  // an automatic clutch must not let it stall
    const float launch = 0.5f * (d.minRPM + d.maxTorqueRPM);
    Go(engine, car, 2, 1, false);

    // Ten seconds: the engine comes up to the launch speed and stays there
    // while the clutch slips, then the clutch closes and the engine climbs
    // with the car.
    float lowest = d.maxRPM, highest = 0, lastSpeed = car.forwardSpeed();
    int slippingSteps = 0, slowerSteps = 0;
    bool atLaunch = false;
    for (int i = 0; i < 10 * 50; ++i) {
        engine.Tick(Time::fixedDeltaTime);
        ASSERT_TRUE(d.engineRunning()) << "stalled at step " << i;
        float v = car.forwardSpeed();
        if (v < lastSpeed - 0.002f) ++slowerSteps;
        lastSpeed = v;
        atLaunch = atLaunch || d.rpm() > launch - 50;
        if (atLaunch && d.clutchEngagement() < 0.999f) {
            ++slippingSteps;
            lowest = std::min(lowest, d.rpm());
            highest = std::max(highest, d.rpm());
        }
    }
    EXPECT_GT(slippingSteps, 2 * 50);  // it really pulled away on a slipping clutch
    EXPECT_GT(lowest, launch - 100);
    EXPECT_LT(highest, launch + 100);
    EXPECT_EQ(slowerSteps, 0);         // no surging: the speed only rises
    EXPECT_FLOAT_EQ(d.clutchEngagement(), 1.0f);
    EXPECT_GT(d.rpm(), launch + 100);  // closed, the engine turns with the wheels
    EXPECT_GT(lastSpeed, 5.0f);
    // The trailer came along on its wheels.
    EXPECT_NEAR(Vector3::Dot(trailer->velocity(), car.root->transform()->forward()), lastSpeed, 0.2f);
}
