// The road traffic's cost at quality tier 3, headless: one whole engine
// frame of the opened gameplay scene (physics included) with the full load
// of 15 cars, 5 bikes and 15 pedestrians round the camera, the same in the
// village with every regulator at work (its traffic lights, the give-way,
// the pedestrian crossing's walker, the tram on its loop and a train through
// the level crossing all the while), the same frame with the traffic off,
// and the spawners' periodic pass on its own: over a list with no spot in
// its ring, and with spots to fill (a spawn included).
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyStore.h"
#include "session/Session.h"
#include "traffic/AI_Traffic.h"
#include "traffic/AI_TrafficBikes.h"
#include "traffic/AI_TrafficHumans.h"
#include "traffic/CaleFerata.h"
#include "traffic/Semafor.h"
#include "traffic/Tram.h"
#include "vehicles/Vehicle.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <memory>

using namespace furrow;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Game {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    AI_Traffic* cars = nullptr;
    AI_TrafficBikes* bikes = nullptr;
    AI_TrafficHumans* humans = nullptr;
    Vehicle* driven = nullptr;

    bool Open() {
        KeyStore::ResetInMemory();
        KeyStore::SetInt("tutorial", 12);
        KeyStore::SetInt("devicerange", 3);
        if (!engine->LoadScene("Gameplay")) return false;
        for (int i = 0; i < 600 && !Session::global_go; ++i) engine->Tick(kDt);
        Session* main = Session::Current();
        driven = main ? main->CurrentVehicle() : nullptr;
        GameObject* c = GameObject::Find("AI_Traffic");
        GameObject* b = GameObject::Find("AI_TrafficBike");
        GameObject* h = GameObject::Find("AI_TrafficHumans");
        cars = c ? c->GetComponent<AI_Traffic>() : nullptr;
        bikes = b ? b->GetComponent<AI_TrafficBikes>() : nullptr;
        humans = h ? h->GetComponent<AI_TrafficHumans>() : nullptr;
        if (!driven || !cars || !bikes || !humans) return false;
        // The camera follows the driven vehicle; carried 25 m over the ground
        // it meets nothing.
        if (Rigidbody* rb = driven->GetComponent<Rigidbody>()) rb->SetIsKinematic(true);
        return true;
    }
    void Put(Vector3 at) { driven->transform()->SetPosition(at); }
    // Frames until the whole tier-3 population lives round `at` (or two
    // minutes).
    bool Fill(Vector3 at = {-80, 25, 330}) {
        Put(at);
        for (int i = 0; i < 60 * 120; ++i) {
            engine->Tick(kDt);
            if (cars->totalCars == cars->maxCars && bikes->totalBikes == bikes->maxBikes &&
                humans->totalHumans == humans->maxHumans)
                return true;
        }
        return false;
    }
};

void BM_FrameTier3FullTraffic(benchmark::State& state) {
    Game g;
    if (!g.Open() || !g.Fill()) {
        state.SkipWithError("the game did not open, or the traffic never reached its limits");
        return;
    }
    for (auto _ : state) g.engine->Tick(kDt);
    state.counters["cars"] = g.cars->totalCars;
    state.counters["bikes"] = g.bikes->totalBikes;
    state.counters["humans"] = g.humans->totalHumans;
}
BENCHMARK(BM_FrameTier3FullTraffic)->Unit(benchmark::kMicrosecond)->Iterations(3000);

template <class T>
T* Named(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
}

// The camera over the village junction: the full load among the lights, the
// give-way, the pedestrian crossing and the tram, a train called whenever
// none is running.
void BM_FrameTier3VillageRegulators(benchmark::State& state) {
    Game g;
    if (!g.Open() || !g.Fill({-300, 25, 235})) {
        state.SkipWithError("the game did not open, or the traffic never reached its limits");
        return;
    }
    auto* lights = Named<Semafor>("Village");
    auto* crossing = Named<CaleFerata>("Crossing0");
    auto* tram = Named<Tram>("Tram");
    if (!lights || !crossing || !tram || !lights->isActiveAndEnabled() || !tram->isActiveAndEnabled()) {
        state.SkipWithError("a regulator is missing from the map");
        return;
    }
    const int trains = crossing->TrainsPassed(), laps = tram->Laps();
    double slowest = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (!crossing->already_done) crossing->Initiate();
        g.engine->Tick(kDt);
        slowest = std::max(slowest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["slowest_us"] = slowest;
    state.counters["cars"] = g.cars->totalCars;
    state.counters["bikes"] = g.bikes->totalBikes;
    state.counters["humans"] = g.humans->totalHumans;
    state.counters["trains"] = crossing->TrainsPassed() - trains;
    state.counters["tram_laps"] = tram->Laps() - laps;
}
BENCHMARK(BM_FrameTier3VillageRegulators)->Unit(benchmark::kMicrosecond)->Iterations(6000);

void BM_FrameTier3NoTraffic(benchmark::State& state) {
    Game g;
    if (!g.Open()) {
        state.SkipWithError("the game did not open");
        return;
    }
    g.Put({-80, 25, 330});
    for (TrafficSpawner* s : {static_cast<TrafficSpawner*>(g.cars), static_cast<TrafficSpawner*>(g.bikes)}) {
        s->spawning = false;
        s->KillAllCars();
    }
    g.humans->spawning = false;
    g.humans->KillAllCars();
    for (int i = 0; i < 120; ++i) g.engine->Tick(kDt);
    for (auto _ : state) g.engine->Tick(kDt);
}
BENCHMARK(BM_FrameTier3NoTraffic)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The pass over the whole car list with no spot in the ring: the walk, the
// direction coin and the distances of a random sample.
void BM_PeriodicPassNothingInReach(benchmark::State& state) {
    Game g;
    if (!g.Open()) {
        state.SkipWithError("the game did not open");
        return;
    }
    g.cars->KillAllCars();
    g.cars->spawning = false;
    g.Put({3000, 25, 3000});
    g.engine->Tick(kDt);
    g.cars->maxCars = 1000;
    for (auto _ : state) g.cars->PeriodicPass();
    state.counters["waypoints"] = static_cast<double>(g.cars->waypoints.size());
}
BENCHMARK(BM_PeriodicPassNothingInReach)->Unit(benchmark::kMicrosecond);

// The pass with spots in the ring: clearance queries and the spawns it makes
// (each iteration starts with no car out, and a limit of `range(0)` cars:
// one, as in steady play, or the 15 of a refill after the camera jumped).
void BM_PeriodicPassWithSpawns(benchmark::State& state) {
    Game g;
    if (!g.Open()) {
        state.SkipWithError("the game did not open");
        return;
    }
    g.cars->spawning = false;
    g.Put({-80, 25, 330});
    g.engine->Tick(kDt);
    g.cars->maxCars = static_cast<int>(state.range(0));
    long spawned = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.cars->KillAllCars();
        g.engine->Tick(kDt);
        int before = g.cars->passes.count;
        state.ResumeTiming();
        g.cars->PeriodicPass();
        state.PauseTiming();
        spawned += g.cars->passes.count - before;
        state.ResumeTiming();
    }
    state.counters["spawns_per_pass"] = static_cast<double>(spawned) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PeriodicPassWithSpawns)->Arg(1)->Arg(15)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
