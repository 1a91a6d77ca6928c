// Scenario probes of the pools, by pool name: pool.out.NAME (copies out
// now), pool.free.NAME (copies ready) and pool.misses.NAME (spawns that
// found no free copy).
#include "platform/core/ScenarioProbes.h"
#include "platform/pool/SpawnPool.h"

namespace furrow {

FURROW_PROBE_PREFIX("pool.", [](std::string_view rest) -> std::optional<ProbeValue> {
    size_t dot = rest.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string_view what = rest.substr(0, dot);
    SpawnPool* pool = SpawnPool::Find(rest.substr(dot + 1));
    if (!pool) return std::nullopt;
    if (what == "out") return ProbeValue{static_cast<double>(pool->Out())};
    if (what == "free") return ProbeValue{static_cast<double>(pool->Free())};
    if (what == "misses") return ProbeValue{static_cast<double>(pool->Misses())};
    return std::nullopt;
})

} // namespace furrow
