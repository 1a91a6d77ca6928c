#pragma once
// Live values a scenario can read in expect, until and print. Subsystems
// register theirs next to their own code:
//
//     FURROW_PROBE("paused", [] { return ProbeValue{MainGameplay::paused ? 1.0 : 0.0}; })
//     FURROW_PROBE_INDEXED("field[].status", [](int i) -> std::optional<ProbeValue> { ... })
//     FURROW_PROBE_PREFIX("panel.", [](std::string_view name) -> std::optional<ProbeValue> { ... })
//
// A name of the form prefix[N]suffix is looked up as prefix[]suffix with the
// index N; a name starting with a registered prefix ("panel.") goes to that
// prefix's probe with the rest of the name. An indexed alias answers
// "vehicle[N].NAME" as "current.NAME" with item N chosen as the subject.
//
// Any other name of key shape (a lower-case letter, then lower-case letters,
// digits, '_' or '-') is a persistent key: a key the game keeps answers what
// the game reads (the game registers that reading with FURROW_PROBE_KEYS),
// any other key what the store holds, no value where it holds nothing.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace furrow {

using ProbeValue = std::variant<double, std::string>;

class ScenarioProbes {
public:
    using Plain = std::function<std::optional<ProbeValue>()>;
    using Indexed = std::function<std::optional<ProbeValue>(int index)>;
    using Named = std::function<std::optional<ProbeValue>(std::string_view rest)>;

    static bool Register(const std::string& name, Plain f);
    static bool RegisterIndexed(const std::string& pattern, Indexed f);
    static bool RegisterPrefix(const std::string& prefix, Named f);
    // pattern "vehicle[].", as "current.": "vehicle[N].NAME" is answered as
    // "current.NAME" between select(N) and release(); select returns false
    // when there is no item N (the probe then has no value).
    static bool RegisterIndexedAlias(const std::string& pattern, const std::string& as,
                                     std::function<bool(int index)> select, std::function<void()> release);
    // The game's reading of the keys it keeps: a value for such a key (its
    // default where it was never written), nothing for any other key.
    static bool RegisterKeys(Named read);

    enum class Status { Ok, Unavailable, Unknown };
    // Unknown: no such probe and not a possible key name. Unavailable: the
    // probe exists but has no value now (no driven vehicle, say).
    static Status Resolve(std::string_view name, ProbeValue& out);

    // What a name is, without reading it: a registered probe, a key the
    // game keeps, another name of key shape, or nothing known.
    enum class Kind { Probe, GameKey, OtherKey, Unknown };
    static Kind Classify(std::string_view name);
    static bool IsKeyName(std::string_view name);

    static std::string Format(const ProbeValue& v);
};

} // namespace furrow

#define FURROW_PROBE_CAT2(a, b) a##b
#define FURROW_PROBE_CAT(a, b) FURROW_PROBE_CAT2(a, b)
#define FURROW_PROBE(name, ...) \
    static bool FURROW_PROBE_CAT(furrow_probe_, __LINE__) = ::furrow::ScenarioProbes::Register(name, __VA_ARGS__);
#define FURROW_PROBE_PREFIX(prefix, ...) \
    static bool FURROW_PROBE_CAT(furrow_probe_, __LINE__) = ::furrow::ScenarioProbes::RegisterPrefix(prefix, __VA_ARGS__);
#define FURROW_PROBE_INDEXED(pattern, ...) \
    static bool FURROW_PROBE_CAT(furrow_probe_, __LINE__) = ::furrow::ScenarioProbes::RegisterIndexed(pattern, __VA_ARGS__);
#define FURROW_PROBE_KEYS(...) \
    static bool FURROW_PROBE_CAT(furrow_probe_, __LINE__) = ::furrow::ScenarioProbes::RegisterKeys(__VA_ARGS__);
