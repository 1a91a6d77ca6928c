// What a scenario reads of the platform's services and does with them:
//   services.signed_in          1 while signed in to the games service
//   services.signin_requests    sign-ins started
//   services.scores_submitted   scores the leaderboard took
//   services.unlocked.ID        1 once the achievement of that identifier is unlocked
//   services.screen             the service screen shown: "achievements",
//                               "leaderboard", "snapshots" or ""
//   services.notice             the completion notice shown ("" none)
//   social.logged_in, social.logins, social.shares, social.invites
//   analytics.events            analytics events sent
//   cloud.count                 snapshots in the snapshot folder
//   cloud.last_name             the snapshot the game saved last ("" none)
//   cloud.list_shown            1 while the snapshot list is shown
//   cloud.list_entries          entries of the list shown (0 when none)
//
//   services signin ok|fail     how the next sign-ins answer
//   services close              the close button of the screen shown
//   social login ok|cancel      how the next social logins answer
//   social share ok|cancel      how the next shares answer
//   clock YYYY-MM-DD HH:MM:SS   the local clock stands at that moment
//   cloud put NAME FILE         a snapshot NAME holding the bytes of FILE (from
//                               the scenario's folder) arrives in the folder
//   cloud pick NAME             the player picks NAME in the snapshot list
//   cloud delete NAME           ... presses the delete button of NAME's entry
//   cloud add                   ... presses the list's add button
#include "platform/application/AppSettings.h"
#include "platform/core/ScenarioCommands.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/services/LocalClock.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/local/FolderSnapshots.h"
#include "platform/services/local/ServicePanels.h"
#include "platform/services/local/SnapshotFile.h"
#include <filesystem>
#include <fstream>
#include <iterator>

namespace furrow {
namespace {

std::optional<ProbeValue> Num(double v) { return ProbeValue{v}; }
std::optional<ProbeValue> Text(std::string s) { return ProbeValue{std::move(s)}; }

const char* ScreenName(ServicePanels::Screen s) {
    switch (s) {
    case ServicePanels::Screen::Achievements: return "achievements";
    case ServicePanels::Screen::Leaderboard: return "leaderboard";
    case ServicePanels::Screen::Snapshots: return "snapshots";
    case ServicePanels::Screen::None: break;
    }
    return "";
}

std::string ServicesWords(const ScenarioArgs& a) {
    if (a.size() == 2 && a[0] == "signin" && (a[1] == "ok" || a[1] == "fail")) return "";
    if (a.size() == 1 && a[0] == "close") return "";
    return "services takes signin ok|fail or close";
}

CommandResult Services(const ScenarioArgs& a, ScenarioContext&) {
    if (std::string why = ServicesWords(a); !why.empty()) return CommandResult::Bad(why);
    if (a[0] == "signin") {
        AppSettings::Set("services_signin_answer", a[1]);
        return CommandResult::Success();
    }
    if (!ServicePanels::TapClose()) return CommandResult::Fail("services close: no service screen is shown");
    return CommandResult::Success();
}

std::string SocialWords(const ScenarioArgs& a) {
    if (a.size() == 2 && (a[0] == "login" || a[0] == "share") && (a[1] == "ok" || a[1] == "cancel")) return "";
    return "social takes login ok|cancel or share ok|cancel";
}

CommandResult Social(const ScenarioArgs& a, ScenarioContext&) {
    if (std::string why = SocialWords(a); !why.empty()) return CommandResult::Bad(why);
    AppSettings::Set(a[0] == "login" ? "social_login_answer" : "social_share_answer", a[1]);
    return CommandResult::Success();
}

std::string ClockWords(const ScenarioArgs& a) {
    if (a.size() == 2 && LocalClock::Parse(a[0], a[1])) return "";
    return "clock takes YYYY-MM-DD HH:MM:SS, a moment of the calendar";
}

CommandResult Clock(const ScenarioArgs& a, ScenarioContext&) {
    if (std::string why = ClockWords(a); !why.empty()) return CommandResult::Bad(why);
    LocalClock::SetFixed(*LocalClock::Parse(a[0], a[1]));
    return CommandResult::Success();
}

std::string CloudWords(const ScenarioArgs& a) {
    if (a.size() == 3 && a[0] == "put") {
        if (!SnapshotService::ValidName(a[1])) return "'" + a[1] + "' cannot be a snapshot's name";
        return "";
    }
    if (a.size() == 2 && (a[0] == "pick" || a[0] == "delete")) return "";
    if (a.size() == 1 && a[0] == "add") return "";
    return "cloud takes put NAME FILE, pick NAME, delete NAME or add";
}

CommandResult Cloud(const ScenarioArgs& a, ScenarioContext& ctx) {
    if (std::string why = CloudWords(a); !why.empty()) return CommandResult::Bad(why);
    if (a[0] == "put") {
        std::filesystem::path file = std::filesystem::path(ctx.folder()) / a[2];
        std::ifstream in(file, std::ios::binary);
        if (!in) return CommandResult::Bad("cloud put: cannot read " + file.string());
        Snapshot s;
        s.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (s.data.size() > SnapshotService::kMaxData) return CommandResult::Bad("cloud put: " + file.string() + " is too large");
        s.metadata = {a[1], "Saved Game", LocalClock::NowMs(), 0, -1};
        SafeFolder f = FolderSnapshots::Folder();
        std::string problem;
        if (!f.IsOpen() || !f.WriteFile(SnapshotFile::FileName(a[1]), SnapshotFile::Encode(s), true, &problem))
            return CommandResult::Fail("cloud put: the snapshot could not be written " + problem);
        return CommandResult::Success();
    }
    bool tapped = false;
    if (a[0] == "pick") tapped = ServicePanels::Shown() == ServicePanels::Screen::Snapshots && ServicePanels::TapRow(a[1]);
    else if (a[0] == "delete")
        tapped = ServicePanels::Shown() == ServicePanels::Screen::Snapshots && ServicePanels::TapDelete(a[1]);
    else tapped = ServicePanels::Shown() == ServicePanels::Screen::Snapshots && ServicePanels::TapAdd();
    if (!tapped) return CommandResult::Fail("cloud " + a[0] + ": no such entry or button in a shown snapshot list");
    return CommandResult::Success();
}

} // namespace

FURROW_PROBE("services.signed_in", [] { return Num(PlatformServices::Games().IsSignedIn() ? 1 : 0); })
FURROW_PROBE("services.signin_requests", [] { return Num(PlatformServices::Games().SignInRequests()); })
FURROW_PROBE("services.scores_submitted", [] { return Num(PlatformServices::Games().ScoresSubmitted()); })
FURROW_PROBE_PREFIX("services.unlocked.", [](std::string_view id) -> std::optional<ProbeValue> {
    for (const AchievementState& a : PlatformServices::Games().Achievements())
        if (a.id == id) return Num(a.unlocked ? 1 : 0);
    return std::nullopt;
})
FURROW_PROBE("services.screen", [] { return Text(ScreenName(ServicePanels::Shown())); })
FURROW_PROBE("services.notice", [] { return Text(ServicePanels::Notice()); })
FURROW_PROBE("social.logged_in", [] { return Num(PlatformServices::Social().IsLoggedIn() ? 1 : 0); })
FURROW_PROBE("social.logins", [] { return Num(PlatformServices::Social().Logins()); })
FURROW_PROBE("social.shares", [] { return Num(PlatformServices::Social().Shares()); })
FURROW_PROBE("social.invites", [] { return Num(PlatformServices::Social().Invites()); })
FURROW_PROBE("analytics.events", [] { return Num(PlatformServices::Analytics().EventsSent()); })
FURROW_PROBE("cloud.count", [] { return Num(static_cast<double>(PlatformServices::Snapshots().List().size())); })
FURROW_PROBE("cloud.last_name", [] { return Text(PlatformServices::Snapshots().LastSaved()); })
FURROW_PROBE("cloud.list_entries", [] {
    const bool shown = ServicePanels::Shown() == ServicePanels::Screen::Snapshots;
    return Num(shown ? static_cast<double>(ServicePanels::Rows().size()) : 0);
})
FURROW_PROBE("cloud.list_shown", [] { return Num(PlatformServices::Snapshots().IsListShown() ? 1 : 0); })

FURROW_SCENARIO_COMMAND_BEFORE_START("services", Services)
FURROW_SCENARIO_CHECK("services", ServicesWords)
FURROW_SCENARIO_COMMAND_BEFORE_START("social", Social)
FURROW_SCENARIO_CHECK("social", SocialWords)
FURROW_SCENARIO_COMMAND_BEFORE_START("clock", Clock)
FURROW_SCENARIO_CHECK("clock", ClockWords)
FURROW_SCENARIO_COMMAND_BEFORE_START("cloud", Cloud)
FURROW_SCENARIO_CHECK("cloud", CloudWords)

} // namespace furrow
