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
#include "platform/vehiclephysics/Axles.h"
#include "platform/vehiclephysics/CarController.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include <LinearMath/btAlignedAllocator.h>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
void* CountedAlloc(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void CountedFree(void* p) { std::free(p); }
} // namespace

void* operator new(std::size_t n) {
    if (void* p = CountedAlloc(n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace furrow;

namespace {

class Driver : public CarController {
protected:
    void GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch, bool& start,
                  int& gear) override {
        // Round and round at a steady 6 m/s.
        throttle = body()->speed() < 6 ? 0.4f : 0.0f;
        brake = handbrake = clutch = 0;
        steer = 0.25f;
        start = false;
        gear = 2;
    }
};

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
    GameObject* ground = GameObject::Create("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({500, 1, 500});
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j) {
            GameObject* p = GameObject::Create("plant");
            auto* b = p->AddComponent<BoxCollider>();
            b->SetIsTrigger(true);
            b->SetSize({0.6f, 1, 0.6f});
            p->transform()->SetPosition({static_cast<float>(i), 0.5f, static_cast<float>(j)});
            if ((i + j) % 7 == 0) p->AddComponent<Counter>();
        }
    GameObject* car = GameObject::Create("car");
    car->transform()->SetPosition({20, 0.8f, 5});
    auto* carBody = car->AddComponent<Rigidbody>();
    carBody->SetMass(1500);
    carBody->SetCenterOfMass({0, 0.3f, 0});
    GameObject* chassis = GameObject::Create("chassis", car->transform());
    chassis->transform()->SetLocalPosition({0, 0.6f, 0});
    chassis->AddComponent<BoxCollider>()->SetSize({1.8f, 0.6f, 4});
    auto* axles = car->AddComponent<Axles>();
    WheelCollider* w[4];
    const Vector3 spots[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    for (int i = 0; i < 4; ++i) {
        GameObject* g = GameObject::Create("wheel", car->transform());
        g->transform()->SetLocalPosition(spots[i]);
        w[i] = g->AddComponent<WheelCollider>();
        w[i]->radius = 0.4f;
    }
    axles->frontAxle.leftWheel = w[0];
    axles->frontAxle.rightWheel = w[1];
    axles->frontAxle.maxSteeringAngle = 25;
    axles->rearAxle.leftWheel = w[2];
    axles->rearAxle.rightWheel = w[3];
    axles->rearAxle.powered = true;
    axles->Refresh();
    car->AddComponent<Drivetrain>();
    car->AddComponent<Driver>();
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
    for (int i = 0; i < 2000; ++i) engine.Tick(Time::fixedDeltaTime);
    long before = g_allocations.load();
    int heard = carHears->events + headerHears->events;
    for (int i = 0; i < 400; ++i) {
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
