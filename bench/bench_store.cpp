// The key store's costs the game pays: a save of the whole game, a frame that
// stores a few keys, and the reads every behaviour makes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/store/KeyStore.h"
#include "save/Level.h"

namespace {

namespace fs = std::filesystem;
using furrow::KeyStore;
using furrow::Level;

constexpr int kSaveKeys = 50000;

// A store file on disk in a folder of its own for one benchmark.
struct BenchStore {
    fs::path dir;
    BenchStore() {
        std::string tmpl = (fs::temp_directory_path() / "furrow-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        KeyStore::Open(dir / "prefs.sqlite");
    }
    ~BenchStore() {
        KeyStore::Close();
        fs::remove_all(dir);
    }
};

// Keys of a saved game's plant cells, field after field (cells that share a
// key counted once).
std::vector<std::string> SaveKeys() {
    std::vector<std::string> keys;
    std::unordered_set<std::string> seen;
    for (int farm = 0; keys.size() < kSaveKeys; ++farm)
        for (int row = 0; row < 47 && keys.size() < kSaveKeys; ++row)
            for (int column = 0; column < 47 && keys.size() < kSaveKeys; ++column) {
                std::string key(std::string_view(Level::PlantStatusKey(farm, row, column)));
                if (seen.insert(key).second) keys.push_back(std::move(key));
            }
    return keys;
}

// A save of 50,000 keys: the sets and the commit that writes them.
// Argument 0: the keys are already in the file (every later save);
// 1: the file is empty (the first save).
void BM_SaveOf50000Keys(benchmark::State& state) {
    BenchStore store;
    const auto keys = SaveKeys();
    const bool fresh = state.range(0) == 1;
    int value = 0;
    for (const auto& k : keys) KeyStore::SetInt(k, value);
    KeyStore::Commit();
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            KeyStore::DeleteAll();
            KeyStore::Commit();
            state.ResumeTiming();
        }
        ++value;
        for (const auto& k : keys) KeyStore::SetInt(k, value);
        if (!KeyStore::Commit()) state.SkipWithError("commit failed");
    }
    state.SetItemsProcessed(state.iterations() * kSaveKeys);
}
BENCHMARK(BM_SaveOf50000Keys)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A working frame: the painted pixels, the money and the fuel change, then
// the end-of-frame commit. Argument: microseconds of other (untimed, busy)
// frame work between commits. Back to back (0) the commits outrun the thread
// that folds the log into the file, and now and then a commit has to fold it
// itself (see worst_us); with frames in between the folding keeps up.
void BM_FrameSetsThreeKeysAndCommits(benchmark::State& state) {
    const auto between = std::chrono::microseconds(state.range(0));
    BenchStore store;
    const auto keys = SaveKeys();
    for (const auto& k : keys) KeyStore::SetInt(k, 1);
    KeyStore::Commit();
    int i = 0;
    double worst = 0, total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ++i;
        Level::SetFarmPaintedPixels(3, i);
        Level::SetMoney(5000 + i);
        Level::SetVehicleFuel(0, 100 - i % 100);
        if (!KeyStore::Commit()) state.SkipWithError("commit failed");
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, us);
        total += us;
        if (between.count()) {
            state.PauseTiming();
            const auto until = std::chrono::steady_clock::now() + between;
            while (std::chrono::steady_clock::now() < until) benchmark::ClobberMemory();
            state.ResumeTiming();
        }
    }
    state.counters["mean_us"] = total / double(state.iterations());
    state.counters["worst_us"] = worst;
}
BENCHMARK(BM_FrameSetsThreeKeysAndCommits)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameSetsThreeKeysAndCommits)->Arg(4000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Opening a saved game of 50,000 keys: the integrity check and the load.
void BM_OpenSavedGame(benchmark::State& state) {
    BenchStore store;
    for (const auto& k : SaveKeys()) KeyStore::SetInt(k, 2);
    const fs::path file = KeyStore::File();
    KeyStore::Close();
    for (auto _ : state) {
        if (!KeyStore::Open(file)) state.SkipWithError("open failed");
        state.PauseTiming();
        KeyStore::Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSavedGame)->Unit(benchmark::kMillisecond);

// Reads from a store holding a whole saved game.
void BM_GetInt(benchmark::State& state) {
    BenchStore store;
    for (const auto& k : SaveKeys()) KeyStore::SetInt(k, 2);
    KeyStore::SetInt("money", 250000);
    KeyStore::Commit();
    const bool present = state.range(0) == 1;
    for (auto _ : state) benchmark::DoNotOptimize(KeyStore::GetInt(present ? "money" : "farmlevel", 0));
}
BENCHMARK(BM_GetInt)->ArgName("present")->Arg(1)->Arg(0);

// A per-field getter: key built on the stack, then the read.
void BM_LevelGetPerFieldKey(benchmark::State& state) {
    BenchStore store;
    for (const auto& k : SaveKeys()) KeyStore::SetInt(k, 2);
    Level::SetFarmStatus(12, 4);
    KeyStore::Commit();
    for (auto _ : state) benchmark::DoNotOptimize(Level::GetFarmStatus(12));
}
BENCHMARK(BM_LevelGetPerFieldKey);

} // namespace

BENCHMARK_MAIN();
