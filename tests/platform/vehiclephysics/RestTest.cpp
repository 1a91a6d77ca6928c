// A car standing still falls asleep and its wheels cost nothing; what should
// set it going again wakes it, and what should not leaves it asleep.
#include "CarFixture.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace furrow;
using namespace furrow::testing;

namespace {

int ActiveWheels() { return PhysicsWorld::Current()->stats().activeWheels; }

// A car on the plane with its brakes on, left to stand for three seconds.
Car RestingCar(Engine& engine, float brakes = 1) {
    Plane();
    Car car = MakeCar(engine);
    car.controller->brakes = brakes;
    Drive(engine, 3);
    return car;
}

} // namespace

TEST(Rest, ACarStandingOnItsBrakesSleepsWhereItStands) {
    Engine engine;
    Car car = RestingCar(engine);
    ASSERT_TRUE(car.body->IsSleeping());
    EXPECT_EQ(ActiveWheels(), 0);
    EXPECT_EQ(PhysicsWorld::Current()->stats().awakeBodies, 0);
    const Vector3 where = car.root->transform()->position();
    Drive(engine, 5);
    EXPECT_TRUE(car.body->IsSleeping());
    EXPECT_EQ(car.root->transform()->position(), where);
    // Its wheels still show it standing on the ground.
    for (WheelCollider* w : car.wheels) EXPECT_TRUE(w->isGrounded());
    EXPECT_NEAR(car.wheels[0]->compression(), 1200 * 9.81f / 4 / 35000, 0.01f);
}

TEST(Rest, ARollingCarStaysAwake) {
    Engine engine;
    Plane();
    Car car = MakeCar(engine);
    Go(engine, car, 2, 1);
    Drive(engine, 2);
    car.controller->gas = 0;
    car.controller->requestGear = 1;  // neutral: it rolls on
    Drive(engine, 3);
    ASSERT_GT(car.forwardSpeed(), 0.5f);
    EXPECT_FALSE(car.body->IsSleeping());
    EXPECT_EQ(ActiveWheels(), 4);
}

// Each of these wakes the sleeping car within a second and a half; all but
// the brake let go on the flat also set it moving.
TEST(Rest, WhatWakesASleepingCar) {
    struct Case {
        const char* what;
        std::function<void(Engine&, Car&)> act;
        bool moves = true;
    };
    const Case cases[] = {
        {"throttle", [](Engine& e, Car& c) {
             Go(e, c, 2, 0.5f);
             c.controller->brakes = 0;
         }},
        {"brake let go", [](Engine&, Car& c) { c.controller->brakes = 0.2f; }, false},
        {"put elsewhere", [](Engine&, Car& c) { c.root->transform()->SetPosition(c.root->transform()->position() + Vector3{3, 0.5f, 0}); }},
        {"a push", [](Engine&, Car& c) { c.body->SetVelocity({0, 0, 3}); }},
        {"a ball", [](Engine&, Car& c) {
             GameObject* ball = GameObject::Create("ball");
             ball->transform()->SetPosition(c.root->transform()->position() + Vector3{-4, 0.7f, 0});
             ball->AddComponent<SphereCollider>()->SetRadius(0.4f);
             auto* rb = ball->AddComponent<Rigidbody>();
             rb->SetMass(3000);
             rb->SetVelocity({12, 0, 0});
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Engine engine;
        Car car = RestingCar(engine);
        ASSERT_TRUE(car.body->IsSleeping());
        const Vector3 where = car.root->transform()->position();
        k.act(engine, car);
        bool woke = false;
        for (int i = 0; i < 75; ++i) {
            engine.Tick(Time::fixedDeltaTime);
            woke = woke || (!car.body->IsSleeping() && ActiveWheels() == 4);
        }
        EXPECT_TRUE(woke);
        if (k.moves) EXPECT_GT(Vector3::Distance(car.root->transform()->position(), where), 0.1f);
    }
}

// A creep slower than the car would sleep at, or its own pose written back,
// leaves it asleep (a driver holding a car at a standstill does both).
TEST(Rest, WhatLeavesItAsleep) {
    struct Case {
        const char* what;
        std::function<void(Car&)> act;
    };
    const Case cases[] = {
        {"a creep", [](Car& c) { c.body->SetVelocity(c.root->transform()->forward() * 0.0001f); }},
        {"a slow turn", [](Car& c) { c.body->SetAngularVelocity({0, 0.001f, 0}); }},
        {"its own pose", [](Car& c) { c.root->transform()->SetRotation(c.root->transform()->rotation()); }},
        {"the same brake", [](Car& c) { c.controller->brakes = 1; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Engine engine;
        Car car = RestingCar(engine);
        ASSERT_TRUE(car.body->IsSleeping());
        for (int i = 0; i < 50; ++i) {
            k.act(car);
            engine.Tick(Time::fixedDeltaTime);
        }
        EXPECT_TRUE(car.body->IsSleeping());
        EXPECT_EQ(ActiveWheels(), 0);
    }
}

// A car asleep on a deck wakes when the deck slides away or is gone, rather
// than hanging in the air where the deck was.
TEST(Rest, ACarWakesWhenWhatItStandsOnMovesOrGoes) {
    for (bool slides : {true, false}) {
        SCOPED_TRACE(slides ? "the deck slides away" : "the deck is gone");
        Engine engine;
        Plane();
        GameObject* deck = GameObject::Create("deck");
        deck->transform()->SetPosition({0, 0.25f, 0});
        deck->AddComponent<BoxCollider>()->SetSize({6, 0.5f, 8});
        auto* deckBody = deck->AddComponent<Rigidbody>();
        deckBody->SetMass(20000);
        Car car = MakeCar(engine, {0, 1.1f, 0});
        car.controller->brakes = 1;
        Drive(engine, 4);
        ASSERT_TRUE(car.body->IsSleeping());
        ASSERT_TRUE(deckBody->IsSleeping());
        const Vector3 where = car.root->transform()->position();
        if (slides) deckBody->SetVelocity({3, 0, 0});
        else engine.DestroyImmediate(deck);
        Drive(engine, 1);
        EXPECT_FALSE(car.body->IsSleeping());
        if (slides) {
            // Carried along on its brakes (sliding a little at the jerk).
            const float deckMoved = deck->transform()->position().x;
            ASSERT_GT(deckMoved, 0.3f);
            EXPECT_GT(car.root->transform()->position().x - where.x, 0.5f * deckMoved);
        } else {
            EXPECT_LT(car.root->transform()->position().y, where.y - 0.2f);  // down onto the plane
        }
    }
}
