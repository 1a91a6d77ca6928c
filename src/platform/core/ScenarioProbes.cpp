/*
 * Resolves a scenario's probe name to a live value or a persistent key. Registration fills static
 * tables, and one lookup, Find, serves both Resolve, which reads the value, and Classify, which
 * passes no output and learns only the kind. The order of the lookup decides which source wins:
 * exact names, then prefixes, then bracketed names and their aliases, then the game's keys, and
 * last the store.
 */
#include "platform/core/ScenarioProbes.h"
#include "platform/store/KeyStore.h"
#include <charconv>
#include <cmath>
#include <map>

namespace furrow {
namespace {
// The transparent comparison std::less<> lets the tables be searched with a string_view without
// building a std::string.
template <typename F> using Table = std::map<std::string, F, std::less<>>;

struct Alias {
    std::string as;
    std::function<bool(int)> select;
    std::function<void()> release;
};

Table<ScenarioProbes::Plain>& Plains() {
    static Table<ScenarioProbes::Plain> m;
    return m;
}
Table<ScenarioProbes::Indexed>& Indexeds() {
    static Table<ScenarioProbes::Indexed> m;
    return m;
}
Table<ScenarioProbes::Named>& Prefixes() {
    static Table<ScenarioProbes::Named> m;
    return m;
}
Table<Alias>& Aliases() {
    static Table<Alias> m;
    return m;
}
// Holds an empty function until RegisterKeys runs, so it is tested before it is called. There is
// one reader, and a later registration replaces it.
ScenarioProbes::Named& GameKeys() {
    static ScenarioProbes::Named read;
    return read;
}

using Status = ScenarioProbes::Status;
using Kind = ScenarioProbes::Kind;

Status Answer(const std::optional<ProbeValue>& v, ProbeValue& out) {
    if (!v) return Status::Unavailable;
    out = *v;
    return Status::Ok;
}

// What a name stands for. With `out` the probe is read too; without, the
// name is only looked up.
struct Lookup {
    Kind kind = Kind::Unknown;
    Status status = Status::Unknown;
};

// A null `out` means classify only: probe functions are not called and an alias selects nothing.
// The game's key reader still runs, because only its answer tells a game key from another key.
Lookup Find(std::string_view name, ProbeValue* out) {
    ProbeValue scratch;
    ProbeValue& o = out ? *out : scratch;
    if (auto it = Plains().find(name); it != Plains().end())
        return {Kind::Probe, out ? Answer(it->second(), o) : Status::Ok};
    // The name must be longer than the prefix, so "panel." alone does not match. Where prefixes
    // overlap, the first in map order, which is the shorter one, answers.
    for (auto& [prefix, f] : Prefixes())
        if (name.size() > prefix.size() && name.starts_with(prefix))
            return {Kind::Probe, out ? Answer(f(name.substr(prefix.size())), o) : Status::Ok};
    size_t open = name.find('['), close = name.find(']');
    if (open != std::string_view::npos) {
        // Needs at least one character between the brackets, which also refuses a ']' that comes
        // before the '['.
        if (close == std::string_view::npos || close < open + 2) return {};
        int index = 0;
        auto digits = name.substr(open + 1, close - open - 1);
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (ec != std::errc() || p != digits.data() + digits.size()) return {};
        // For "field[12].status" the index is 12 and the pattern "field[].status", with the digits
        // cut out and both brackets kept.
        std::string pattern = std::string(name.substr(0, open + 1)) + std::string(name.substr(close));
        if (auto it = Indexeds().find(pattern); it != Indexeds().end())
            return {Kind::Probe, out ? Answer(it->second(index), o) : Status::Ok};
        for (auto& [from, alias] : Aliases()) {
            if (!std::string_view(pattern).starts_with(from)) continue;
            std::string target = alias.as + pattern.substr(from.size());
            // The target is classified before select runs, so an unknown name never changes the
            // chosen subject.
            if (Find(target, nullptr).kind != Kind::Probe) return {};
            if (!out) return {Kind::Probe, Status::Ok};
            if (!alias.select(index)) return {Kind::Probe, Status::Unavailable};
            // The destructor calls release after the return value has been read, and also if the
            // read throws. It is declared after select succeeded, so a refused selection is not
            // released.
            struct Release {
                const Alias& a;
                ~Release() { a.release(); }
            } release{alias};
            return {Kind::Probe, Find(target, out).status};
        }
        return {};
    }
    if (!ScenarioProbes::IsKeyName(name)) return {};
    if (GameKeys())
        if (auto v = GameKeys()(name)) {
            o = *v;
            return {Kind::GameKey, Status::Ok};
        }
    if (!out) return {Kind::OtherKey, Status::Ok};
    // Numbers of either stored type leave as double, the one numeric type a ProbeValue has.
    switch (KeyStore::TypeOf(name)) {
    case KeyStore::Type::Int: o = static_cast<double>(KeyStore::GetInt(name)); break;
    case KeyStore::Type::Float: o = static_cast<double>(KeyStore::GetFloat(name)); break;
    case KeyStore::Type::String: o = KeyStore::GetString(name); break;
    case KeyStore::Type::None: return {Kind::OtherKey, Status::Unavailable};
    }
    return {Kind::OtherKey, Status::Ok};
}
} // namespace

bool ScenarioProbes::Register(const std::string& name, Plain f) {
    Plains()[name] = std::move(f);
    return true;
}

bool ScenarioProbes::RegisterPrefix(const std::string& prefix, Named f) {
    Prefixes()[prefix] = std::move(f);
    return true;
}

bool ScenarioProbes::RegisterIndexed(const std::string& pattern, Indexed f) {
    Indexeds()[pattern] = std::move(f);
    return true;
}

bool ScenarioProbes::RegisterIndexedAlias(const std::string& pattern, const std::string& as,
                                          std::function<bool(int)> select, std::function<void()> release) {
    Aliases()[pattern] = Alias{as, std::move(select), std::move(release)};
    return true;
}

bool ScenarioProbes::RegisterKeys(Named read) {
    GameKeys() = std::move(read);
    return true;
}

ScenarioProbes::Status ScenarioProbes::Resolve(std::string_view name, ProbeValue& out) {
    return Find(name, &out).status;
}

ScenarioProbes::Kind ScenarioProbes::Classify(std::string_view name) { return Find(name, nullptr).kind; }

bool ScenarioProbes::IsKeyName(std::string_view n) {
    if (n.empty() || n[0] < 'a' || n[0] > 'z') return false;
    for (char c : n)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    return true;
}

std::string ScenarioProbes::Format(const ProbeValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    double d = std::get<double>(v);
    // Whole numbers print without a point or exponent: 3.0 gives "3". The bound of 1e15 keeps the
    // cast within long long. Other values get six significant digits, so 1234567.5 gives
    // "1.23457e+06".
    if (std::isfinite(d) && std::fabs(d) < 1e15 && d == std::floor(d)) return std::to_string(static_cast<long long>(d));
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 6);
    (void)ec;
    return std::string(buf, p);
}

} // namespace furrow
