#pragma once
// Live values a scenario can read in expect, until and print. Subsystems
// register theirs next to their own code:
//
//     FURROW_PROBE("paused", [] { return ProbeValue{MainGameplay::paused ? 1.0 : 0.0}; })
//     FURROW_PROBE("field[].status", [](int i) -> std::optional<ProbeValue> { ... })
//     FURROW_PROBE_PREFIX("panel.", [](std::string_view name) -> std::optional<ProbeValue> { ... })
//
// A name of the form prefix[N]suffix is looked up as prefix[]suffix with the
// index N; a name starting with a registered prefix ("panel.") goes to that
// prefix's probe with the rest of the name. Any other name that is not registered is read as a persistent key.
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

    enum class Status { Ok, Unavailable, Unknown };
    // Unknown: no such probe and not a possible key name. Unavailable: the
    // probe exists but has no value now (no driven vehicle, say).
    static Status Resolve(std::string_view name, ProbeValue& out);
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
