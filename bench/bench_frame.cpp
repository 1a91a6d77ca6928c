// The gameplay scene's cost: opening a game until play begins, one frame of
// the opened scene with the starting set, and a save with twenty fields'
// worth of plant keys. Headless, on an in-memory store.
#include "gameplay/MainGameplay.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/store/KeyStore.h"
#include "save/Level.h"
#include <benchmark/benchmark.h>
#include <memory>

using namespace furrow;

namespace {

constexpr float kDt = 1.0f / 60.0f;

MainGameplay* OpenGame(Engine& engine) {
    KeyStore::ResetInMemory();
    KeyStore::SetInt("tutorial", 12);
    engine.LoadScene("Gameplay");
    GameObject* go = GameObject::Find("MainGameplay");
    MainGameplay* m = go ? go->GetComponent<MainGameplay>() : nullptr;
    for (int i = 0; m && i < 600 && !m->go; ++i) engine.Tick(kDt);
    return m;
}

void BM_OpenUntilGo(benchmark::State& state) {
    for (auto _ : state) {
        auto engine = std::make_unique<Engine>();
        MainGameplay* m = OpenGame(*engine);
        if (!m || !m->go) state.SkipWithError("the game did not open");
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenUntilGo)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Frame(benchmark::State& state) {
    Engine engine;
    MainGameplay* m = OpenGame(engine);
    if (!m || !m->go) {
        state.SkipWithError("the game did not open");
        return;
    }
    for (int i = 0; i < 120; ++i) engine.Tick(kDt);  // past the one-shot steps
    for (auto _ : state) engine.Tick(kDt);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_SaveGameWithPlantKeys(benchmark::State& state) {
    Engine engine;
    MainGameplay* m = OpenGame(engine);
    if (!m || !m->go) {
        state.SkipWithError("the game did not open");
        return;
    }
    for (auto _ : state) {
        m->SaveGame();
        // Twenty grown large fields: every cell of a 47 x 47 grid.
        for (int farm = 0; farm < 20; ++farm)
            for (int i = 0; i < 47; ++i)
                for (int j = 0; j < 47; ++j) Level::SetPlantStatus(farm, i, j, 3);
        KeyStore::Commit();
    }
}
BENCHMARK(BM_SaveGameWithPlantKeys)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
