/*
 * Keeps three maps keyed by command name: handlers, word checks, and the names that may stand
 * before start. The macros in the header fill them from static initializers, and the runner reads
 * them back through Find, CheckWords and MayStandBeforeStart. Registering a name again replaces
 * its earlier handler or check.
 */
#include "platform/core/ScenarioCommands.h"
#include <charconv>
#include <cmath>
#include <map>

namespace furrow {
namespace {
// A function-local static is built on first use, so a registration that runs during static
// initialization in another source file finds a constructed map.
std::map<std::string, ScenarioCommands::Handler>& Table() {
    static std::map<std::string, ScenarioCommands::Handler> t;
    return t;
}
std::map<std::string, ScenarioCommands::Check>& Checks() {
    static std::map<std::string, ScenarioCommands::Check> t;
    return t;
}
std::map<std::string, bool>& BeforeStart() {
    static std::map<std::string, bool> t;
    return t;
}
} // namespace

// Only the start of the word is tested: "-.5" passes, a lone "-" does not, and "3abc" passes here
// but is refused by Parse.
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
    // The whole word must be consumed, and from_chars also accepts "inf" and "nan", hence the
    // finite test.
    return ec == std::errc() && p == e && std::isfinite(out);
}

bool ScenarioCommands::Register(const std::string& name, Handler h) {
    Table()[name] = std::move(h);
    return true;
}

bool ScenarioCommands::RegisterCheck(const std::string& name, Check c) {
    Checks()[name] = std::move(c);
    return true;
}

std::string ScenarioCommands::CheckWords(const std::string& name, const ScenarioArgs& args) {
    auto it = Checks().find(name);
    return it == Checks().end() ? std::string() : it->second(args);
}

std::vector<std::string> ScenarioCommands::Unchecked() {
    std::vector<std::string> out;
    for (auto& [name, h] : Table())
        if (!Checks().count(name)) out.push_back(name);
    return out;
}
bool ScenarioCommands::RegisterBeforeStart(const std::string& name, Handler h) {
    BeforeStart()[name] = true;
    return Register(name, std::move(h));
}

bool ScenarioCommands::MayStandBeforeStart(const std::string& name) { return BeforeStart().contains(name); }

// The pointer refers to the map's own entry, so later registrations of other names leave it valid.
const ScenarioCommands::Handler* ScenarioCommands::Find(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : &it->second;
}

} // namespace furrow
