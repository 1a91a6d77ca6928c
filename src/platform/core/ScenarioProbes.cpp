#include "platform/core/ScenarioProbes.h"
#include "platform/store/KeyStore.h"
#include <charconv>
#include <cmath>
#include <map>

namespace furrow {
namespace {
std::map<std::string, ScenarioProbes::Plain, std::less<>>& Plains() {
    static std::map<std::string, ScenarioProbes::Plain, std::less<>> m;
    return m;
}
std::map<std::string, ScenarioProbes::Indexed, std::less<>>& Indexeds() {
    static std::map<std::string, ScenarioProbes::Indexed, std::less<>> m;
    return m;
}
std::map<std::string, ScenarioProbes::Named, std::less<>>& Prefixes() {
    static std::map<std::string, ScenarioProbes::Named, std::less<>> m;
    return m;
}

bool PossibleKey(std::string_view n) {
    if (n.empty()) return false;
    for (char c : n)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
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

ScenarioProbes::Status ScenarioProbes::Resolve(std::string_view name, ProbeValue& out) {
    if (auto it = Plains().find(name); it != Plains().end()) {
        auto v = it->second();
        if (!v) return Status::Unavailable;
        out = *v;
        return Status::Ok;
    }
    for (auto& [prefix, f] : Prefixes()) {
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
        auto v = f(name.substr(prefix.size()));
        if (!v) return Status::Unavailable;
        out = *v;
        return Status::Ok;
    }
    size_t open = name.find('['), close = name.find(']');
    if (open != std::string_view::npos && close != std::string_view::npos && close > open + 1) {
        int index = 0;
        auto digits = name.substr(open + 1, close - open - 1);
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (ec == std::errc() && p == digits.data() + digits.size()) {
            std::string pattern = std::string(name.substr(0, open + 1)) + std::string(name.substr(close));
            if (auto it = Indexeds().find(pattern); it != Indexeds().end()) {
                auto v = it->second(index);
                if (!v) return Status::Unavailable;
                out = *v;
                return Status::Ok;
            }
        }
        return Status::Unknown;
    }
    if (!PossibleKey(name)) return Status::Unknown;
    switch (KeyStore::TypeOf(name)) {
    case KeyStore::Type::Int: out = static_cast<double>(KeyStore::GetInt(name)); break;
    case KeyStore::Type::Float: out = static_cast<double>(KeyStore::GetFloat(name)); break;
    case KeyStore::Type::String: out = KeyStore::GetString(name); break;
    case KeyStore::Type::None: return Status::Unavailable;
    }
    return Status::Ok;
}

std::string ScenarioProbes::Format(const ProbeValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    double d = std::get<double>(v);
    if (std::isfinite(d) && std::fabs(d) < 1e15 && d == std::floor(d)) return std::to_string(static_cast<long long>(d));
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 6);
    (void)ec;
    return std::string(buf, p);
}

} // namespace furrow
