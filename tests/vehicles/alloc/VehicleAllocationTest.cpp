// Counts heap allocations made by the vehicles' per-frame and per-step work
// in steady state: a fleet with one vehicle driving in circles through water
// with its hazard lights and headlights on, the rest parked. This program replaces
// the global operator new, so it lives on its own.
#include "gameplay/MainGameplay.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/KeyStore.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include "save/Level.h"
#include "vehicles/DashBoard.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleWheel.h"
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

#include "support/AllocationCounter.h"

using namespace furrow;

TEST(VehicleSteadyState, FrameAndStepWorkAllocateNothing) {
    constexpr float kDt = 1.0f / 60.0f;
    KeyStore::ResetInMemory();
    Level::SetDrivingMode(1);
    Engine engine;
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -1, 0});
    ground->AddComponent<BoxCollider>()->SetSize({2000, 2, 2000});
    GameObject* water = GameObject::Create("Water");
    water->SetTag("Water");
    auto* pond = water->AddComponent<BoxCollider>();
    pond->SetIsTrigger(true);
    pond->SetSize({200, 3, 200});  // room for a full-throttle circle
    water->transform()->SetPosition({0, 0, 300});
    GameObject* go = GameObject::Create("MainGameplayStandIn");
    go->SetActive(false);
    MainGameplay* main = go->AddComponent<MainGameplay>();

    std::vector<Vehicle*> fleet;
    const char* names[] = {"tractor0", "tractor2", "combina0", "truck1", "pickup1", "tractor5"};
    for (int i = 0; i < 6; ++i) {
        GameObject* v = Instantiate(Resources::Load(std::string("Vehicles/") + names[i]),
                                    {static_cast<float>(i) * 30.0f, 0.05f, -300}, Quaternion::identity());
        ASSERT_NE(v, nullptr);
        Vehicle* veh = v->GetComponent<Vehicle>();
        veh->main = main;
        main->vehicles.emplace_back(veh);
        fleet.push_back(veh);
    }
    Vehicle* driven = fleet.front();
    driven->transform()->SetPosition({0, 0.05f, 300});
    for (Vehicle* v : fleet) v->SetWheelsEnabled(v == driven);
    for (int i = 0; i < 30; ++i) engine.Tick(kDt);
    driven->vehicleController->GearForward();
    driven->vehicleController->gas = 1;
    driven->vehicleController->steer = 0.4f;
    driven->Hazards();  // blinking for good (a turn signal would cancel itself in the circle)
    driven->Headlights(1);
    driven->Suspensions(true);
    for (int i = 0; i < 60 * 12; ++i) engine.Tick(kDt);  // every splash copy made once
    ASSERT_TRUE(driven->inWater);
    ASSERT_GT(driven->vehicleController->vehicleSpeed_Km, 5);

    std::vector<Behaviour*> parts;
    for (Vehicle* v : fleet) v->gameObject()->GetComponentsInChildren(parts);
    float thr, brk, steer, hand, clutch;
    bool start;
    int gear = 0;
    for (int i = 0; i < 600; ++i) {
        engine.Tick(kDt);  // the world moves on; the engine's own cost is not counted here
        const long mark = g_allocations.load();
        for (Vehicle* v : fleet) {
            VehicleController* c = v->vehicleController.get();
            c->GetInput(thr, brk, steer, hand, clutch, start, gear);
            v->LateUpdate();
            c->FixedUpdate();
            v->FixedUpdate();
        }
        for (Behaviour* b : parts)
            if (dynamic_cast<DashBoard*>(b) || dynamic_cast<VehicleWheel*>(b)) b->LateUpdate();
        EXPECT_EQ(g_allocations.load(), mark) << "frame " << i;
        if (g_allocations.load() != mark) break;
    }
    EXPECT_TRUE(driven->hazards);
    EXPECT_TRUE(driven->inWater);
}
