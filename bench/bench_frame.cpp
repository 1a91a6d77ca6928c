// The gameplay scene's cost, headless: opening a game until play begins, one
// frame of the fresh first game and of the full farm (every field ripe, every
// machine parked in the yard, the combine harvesting), and a save of the full
// farm after a second of play, which writes what that second changed. Every
// game plays in a temporary data folder of its own.
#include "gameplay/MainGameplay.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/KeyStore.h"
#include "support/FullFarm.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

using namespace furrow;

namespace {

void BM_OpenUntilGo(benchmark::State& state) {
    for (auto _ : state) {
        bench::PlayedGame game;
        std::string why;
        if (!game.Open(bench::Game::Fresh, &why)) state.SkipWithError(why.c_str());
        state.PauseTiming();
        game.host.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenUntilGo)->Unit(benchmark::kMillisecond)->Iterations(5);

void Frames(benchmark::State& state, bench::Game which) {
    bench::PlayedGame game;
    std::string why;
    if (!game.Open(which, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    Engine& engine = game.host->engine();
    for (auto _ : state) game.host->Frame();
    state.counters["objects"] = static_cast<double>(engine.objects().size());
    state.counters["behaviours"] = static_cast<double>(engine.behaviourCount());
    state.counters["updates"] = static_cast<double>(engine.frameVisits(kUpdateCallback));
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        const PhysicsWorld::Stats s = w->stats();
        state.counters["wheels"] = s.wheels;
        state.counters["activeWheels"] = s.activeWheels;
        state.counters["bodies"] = s.bodies;
        state.counters["awakeBodies"] = s.awakeBodies;
    }
}

void BM_Frame(benchmark::State& state) { Frames(state, bench::Game::Fresh); }
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_FullFarmFrame(benchmark::State& state) { Frames(state, bench::Game::FullFarm); }
BENCHMARK(BM_FullFarmFrame)->Unit(benchmark::kMicrosecond);

// The game's save (every field's plants and ground picture, the roster) and
// its commit, after a second of harvesting has changed plants, the combine's
// place and its tank since the last save.
void BM_FullFarmSave(benchmark::State& state) {
    bench::PlayedGame game;
    std::string why;
    if (!game.Open(bench::Game::FullFarm, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    GameObject* go = GameObject::Find("MainGameplay");
    MainGameplay* m = go ? go->GetComponent<MainGameplay>() : nullptr;
    if (!m) {
        state.SkipWithError("no gameplay controller");
        return;
    }
    m->SaveGame();
    KeyStore::Commit();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 60; ++i) game.host->Frame();
        state.ResumeTiming();
        m->SaveGame();
        KeyStore::Commit();
    }
}
BENCHMARK(BM_FullFarmSave)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
