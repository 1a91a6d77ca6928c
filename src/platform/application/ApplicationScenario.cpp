// What a scenario reads of the application and does to it:
//   probes  app.quit (1 once the app is ending), app.never_sleep,
//           app.frame_rate, app.gamepads, link.last, link.count
//   setting NAME "value"    a setting for this run (before start too)
//   app close               the player closes the window
//   app background          the app goes to the background
//   app gamepads N          N game controllers are plugged in
#include "platform/application/AppSettings.h"
#include "platform/application/Application.h"
#include "platform/core/ScenarioCommands.h"
#include "platform/core/ScenarioProbes.h"

namespace furrow {
namespace {

std::optional<ProbeValue> Num(double v) { return ProbeValue{v}; }

// The text of a word in quotes, or the word itself.
std::string Unquoted(const std::string& w) {
    if (w.size() < 2 || w.front() != '"' || w.back() != '"') return w;
    std::string t;
    for (size_t i = 1; i + 1 < w.size(); ++i) {
        if (w[i] == '\\' && i + 2 < w.size() && (w[i + 1] == '"' || w[i + 1] == '\\')) ++i;
        t += w[i];
    }
    return t;
}

std::string SettingWords(const ScenarioArgs& a) {
    if (a.size() != 2) return "setting takes NAME \"value\"";
    if (!AppSettings::IsName(a[0])) return "'" + a[0] + "' is not a setting name";
    if (!AppSettings::Known(a[0])) return "the game has no setting '" + a[0] + "'";
    return "";
}

CommandResult Setting(const ScenarioArgs& a, ScenarioContext&) {
    if (std::string why = SettingWords(a); !why.empty()) return CommandResult::Bad(why);
    AppSettings::Set(a[0], Unquoted(a[1]));
    return CommandResult::Success();
}

std::string AppWords(const ScenarioArgs& a) {
    if (a.size() == 1 && (a[0] == "close" || a[0] == "background")) return "";
    double n = 0;
    if (a.size() == 2 && a[0] == "gamepads" && ScenarioNumber::Parse(a[1], n) && n >= 0 && n <= 16 &&
        n == static_cast<int>(n))
        return "";
    return "app takes close, background or gamepads N (0 to 16)";
}

CommandResult App(const ScenarioArgs& a, ScenarioContext&) {
    if (std::string why = AppWords(a); !why.empty()) return CommandResult::Bad(why);
    if (a[0] == "close") Application::Close();
    else if (a[0] == "background") Application::NotifyLeaving(Application::Leave::Background);
    else Application::SetGamepadCount(std::stoi(a[1]));
    return CommandResult::Success();
}

} // namespace

FURROW_PROBE("app.quit", [] { return Num(Application::isQuitting() ? 1 : 0); })
FURROW_PROBE("app.never_sleep", [] { return Num(Application::neverSleep() ? 1 : 0); })
FURROW_PROBE("app.frame_rate", [] { return Num(Application::targetFrameRate()); })
FURROW_PROBE("app.gamepads", [] { return Num(Application::gamepadCount()); })
FURROW_PROBE("link.last", [] { return std::optional<ProbeValue>(ProbeValue{Application::lastLink()}); })
FURROW_PROBE("link.count", [] { return Num(Application::linkCount()); })

FURROW_SCENARIO_COMMAND_BEFORE_START("setting", Setting)
FURROW_SCENARIO_CHECK("setting", SettingWords)
FURROW_SCENARIO_COMMAND("app", App)
FURROW_SCENARIO_CHECK("app", AppWords)

} // namespace furrow
