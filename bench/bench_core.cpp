// Engine frame cost: 5,000 behaviours with trivial work in Update.
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include <benchmark/benchmark.h>

using namespace furrow;

namespace {
// Two cases time whole engine frames. One ticks a standing population of 5,000 objects whose
// Update only adds to a counter, so the figure is close to pure dispatch cost; the other creates,
// destroys and ticks a single object in each iteration.
struct Trivial : Behaviour {
    int n = 0;
    void Update() override { ++n; }
};

void BM_FrameWith5000Behaviours(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 5000; ++i) GameObject::Create("b")->AddComponent<Trivial>();
    // Ticks once outside the timed loop, keeping the new behaviours' first frame out of the
    // figure.
    engine.Tick(1.0f / 60);
    for (auto _ : state) engine.Tick(1.0f / 60);
    state.SetLabel("one frame, 60 Hz, 50 Hz fixed steps");
}
BENCHMARK(BM_FrameWith5000Behaviours)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroyObject(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) {
        GameObject* go = GameObject::Create("x");
        go->AddComponent<Trivial>();
        Destroy(go);
        engine.Tick(1.0f / 60);
    }
}
BENCHMARK(BM_InstantiateAndDestroyObject)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
