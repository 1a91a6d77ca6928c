#include "platform/core/ScenarioCommands.h"
#include <map>

namespace furrow {
namespace {
std::map<std::string, ScenarioCommands::Handler>& Table() {
    static std::map<std::string, ScenarioCommands::Handler> t;
    return t;
}
} // namespace

bool ScenarioCommands::Register(const std::string& name, Handler h) {
    Table()[name] = std::move(h);
    return true;
}

const ScenarioCommands::Handler* ScenarioCommands::Find(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : &it->second;
}

} // namespace furrow
