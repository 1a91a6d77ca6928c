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

// The frames from the start of a large field's grid build: the longest one
// (milliseconds, whole engine frame with its physics step) and how many
// frames the build took. `sowing`: the grid replaces a previous crop's, built
// from inside a frame as a completed sowing does; otherwise the field opens
// ready (status 4, some plants saved cut) as at the opening of a game.
void BM_WorstFrameBuildingLargeGrid(benchmark::State& state) {
    const bool sowing = state.range(0) == 1;
    double worst = 0, calm = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        World w;
        Farm* f = nullptr;
        if (sowing) {
            f = w.Field(0, true, 1, 0, 0);
            w.Tick(40);  // the previous crop's grid is up
            Level::SetSeedType(0, 1);
        } else {
            for (int i = 0; i < 47; i += 3) Level::SetPlantStatus(0, i, i, 4);
            f = w.Field(0, true, 4, 0, 3);
        }
        state.ResumeTiming();
        int built = -1;
        for (int n = 0; n < 40; ++n) {
            auto t0 = std::chrono::steady_clock::now();
            if (sowing && n == 0) f->InitPlantsOnFarm();
            w.Tick();
            double ms = Ms(std::chrono::steady_clock::now() - t0);
            worst = std::max(worst, ms);
            if (built < 0 && f->plants.size() == 47u * 47u &&
                std::all_of(f->plants.begin(), f->plants.end(), [](const Ref<Plant>& p) { return p.get() != nullptr; }))
                built = n + 1;
        }
        // A frame of the same world once the grid stands, for comparison.
        auto t0 = std::chrono::steady_clock::now();
        w.Tick();
        calm = std::max(calm, Ms(std::chrono::steady_clock::now() - t0));
        frames = built;
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["built_frame_ms"] = calm;
    state.counters["frames_to_build"] = frames;
}
BENCHMARK(BM_WorstFrameBuildingLargeGrid)->Arg(0)->Arg(1)->ArgName("sowing")->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
