#include "platform/core/ScenarioCommands.h"
#include <charconv>
#include <cmath>
#include <map>

namespace furrow {
namespace {
std::map<std::string, ScenarioCommands::Handler>& Table() {
    static std::map<std::string, ScenarioCommands::Handler> t;
    return t;
}
} // namespace

bool ScenarioNumber::Looks(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i < s.size() && s[i] == '.') ++i;
    return i < s.size() && s[i] >= '0' && s[i] <= '9';
}

bool ScenarioNumber::Parse(std::string_view s, double& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    if (*b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && std::isfinite(out);
}

bool ScenarioCommands::Register(const std::string& name, Handler h) {
    Table()[name] = std::move(h);
    return true;
}

const ScenarioCommands::Handler* ScenarioCommands::Find(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : &it->second;
}

} // namespace furrow
