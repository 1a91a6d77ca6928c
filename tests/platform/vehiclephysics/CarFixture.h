#pragma once
// A two-axle test car on a flat plane, driven through the input query by
// values the test sets.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehiclephysics/Axles.h"
#include "platform/vehiclephysics/CarController.h"
#include "platform/vehiclephysics/Drivetrain.h"

namespace furrow::testing {

class TestCar : public CarController {
public:
    float gas = 0, brakes = 0, steer = 0, hand = 0, clutchPedal = 0;
    bool start = false;
    int requestGear = -1;  // -1: keep the drivetrain's gear

protected:
    void GetInput(float& throttleInput, float& brakeInput, float& steerInput, float& handbrakeInput,
                  float& clutchInput, bool& startEngineInput, int& targetGear) override {
        throttleInput = gas;
        brakeInput = brakes;
        steerInput = steer;
        handbrakeInput = hand;
        clutchInput = clutchPedal;
        startEngineInput = start;
        targetGear = requestGear >= 0 ? requestGear : drivetrain()->gear();
    }
};

struct Car {
    GameObject* root;
    Rigidbody* body;
    Drivetrain* drivetrain;
    Axles* axles;
    TestCar* controller;
    WheelCollider* wheels[4];

    float forwardSpeed() const { return Vector3::Dot(body->velocity(), root->transform()->forward()); }
    // Top speed the gearing gives at maximum engine speed in the top gear.
    float gearedTopSpeed() const {
        float w = drivetrain->maxRPM * 2 * Mathf::PI / 60 / (drivetrain->gearRatios.back() * drivetrain->finalDriveRatio);
        return w * wheels[0]->radius;
    }
};

inline GameObject* Plane() {
    GameObject* g = GameObject::Create("plane");
    g->transform()->SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->SetSize({8000, 1, 8000});
    return g;
}

// 1200 kg, rear-wheel drive, four forward gears; placed at (x, 0.6, z)
// facing +z, settled on its springs for a second.
inline Car MakeCar(Engine& engine, Vector3 at = {0, 0.6f, 0}, bool settle = true) {
    Car c{};
    c.root = GameObject::Create("car");
    c.root->transform()->SetPosition(at);
    c.body = c.root->AddComponent<Rigidbody>();
    c.body->SetMass(1200);
    GameObject* chassis = GameObject::Create("chassis", c.root->transform());
    chassis->transform()->SetLocalPosition({0, 0.5f, 0});
    chassis->AddComponent<BoxCollider>()->SetSize({1.6f, 0.5f, 3.6f});
    const Vector3 spots[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    for (int i = 0; i < 4; ++i) {
        GameObject* w = GameObject::Create("wheel" + std::to_string(i), c.root->transform());
        w->transform()->SetLocalPosition(spots[i]);
        c.wheels[i] = w->AddComponent<WheelCollider>();
        c.wheels[i]->radius = 0.35f;
        c.wheels[i]->suspensionDistance = 0.2f;
    }
    c.axles = c.root->AddComponent<Axles>();
    c.axles->frontAxle.leftWheel = c.wheels[0];
    c.axles->frontAxle.rightWheel = c.wheels[1];
    c.axles->frontAxle.maxSteeringAngle = 30;
    c.axles->rearAxle.leftWheel = c.wheels[2];
    c.axles->rearAxle.rightWheel = c.wheels[3];
    c.axles->rearAxle.powered = true;
    c.axles->rearAxle.handbrakeFrictionTorque = 2000;
    c.axles->Refresh();
    c.drivetrain = c.root->AddComponent<Drivetrain>();
    c.drivetrain->gearRatios = {-3.5f, 0, 3.2f, 2.0f, 1.4f, 1.0f};
    c.drivetrain->finalDriveRatio = 4.0f;
    c.drivetrain->maxRPM = 4500;
    c.drivetrain->maxPowerRPM = 4000;
    c.drivetrain->maxTorqueRPM = 2500;
    c.drivetrain->maxTorque = 150;
    c.drivetrain->maxPower = 60;
    c.drivetrain->minRPM = 800;
    c.controller = c.root->AddComponent<TestCar>();
    if (settle)
        for (int i = 0; i < 50; ++i) engine.Tick(Time::fixedDeltaTime);
    return c;
}

// Puts a gear in and the throttle down; with `hold` the gear stays
// requested, else the drivetrain shifts on its own from the next frame.
inline void Go(Engine& e, Car& car, int gear, float gas, bool hold = true) {
    car.controller->requestGear = gear;
    car.controller->gas = gas;
    if (hold) return;
    e.Tick(Time::fixedDeltaTime);
    car.controller->requestGear = -1;
}

inline void Drive(Engine& e, float seconds) {
    int n = static_cast<int>(seconds / Time::fixedDeltaTime + 0.5f);
    for (int i = 0; i < n; ++i) e.Tick(Time::fixedDeltaTime);
}

} // namespace furrow::testing
