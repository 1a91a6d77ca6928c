// What physics costs the game: one 40 Hz step of a farm with a crop field
// of static plant triggers, four driven vehicles on wheels, thirty bodies on
// the move and a header trigger sweeping through the plants; how that cost
// changes with the size of the field; and building a field's plants at once.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehiclephysics/Axles.h"
#include "platform/vehiclephysics/CarController.h"
#include "platform/vehiclephysics/Drivetrain.h"

namespace {

using namespace furrow;

// Builds synthetic farm scenes and times the physics inside an engine tick. Farm sets up the
// engine, ground, crop, vehicles, crates and header, then ticks until the scene has settled; from
// there CircleDriver, Wanderer and Sweeper keep things moving without input. One benchmark times
// steady steps at several field sizes, another the creation of the plants alone, and the last the
// single step that follows it. Everything hangs on the current engine, so one has to exist before
// any object is created. This step length serves as fixed timestep, as frame time passed to Tick
// and as the scripts' own clock.
constexpr float kStep = 1.0f / 40.0f;

// A driver that keeps its car going round in a wide circle.
class CircleDriver : public CarController {
protected:
    void GetInput(float& throttle, float& brake, float& steer, float& handbrake, float& clutch, bool& start,
                  int& gear) override {
        throttle = 0.5f;
        brake = handbrake = clutch = 0;
        steer = 0.3f;
        start = false;
        // Lifts gears 0 and 1 to 2 and otherwise asks for the gear already engaged, so the driver
        // itself requests no further change. In the gearRatios that Vehicle sets, index 2 holds 4,
        // the first positive ratio after -4 and 0.
        gear = drivetrain()->gear() < 2 ? 2 : drivetrain()->gear();
    }
};

// Keeps a loose body moving: pushes it round a circle about its start.
class Wanderer : public Behaviour {
public:
    Vector3 centre{};
    float phase = 0;
    void FixedUpdate() override {
        phase += kStep * 0.5f;
        // The target runs round a circle of radius 6 at half a radian per second, a lap of about
        // 12.6 s or 503 steps. The pull grows with the distance to it, so a body that lags or is
        // knocked away is drawn back harder.
        Vector3 target = centre + Vector3{std::cos(phase) * 6, 0, std::sin(phase) * 6};
        Vector3 to = target - transform()->position();
        // Drops the height difference so that the push stays horizontal and never lifts the body
        // or presses it down.
        to.y = 0;
        GetComponent<Rigidbody>()->AddForce(to * 2.0f, ForceMode::Acceleration);
    }
};

// Sweeps a header-sized trigger back and forth along the field's rows.
class Sweeper : public Behaviour {
public:
    float width = 0;
    float t = 0;
    void FixedUpdate() override {
        t += kStep;
        // A triangle wave at 4 units per second: x starts at width, falls to 0 and climbs back.
        // With width 100 that is 25 s each way. Meanwhile z drifts slowly between 0.1 and 0.9 of
        // width, so successive passes meet different rows. Both follow from t alone, not from
        // where the body is.
        float x = std::fabs(std::fmod(t * 4.0f, 2 * width) - width);
        GetComponent<Rigidbody>()->MovePosition({x, 0.5f, width * 0.5f + std::sin(t * 0.1f) * width * 0.4f});
    }
};

void Plants(int count, float spacing, Transform* parent) {
    // The smallest square grid that holds count plants, filled row by row along x; the last row
    // may be short. For 5,000 plants side is 71, so plant 205 goes to column 63 of row 2. With a
    // count of 0 the loop never runs, and the division by side is never reached.
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
        GameObject* p = GameObject::Create("plant", parent);
        p->SetTag("Wheat");
        // The plants get a collider but no Rigidbody, which is why the world counts them as static
        // triggers.
        auto* b = p->AddComponent<BoxCollider>();
        b->SetIsTrigger(true);
        b->SetSize({0.6f, 1.0f, 0.6f});
        p->transform()->SetPosition({static_cast<float>(i % side) * spacing, 0.5f, static_cast<float>(i / side) * spacing});
    }
}

void Vehicle(const Vector3& at) {
    GameObject* root = GameObject::Create("tractor");
    root->transform()->SetPosition(at);
    root->AddComponent<Rigidbody>()->SetMass(3000);
    GameObject* chassis = GameObject::Create("chassis", root->transform());
    chassis->transform()->SetLocalPosition({0, 0.8f, 0});
    chassis->AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 4.0f});
    auto* axles = root->AddComponent<Axles>();
    const Vector3 spots[4] = {{-0.9f, 0, 1.4f}, {0.9f, 0, 1.4f}, {-0.9f, 0, -1.4f}, {0.9f, 0, -1.4f}};
    WheelCollider* w[4];
    for (int i = 0; i < 4; ++i) {
        GameObject* g = GameObject::Create("wheel", root->transform());
        g->transform()->SetLocalPosition(spots[i]);
        w[i] = g->AddComponent<WheelCollider>();
        w[i]->radius = 0.6f;
        w[i]->suspensionDistance = 0.3f;
        w[i]->suspensionSpring.spring = 60000;
        w[i]->suspensionSpring.damper = 8000;
    }
    axles->frontAxle.leftWheel = w[0];
    axles->frontAxle.rightWheel = w[1];
    axles->frontAxle.maxSteeringAngle = 30;
    axles->rearAxle.leftWheel = w[2];
    axles->rearAxle.rightWheel = w[3];
    axles->rearAxle.powered = true;
    // Called once both axles have their wheels, steering limit and powered flag.
    axles->Refresh();
    auto* d = root->AddComponent<Drivetrain>();
    d->gearRatios = {-4, 0, 4, 2.5f, 1.6f};
    d->finalDriveRatio = 5;
    d->maxRPM = 2500;
    d->maxPowerRPM = 2200;
    d->maxTorqueRPM = 1500;
    d->maxTorque = 500;
    d->maxPower = 90;
    root->AddComponent<CircleDriver>();
}

struct Farm {
    std::unique_ptr<Engine> engine;
    explicit Farm(int plants) {
        Log::SetConsoleLevel(LogLevel::Warn);
        // The engine comes before the first GameObject, and the member keeps it alive for as long
        // as the Farm.
        engine = std::make_unique<Engine>();
        Time::fixedDeltaTime = kStep;
        GameObject* ground = GameObject::Create("ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({2000, 1, 2000});
        float spacing = 1.0f;
        float width = std::ceil(std::sqrt(static_cast<float>(plants))) * spacing;
        Plants(plants, spacing, GameObject::Create("crop")->transform());
        for (int i = 0; i < 4; ++i) Vehicle({width * (0.2f + 0.2f * static_cast<float>(i)), 1.0f, width * 0.3f});
        for (int i = 0; i < 30; ++i) {
            GameObject* g = GameObject::Create("crate");
            // Lays the crates out in 6 columns and 5 rows. With width 100, crate 13 is in column 1
            // of row 2 and starts at x 19.7, z 43. Odd crates are spheres and even ones boxes, so
            // both shapes take part.
            Vector3 at{width * static_cast<float>(i % 6) / 6 + 3, 0.6f, width * static_cast<float>(i / 6) / 5 + 3};
            g->transform()->SetPosition(at);
            if (i % 2) g->AddComponent<SphereCollider>()->SetRadius(0.5f);
            else g->AddComponent<BoxCollider>();
            g->AddComponent<Rigidbody>()->SetMass(50);
            // The crate's starting place becomes the centre of its circle, so its first target is
            // 6 units away along x.
            g->AddComponent<Wanderer>()->centre = at;
        }
        GameObject* header = GameObject::Create("header");
        auto* hb = header->AddComponent<BoxCollider>();
        hb->SetIsTrigger(true);
        hb->SetSize({6, 1, 1.5f});
        auto* rb = header->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        header->AddComponent<Sweeper>()->width = width;
        // 80 ticks of 1/40 s make two simulated seconds, spent before the caller starts timing.
        for (int i = 0; i < 80; ++i) engine->Tick(kStep);  // settle: cars on their springs, starts done
    }
};

void BM_FarmStep(benchmark::State& state) {
    Farm farm(static_cast<int>(state.range(0)));
    PhysicsWorld* world = PhysicsWorld::Current();
    long pairs = 0, steps = 0;
    for (auto _ : state) {
        farm.engine->Tick(kStep);
        // Summed over the timed steps and divided by their number below, because the pair count
        // varies as the header moves. The other counters are read once, after the last step.
        pairs += world->stats().triggerPairs;
        ++steps;
    }
    PhysicsWorld::Stats s = world->stats();
    state.counters["staticTriggers"] = s.staticTriggers;
    state.counters["activeWheels"] = s.activeWheels;
    state.counters["triggerPairs"] = static_cast<double>(pairs) / static_cast<double>(steps);
}
BENCHMARK(BM_FarmStep)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMicrosecond);

// A field's 10,000 plants made at once: objects, colliders with their shape
// and place, and their entry into the world at the next step.
void BM_BuildField(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warn);
    const int plants = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            Engine engine;
            Time::fixedDeltaTime = kStep;
            GameObject* crop = GameObject::Create("crop");
            state.ResumeTiming();
            Plants(plants, 2.0f, crop->transform());
            PhysicsWorld::Current()->Flush();
            state.PauseTiming();
            // Fails the run if the flush did not bring in every plant, so that a time for a partly
            // built field is not reported as a good one.
            if (PhysicsWorld::Current()->stats().staticTriggers != plants) state.SkipWithError("plants missing");
        }
        // The engine was torn down at the end of the inner scope while the clock was stopped.
        // Timing restarts only here, which keeps destruction out of the result.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildField)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(10);

// The first step after the field was built (the plants' first pair search).
void BM_FirstStepAfterBuild(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warn);
    for (auto _ : state) {
        state.PauseTiming();
        {
            Farm farm(0);
            Plants(10000, 2.0f, GameObject::Create("crop")->transform());
            // Farm(0) has already settled without a crop. Creating the plants and flushing them
            // into the world both happen off the clock, so only the tick that first meets them is
            // timed.
            PhysicsWorld::Current()->Flush();
            state.ResumeTiming();
            farm.engine->Tick(kStep);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstStepAfterBuild)->Unit(benchmark::kMicrosecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
