// Scenario stand-ins for the addresses held in settings:
//   web serve NAME FILE   the setting's address answers with the file (taken
//                         from the scenario's folder)
//   web fail NAME         the setting's address fails
#include "platform/application/AppSettings.h"
#include "platform/core/ScenarioCommands.h"
#include "platform/net/WebRequest.h"
#include <filesystem>
#include <fstream>
#include <iterator>

namespace furrow {
namespace {

std::string Words(const ScenarioArgs& a) {
    if (a.size() < 2 || (a[0] != "serve" && a[0] != "fail")) return "web takes serve NAME FILE or fail NAME";
    if (!AppSettings::IsName(a[1])) return "'" + a[1] + "' is not a setting name";
    if (a[0] == "fail" && a.size() != 2) return "web fail takes NAME";
    if (a[0] == "serve" && a.size() != 3) return "web serve takes NAME FILE";
    return "";
}

CommandResult Web(const ScenarioArgs& a, ScenarioContext& ctx) {
    if (std::string why = Words(a); !why.empty()) return CommandResult::Bad(why);
    if (a[0] == "fail") {
        WebRequest::StandInFailure(a[1]);
        return CommandResult::Success();
    }
    std::filesystem::path file = std::filesystem::path(ctx.folder()) / a[2];
    std::ifstream in(file, std::ios::binary);
    if (!in) return CommandResult::Bad("web serve: cannot read " + file.string());
    std::vector<uint8_t> body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WebRequest::StandIn(a[1], std::move(body));
    return CommandResult::Success();
}

} // namespace

FURROW_SCENARIO_COMMAND_BEFORE_START("web", Web)
FURROW_SCENARIO_CHECK("web", Words)

} // namespace furrow
