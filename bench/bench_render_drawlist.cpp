// CPU cost of building a frame's draw lists over the full farm's renderers
// (every field ripe, all 29 machines parked, the combine harvesting), as the
// window build builds them: the sun's shadow view, the main camera's view and
// the minimap's, each alone and the three together; once on a still scene
// and once with a game frame played between builds, so that what moved is
// brought up to date as in the game. Counters report what each view drew
// and how many cells and renderers it tested.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/DayNightLighting.h"
#include "platform/render/scene/DrawListBuilder.h"
#include "platform/render/scene/RenderRegistry.h"
#include "platform/render/scene/RenderTexture.h"
#include "support/FullFarm.h"
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

using namespace furrow;

namespace {

struct Views {
    bench::PlayedGame game;
    Camera* main = nullptr;
    Camera* minimap = nullptr;
    std::string why;
    bool Open() {
        if (!game.Open(bench::Game::FullFarm, &why)) return false;
        main = Camera::main();
        for (Camera* c : RenderRegistry::cameras())
            if (c->targetTexture() && c->targetTexture()->name().find("minimap") != std::string::npos) minimap = c;
        if (!main) why = "no main camera";
        else if (!minimap) why = "no minimap camera";
        return main && minimap;
    }
    DrawView Shadow() const { return DrawView::SunShadowOf(*main, DayNightLighting::Current().sunDirection); }
    DrawView Main() const { return DrawView::Of(*main, 16.0f / 9.0f); }
    DrawView Minimap() const { return DrawView::Of(*minimap, minimap->aspect()); }
};

Views* Shared(benchmark::State& state) {
    static Views* views = nullptr;
    if (!views) {
        views = new Views();
        if (!views->Open()) {
            state.SkipWithError(views->why.c_str());
            return nullptr;
        }
    }
    return views;
}

void Report(benchmark::State& state, const char* name, const DrawList& l) {
    std::string n(name);
    state.counters[n + "_drawn"] = static_cast<double>(l.visibleRenderers);
    state.counters[n + "_tested"] = static_cast<double>(l.consideredRenderers);
    state.counters[n + "_cells"] = static_cast<double>(l.consideredCells);
    state.counters[n + "_tris"] = static_cast<double>(l.triangles);
    state.counters[n + "_lights"] = static_cast<double>(l.lights.size());
}

// 0: shadow, 1: main, 2: minimap, 3: all three.
void BM_FullFarmView(benchmark::State& state) {
    Views* v = Shared(state);
    if (!v) return;
    DrawListBuilder builder;
    DrawList shadow, main, minimap;
    const int which = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (which == 0 || which == 3) builder.Build(v->Shadow(), shadow);
        if (which == 1 || which == 3) builder.Build(v->Main(), main);
        if (which == 2 || which == 3) builder.Build(v->Minimap(), minimap);
        benchmark::DoNotOptimize(main.instances.data());
    }
    if (which == 0 || which == 3) Report(state, "shadow", shadow);
    if (which == 1 || which == 3) Report(state, "main", main);
    if (which == 2 || which == 3) Report(state, "minimap", minimap);
}
BENCHMARK(BM_FullFarmView)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The three views after a game frame each: the harvesting combine, the
// camera and whatever else moves are followed from cell to cell.
void BM_FullFarmViewsWhilePlaying(benchmark::State& state) {
    Views* v = Shared(state);
    if (!v) return;
    DrawListBuilder builder;
    DrawList shadow, main, minimap;
    for (auto _ : state) {
        state.PauseTiming();
        v->game.host->Frame();
        state.ResumeTiming();
        builder.Build(v->Shadow(), shadow);
        builder.Build(v->Main(), main);
        builder.Build(v->Minimap(), minimap);
        benchmark::DoNotOptimize(main.instances.data());
    }
    Report(state, "main", main);
}
BENCHMARK(BM_FullFarmViewsWhilePlaying)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
