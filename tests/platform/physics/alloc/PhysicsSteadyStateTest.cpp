// Counts heap allocations (ours and the physics library's) while a farm
// steps in steady state: a car driving over a field of plant triggers, a
// header sweeping through them, bodies rolling about, callbacks delivered.
// This program replaces the global operator new, so it lives on its own.
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehiclephysics/CarFixture.h"
#include <LinearMath/btAlignedAllocator.h>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

#include "support/AllocationCounter.h"

using namespace furrow;
using namespace furrow::testing;

namespace {

// Counts what it hears, so that delivery does work.
class Counter : public Behaviour {
public:
    int events = 0;
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
    void OnCollisionEnter(const Collision&) override { ++events; }
};

class Sweep : public Behaviour {
public:
    float t = 0;
    void FixedUpdate() override {
        t += Time::fixedDeltaTime;
        float x = std::fabs(std::fmod(t * 3, 40.0f) - 20.0f);
        GetComponent<Rigidbody>()->MovePosition({x, 0.5f, 10});
    }
};

// Throws a ball up every second (new touches with the ground each time).
class Bouncer : public Behaviour {
public:
    float last = 0;
    void FixedUpdate() override {
        if (Time::fixedTime - last > 1) {
            last = Time::fixedTime;
            GetComponent<Rigidbody>()->AddForce({0.5f, 4, 0}, ForceMode::VelocityChange);
        }
    }
};

} // namespace

TEST(PhysicsSteadyState, StepsAllocateNothing) {
    btAlignedAllocSetCustom(&CountedAlloc, &CountedFree);
    Engine engine;
    Time::fixedDeltaTime = 1.0f / 40;
    Plane();
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j) {
            GameObject* p = GameObject::Create("plant");
            auto* b = p->AddComponent<BoxCollider>();
            b->SetIsTrigger(true);
            b->SetSize({0.6f, 1, 0.6f});
            p->transform()->SetPosition({static_cast<float>(i), 0.5f, static_cast<float>(j)});
            if ((i + j) % 7 == 0) p->AddComponent<Counter>();
        }
    Car drive = MakeCar(engine, {20, 0.6f, 5}, false);
    drive.body->SetMass(1500);
    drive.body->SetCenterOfMass({0, 0.3f, 0});
    drive.controller->requestGear = 2;
    drive.controller->steer = 0.25f;
    GameObject* car = drive.root;
    // Round and round at a steady 6 m/s.
    auto cruise = [&] { drive.controller->gas = drive.body->speed() < 6 ? 0.4f : 0.0f; };
    auto* carHears = car->AddComponent<Counter>();
    GameObject* header = GameObject::Create("header");
    auto* hb = header->AddComponent<BoxCollider>();
    hb->SetIsTrigger(true);
    hb->SetSize({3, 1, 1});
    header->AddComponent<Rigidbody>()->SetIsKinematic(true);
    header->AddComponent<Sweep>();
    auto* headerHears = header->AddComponent<Counter>();
    for (int i = 0; i < 10; ++i) {
        GameObject* ball = GameObject::Create("ball");
        ball->transform()->SetPosition({-30.0f - 3 * static_cast<float>(i), 0.5f, -30});
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<Rigidbody>();
        ball->AddComponent<Bouncer>();
        ball->AddComponent<Counter>();
    }
    std::vector<Collider*> near;
    near.reserve(64);
    // Warm up: every pair the car, the header and the balls will meet has met once.
    for (int i = 0; i < 4000; ++i) {
        cruise();
        engine.Tick(Time::fixedDeltaTime);
    }
    long before = g_allocations.load();
    int heard = carHears->events + headerHears->events;
    for (int i = 0; i < 400; ++i) {
        cruise();
        engine.Tick(Time::fixedDeltaTime);
        RaycastHit hit;
        Physics::Raycast({20, 5, 20}, {0, -1, 0}, hit, 10);
        Physics::OverlapSphereNonAlloc({20, 0.5f, 10}, 3, near);
    }
    long during = g_allocations.load() - before;
    btAlignedAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(during, 0);
    EXPECT_GT(carHears->events + headerHears->events, heard + 50);  // it was busy
    EXPECT_EQ(PhysicsWorld::Current()->stats().activeWheels, 4);
}
