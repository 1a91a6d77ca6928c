// What a save costs the main thread on the full farm (every field ripe,
// every roster id parked, the combine harvesting): the pause menu opening
// (the game's save and the frame's commit that follows it) with nothing
// painted since the last save and with every field painted since, and the
// frames of saves made back to back, whose worst shows any frame that
// folded the store's log itself. Every game plays in a temporary data folder.
// Wall time is what the frame waits (the disk included); median_cpu_ms is
// the main thread's own processor time.
#include "fieldwork/BasicPainting.h"
#include "fieldwork/Farm.h"
#include "fieldwork/Map.h"
#include "gameplay/MainGameplay.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScenarioCommands.h"
#include "platform/store/KeyStore.h"
#include "platform/store/StoreFiles.h"
#include "save/Level.h"
#include "support/FullFarm.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

using namespace furrow;

namespace {

using Clock = std::chrono::steady_clock;

// This thread's processor time, in milliseconds: what the main thread itself
// spends, without the time it waits for the disk.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Ctx : ScenarioContext {
    GameHost& h;
    explicit Ctx(GameHost& host) : h(host) {}
    void RunFrames(int n) override {
        for (int i = 0; i < n; ++i) h.Frame();
    }
    float frameTime() const override { return h.dt(); }
};

bool Press(Ctx& ctx, const char* button) {
    const ScenarioCommands::Handler* press = ScenarioCommands::Find("press");
    return press && (*press)({button}, ctx).kind == CommandResult::Ok;
}

MainGameplay* Controller() {
    GameObject* go = GameObject::Find("MainGameplay");
    return go ? go->GetComponent<MainGameplay>() : nullptr;
}

// Argument 0: nothing painted since the last save; 1: a stamp on every field.
void BM_PauseMenuOpens(benchmark::State& state) {
    const bool painted = state.range(0) == 1;
    bench::PlayedGame game;
    std::string why;
    if (!game.Open(bench::Game::FullFarm, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    Ctx ctx(*game.host);
    MainGameplay* m = Controller();
    BasicPainting* painter = BasicPainting::Find();
    if (!m || !m->map || !painter) {
        state.SkipWithError("no gameplay controller, map or painter");
        return;
    }
    std::vector<GameObject*> points;
    for (const Ref<Farm>& f : m->map->farms)
        if (f) points.push_back(GameObject::Create("BenchPoint"));
    // A first pause: the save after which "nothing changed" holds.
    Press(ctx, "BtnPause");
    ctx.RunFrames(2);
    Press(ctx, "PauseBtnResume");
    StoreFiles::Flush();
    const StoreFiles::Totals before = StoreFiles::Done();
    std::vector<double> ms, cpu;
    int round = 0;
    for (auto _ : state) {
        ctx.RunFrames(30);
        if (painted) {
            size_t k = 0;
            for (const Ref<Farm>& f : m->map->farms)
                if (Farm* farm = f.get()) {
                    Transform* t = points[k++]->transform();
                    Vector3 o = farm->transform()->position();
                    t->SetPosition({o.x + 5.0f + static_cast<float>(round % 60), 0, o.z + 20});
                    painter->Stamp(*farm, *t, 0, 3);
                }
        }
        ++round;
        const auto t0 = Clock::now();
        const double c0 = ThreadCpuMs();
        Press(ctx, "BtnPause");
        KeyStore::Commit();  // the frame's commit after the save
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        cpu.push_back(ThreadCpuMs() - c0);
        state.SetIterationTime(s);
        ms.push_back(s * 1000);
        ctx.RunFrames(2);
        Press(ctx, "PauseBtnResume");
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
    state.counters["median_cpu_ms"] = cpu[cpu.size() / 2];
    state.counters["worst_cpu_ms"] = cpu.back();
    // What the writer thread did per save: ground files written (each
    // synced before its rename), batches (each syncs the store's log
    // first) and folder syncs.
    StoreFiles::Flush();
    const StoreFiles::Totals after = StoreFiles::Done();
    const double saves = static_cast<double>(round);
    state.counters["files_per_save"] = static_cast<double>(after.written - before.written) / saves;
    state.counters["batches_per_save"] = static_cast<double>(after.batches - before.batches) / saves;
    state.counters["folder_syncs_per_save"] = static_cast<double>(after.folderSyncs - before.folderSyncs) / saves;
}
BENCHMARK(BM_PauseMenuOpens)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// Frame after frame, the whole farm's plants change and the game saves:
// every frame writes some 17,000 keys. The worst frame against the median
// shows a frame that stopped to fold the log.
void BM_FramesOfBackToBackSaves(benchmark::State& state) {
    bench::PlayedGame game;
    std::string why;
    if (!game.Open(bench::Game::FullFarm, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    MainGameplay* m = Controller();
    if (!m || !m->map) {
        state.SkipWithError("no gameplay controller or map");
        return;
    }
    std::vector<double> ms, cpu, waited, wrote;
    int flip = 0;
    for (auto _ : state) {
        ++flip;
        const auto t0 = Clock::now();
        const double c0 = ThreadCpuMs();
        for (const Ref<Farm>& f : m->map->farms)
            if (Farm* farm = f.get())
                for (int i = 0; i < farm->gridSize(); ++i)
                    for (int j = 0; j < farm->gridSize(); ++j) Level::SetPlantStatus(farm->farm_id, i, j, 3 + (flip & 1));
        game.host->Frame();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        cpu.push_back(ThreadCpuMs() - c0);
        // Changes still queued: the frame left them for a later one while
        // the folding caught up; else it wrote them all.
        (KeyStore::PendingCount() > 0 ? waited : wrote).push_back(cpu.back());
        state.SetIterationTime(s);
        ms.push_back(s * 1000);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    for (auto* v : {&waited, &wrote}) std::sort(v->begin(), v->end());
    state.counters["frames_that_wrote"] = static_cast<double>(wrote.size());
    if (!wrote.empty()) {
        state.counters["wrote_median_cpu_ms"] = wrote[wrote.size() / 2];
        state.counters["wrote_worst_cpu_ms"] = wrote.back();
    }
    if (!waited.empty()) state.counters["waited_worst_cpu_ms"] = waited.back();
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["worst_ms"] = ms.back();
    state.counters["median_cpu_ms"] = cpu[cpu.size() / 2];
    state.counters["p99_cpu_ms"] = cpu[cpu.size() * 99 / 100];
    state.counters["worst_cpu_ms"] = cpu.back();
}
BENCHMARK(BM_FramesOfBackToBackSaves)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
