// Fieldwork costs: one ground stamp, the harvest count of a large field, a
// frame of twenty growing fields, building a large field's plant grid, and
// the longest frame while a large field's grid is built (at sowing, where it
// replaces the previous crop's, and at the opening of a ready field).
#include "fieldwork/BasicPainting.h"
#include "fieldwork/Farm.h"
#include "fieldwork/Plant.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/store/DataDir.h"
#include "platform/store/KeyStore.h"
#include "save/Level.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace furrow;

namespace {

struct World {
    std::filesystem::path data;
    std::unique_ptr<Engine> engine;
    BasicPainting* painter = nullptr;

    World() {
        Log::SetConsoleLevel(LogLevel::Error);
        std::string tmpl = (std::filesystem::temp_directory_path() / "furrow-bench-XXXXXX").string();
        data = mkdtemp(tmpl.data());
        KeyStore::ResetInMemory();
        DataDir::Set(data);
        Resources::SetRoot(FURROW_ASSETS_DIR);
        engine = std::make_unique<Engine>();
        painter = GameObject::Create("Painter")->AddComponent<BasicPainting>();
    }
    ~World() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    Farm* Field(int id, bool big, int status, int seed, int stage) {
        Level::SetFarmStatus(id, status);
        Level::SetSeedType(id, seed);
        Level::SetPlantsStage(id, stage);
        GameObject* go = GameObject::Create("Field" + std::to_string(id));
        go->transform()->SetPosition({200.0f * static_cast<float>(id), 0, 0});
        Farm* f = go->AddComponent<Farm>();
        f->farm_id = id;
        f->big_farm = big;
        Transform* parents[4];
        for (int k = 0; k < 4; ++k) parents[k] = GameObject::Create("Parent" + std::to_string(k), go->transform())->transform();
        f->wheat_parent_pos = parents[0];
        f->corn_parent_pos = parents[1];
        f->sunflower_parent_pos = parents[2];
        f->oat_parent_pos = parents[3];
        Transform* start = GameObject::Create("StartPoint", go->transform())->transform();
        start->SetLocalPosition({4, 0, 4});
        f->start_point = start;
        return f;
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Tick(1.0f / 60.0f);
    }
};

void BM_GroundStamp(benchmark::State& state) {
    World w;
    Farm* f = w.Field(0, false, 3, 0, 0);
    w.Tick();
    Transform* at = GameObject::Create("WorkPoint")->transform();
    at->SetPosition({41, 0, 41});
    int color = 0;
    for (auto _ : state) {
        f->paintedPixels = 0;  // never reaches the step's end
        benchmark::DoNotOptimize(w.painter->Stamp(*f, *at, color, 15));
        color ^= 1;            // every pixel changes colour each time
    }
}
BENCHMARK(BM_GroundStamp);

void BM_HarvestCountLargeField(benchmark::State& state) {
    World w;
    Farm* f = w.Field(0, true, 4, 0, 3);
    w.Tick();
    int k = 0;
    for (auto& p : f->plants)
        if (++k % 3 == 0) p->stage = Plant::kCut;
    for (auto _ : state) benchmark::DoNotOptimize(f->CountCutPlants());
    state.counters["plants"] = static_cast<double>(f->plants.size());
}
BENCHMARK(BM_HarvestCountLargeField);

// Twenty sown fields in one frame's tick: waiting for the next stage step
// (most frames of growth), or with their crop parents rising.
void BM_TwentyGrowingFields(benchmark::State& state) {
    const bool rising = state.range(0) == 1;
    World w;
    std::vector<Farm*> fields;
    for (int i = 0; i < 20; ++i) fields.push_back(w.Field(i, i % 3 == 0, 2, i % 4, rising ? 1 : 0));
    w.Tick();
    Time::deltaTime = 1.0f / 60.0f;
    for (auto _ : state) {
        for (Farm* f : fields) {
            if (!rising) f->timer = 0;  // keep waiting
            f->LateUpdate();
            if (rising)
                if (Transform* p = f->CropParent(f->SeedType()); p && p->localPosition().y > 0.95f)
                    p->SetLocalPosition(Vector3::zero());
        }
    }
}
BENCHMARK(BM_TwentyGrowingFields)->Arg(0)->Arg(1)->ArgName("rising");

void BM_InitPlantsLargeField(benchmark::State& state) {
    World w;
    Farm* f = w.Field(0, true, 1, -1, 0);
    w.Tick();
    Level::SetSeedType(0, 0);
    for (auto _ : state) {
        f->InitPlantsOnFarm();
        state.PauseTiming();
        w.Tick();  // the previous grid's objects go at the end of a frame
        state.ResumeTiming();
    }
    state.counters["plants"] = static_cast<double>(f->plants.size());
}
BENCHMARK(BM_InitPlantsLargeField)->Unit(benchmark::kMillisecond)->Iterations(5);

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Processor time of this thread, in milliseconds: a frame's own cost, which
// other processes on a busy machine do not stretch.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The frames from the start of a large field's grid build: the longest one
// (milliseconds, whole engine frame with its physics step; by the clock and
// by this thread's processor time) and how many frames the build took.
// - opening: the field opens ready (status 4, some plants saved cut, its
//   ground file saved), as at the opening of a saved game;
// - sowing: the grid replaces a previous crop's, built from inside a frame
//   as a completed sowing does;
// - opening without a crop: the same field with no seed chosen, so no grid:
//   what the opening frame costs without one (reading the ground file).
enum class GridCase { Opening, Sowing, OpeningWithoutCrop };

void BM_WorstFrameBuildingLargeGrid(benchmark::State& state) {
    const auto which = static_cast<GridCase>(state.range(0));
    double worst = 0, worstCpu = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        World w;
        Farm* f = nullptr;
        if (which == GridCase::Sowing) {
            f = w.Field(0, true, 1, 0, 0);
            w.Tick(40);  // the previous crop's grid is up
            Level::SetSeedType(0, 1);
        } else {
            const int seed = which == GridCase::Opening ? 0 : -1;
            for (int i = 0; i < 47; i += 3) Level::SetPlantStatus(0, i, i, 4);
            f = w.Field(0, true, 4, seed, 3);
            w.Tick(20);  // the ground file is written
            Destroy(f->gameObject());
            w.Tick(20);
            f = w.Field(0, true, 4, seed, 3);
        }
        state.ResumeTiming();
        int built = -1;
        for (int n = 0; n < 40; ++n) {
            auto t0 = std::chrono::steady_clock::now();
            double c0 = ThreadMs();
            if (which == GridCase::Sowing && n == 0) f->InitPlantsOnFarm();
            w.Tick();
            worstCpu = std::max(worstCpu, ThreadMs() - c0);
            worst = std::max(worst, Ms(std::chrono::steady_clock::now() - t0));
            if (built < 0 && !f->GridBuilding()) built = n + 1;
        }
        frames = built;
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_frame_cpu_ms"] = worstCpu;
    state.counters["frames_to_build"] = frames;
}
BENCHMARK(BM_WorstFrameBuildingLargeGrid)
    ->Arg(static_cast<int>(GridCase::Opening))
    ->Arg(static_cast<int>(GridCase::Sowing))
    ->Arg(static_cast<int>(GridCase::OpeningWithoutCrop))
    ->ArgName("case_opening0_sowing1_nocrop2")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

BENCHMARK_MAIN();
