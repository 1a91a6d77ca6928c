// The vehicles' share of a frame: fourteen drivable vehicles stand on a
// flat plain (the twelve of the roster and two more tractors), one of them
// driven round in circles on full gas with its indicator blinking, the others parked as the
// roster parks them (kinematic, wheels off, engines silent).
//
//   BM_VehicleFrameWork   every vehicle's frame update (Vehicle::LateUpdate),
//                         every adapter's input query, the gauges, wheel
//                         models, beacons and animations (seated drivers,
//                         wipers): all vehicle work of a frame but the
//                         physics step's
//   BM_VehicleFixedStep   the same for one physics step: the car controllers
//                         (drivetrain, wheels' inputs) and the suspension
//   BM_FrameWithVehicles  one whole engine frame of that world, physics
//                         included, for scale
#include "gameplay/MainGameplay.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/store/KeyStore.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include "save/Level.h"
#include "vehicles/DashBoard.h"
#include "vehicles/RotateHead.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleWheel.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

using namespace furrow;

namespace {

constexpr float kDt = 1.0f / 60.0f;
const char* const kFleet[] = {"tractor0", "tractor1", "tractor2", "tractor3", "tractor4",
                              "tractor5", "combina0", "combina1", "truck0",   "truck1",
                              "pickup0",  "pickup1",  "tractor1", "tractor3"};

struct Fleet {
    std::unique_ptr<Engine> engine;
    std::vector<Vehicle*> vehicles;
    std::vector<Behaviour*> lateParts;  // gauges, wheel models, beacons
    std::vector<Behaviour*> animations;  // seated drivers, wipers (their frame update)
    Vehicle* driven = nullptr;

    Fleet() {
        KeyStore::ResetInMemory();
        Level::SetDrivingMode(1);  // steering buttons: the driven tractor keeps circling
        engine = std::make_unique<Engine>();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -1, 0});
        ground->AddComponent<BoxCollider>()->SetSize({2000, 2, 2000});
        GameObject* go = GameObject::Create("MainGameplayStandIn");
        go->SetActive(false);
        MainGameplay* main = go->AddComponent<MainGameplay>();
        int i = 0;
        for (const char* name : kFleet) {
            Vector3 at{static_cast<float>(i % 7) * 30.0f, 0.05f, static_cast<float>(i / 7) * 40.0f - 600.0f};
            GameObject* v = Instantiate(Resources::Load(std::string("Vehicles/") + name), at, Quaternion::identity());
            Vehicle* veh = v ? v->GetComponent<Vehicle>() : nullptr;
            if (!veh) continue;
            veh->main = main;
            main->vehicles.emplace_back(veh);
            vehicles.push_back(veh);
            v->GetComponentsInChildren(lateParts);
            ++i;
        }
        // Only the behaviours of the gauges, wheels and beacons.
        std::vector<Behaviour*> keep;
        for (Behaviour* b : lateParts) {
            if (dynamic_cast<DashBoard*>(b) || dynamic_cast<VehicleWheel*>(b) || dynamic_cast<RotateHead*>(b))
                keep.push_back(b);
            if (dynamic_cast<Animation*>(b) || dynamic_cast<Animator*>(b)) animations.push_back(b);
        }
        lateParts.swap(keep);
        driven = vehicles.front();
        driven->transform()->SetPosition({0, 0.05f, 300});  // room to circle, away from the parked ones
        main->currVehicle = 0;
        for (Vehicle* v : vehicles) {
            v->SetWheelsEnabled(v == driven);
            v->SetEngineSounds(v == driven);
        }
        for (int f = 0; f < 30; ++f) engine->Tick(kDt);  // settled on the springs
        driven->vehicleController->GearForward();
        driven->vehicleController->gas = 1;
        driven->vehicleController->steer = 0.4f;
        driven->TurnSignals(-1);
        driven->Headlights(1);
        for (int f = 0; f < 180; ++f) engine->Tick(kDt);  // pulling away, in steady state after
    }
};

template <typename F> void Timed(benchmark::State& state, Fleet& fleet, F&& work) {
    for (auto _ : state) {
        fleet.engine->Tick(kDt);  // the world moves on between measurements
        auto t0 = std::chrono::steady_clock::now();
        work();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}

void BM_VehicleFrameWork(benchmark::State& state) {
    Fleet fleet;
    float thr, brk, steer, hand, clutch;
    bool start;
    int gear;
    Timed(state, fleet, [&] {
        for (Vehicle* v : fleet.vehicles) {
            VehicleController* c = v->vehicleController.get();
            gear = c->drivetrain()->gear();
            c->GetInput(thr, brk, steer, hand, clutch, start, gear);
            v->LateUpdate();
        }
        for (Behaviour* b : fleet.lateParts) b->LateUpdate();
        for (Behaviour* b : fleet.animations) b->Update();
        benchmark::DoNotOptimize(gear);
    });
    state.counters["vehicles"] = static_cast<double>(fleet.vehicles.size());
    state.counters["animations"] = static_cast<double>(fleet.animations.size());
    state.counters["km/h"] = fleet.driven->vehicleController->vehicleSpeed_Km;
}
BENCHMARK(BM_VehicleFrameWork)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_VehicleFixedStep(benchmark::State& state) {
    Fleet fleet;
    Timed(state, fleet, [&] {
        for (Vehicle* v : fleet.vehicles) {
            v->vehicleController->FixedUpdate();
            v->FixedUpdate();
        }
    });
}
BENCHMARK(BM_VehicleFixedStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FrameWithVehicles(benchmark::State& state) {
    Fleet fleet;
    for (auto _ : state) fleet.engine->Tick(kDt);
    state.counters["km/h"] = fleet.driven->vehicleController->vehicleSpeed_Km;
}
BENCHMARK(BM_FrameWithVehicles)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
