/*
 * Answers the game's sign-in, achievement and score calls from one in-memory profile, which the
 * constructor loads and each change then saves. Achievements come in two halves that meet by
 * identifier: a catalogue of titles, filled anew in each run by DescribeAchievement, and the
 * unlock times in the profile. An achievement must therefore be described before it can be
 * unlocked or listed. The sign-in result reaches the game through a posted callback and an event,
 * while the other calls act at once. The two screens are built as plain text rows from the same
 * data and handed to ServicePanels.
 */
#include "platform/services/local/LocalGamesService.h"
#include "platform/application/AppSettings.h"
#include "platform/application/Application.h"
#include "platform/core/Log.h"
#include "platform/services/LocalClock.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/WebAddress.h"
#include "platform/services/local/LocalFiles.h"
#include "platform/services/local/ServicePanels.h"
#include "platform/ui/Localization.h"
#include <algorithm>

namespace furrow {

// A comma goes in wherever the digits still to come are a multiple of three: "1234567" gets one
// before index 1 (six left) and index 4 (three left), giving "1,234,567".
std::string GroupedNumber(long long v) {
    const bool negative = v < 0;
    // Subtracting in unsigned arithmetic gives the right magnitude even for the smallest long
    // long, whose plain negation would overflow.
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    std::string digits = std::to_string(u);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

LocalGamesService::LocalGamesService() { Load(); }

void LocalGamesService::Load() {
    SafeFolder f = LocalFiles::ServicesFolder();
    std::string problem;
    auto bytes = LocalFiles::Read(f, kFile, GamesProfile::kMaxFileBytes, &problem);
    if (!bytes) {
        // A missing file leaves `problem` empty, so a first run starts with the default profile
        // and no warning.
        if (!problem.empty()) Log::Warn("games service: the profile is not read ({}); a fresh one is kept", problem);
        return;
    }
    std::string why;
    // The view points into `bytes`, so decoding has to happen while that buffer is alive.
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (auto p = GamesProfile::Decode(text, &why)) {
        profile_ = std::move(*p);
        return;
    }
    auto aside = f.MoveAside(kFile, std::string(kFile) + ".unreadable");
    Log::Warn("games service: the profile is not a profile ({}); kept aside as {}, a fresh one starts", why,
              aside ? *aside : std::string("(could not be moved)"));
}

// On failure the change stays in `profile_`. Since each save encodes the whole profile, the next
// one that succeeds also writes what this one missed.
bool LocalGamesService::Save() {
    std::string problem;
    if (!LocalFiles::WriteDurable(LocalFiles::ServicesFolder(), kFile, profile_.Encode(), &problem)) {
        Log::Warn("games service: the profile could not be written ({}); the change holds for this run", problem);
        return false;
    }
    return true;
}

void LocalGamesService::SignIn() {
    // Counted before the guard, so a call made while a sign-in is pending still counts as a
    // request but posts no second answer.
    ++requests_;
    if (signingIn_) return;  // one sign-in at a time; its answer comes
    signingIn_ = true;
    // The setting is read now, not when the callback runs; a value other than "fail" means
    // success.
    const bool ok = AppSettings::Get("services_signin_answer") != "fail";
    PlatformServices::Post([this, ok] {
        // Cleared before the event is raised, so a handler may start another sign-in. The callback
        // holds `this`, so the service must still exist when it runs.
        signingIn_ = false;
        if (ok && !profile_.signedIn) {
            profile_.signedIn = true;
            Save();
        }
        Log::Info("games service: sign-in {}", ok ? "succeeded" : "did not succeed");
        // A profile already signed in reports true even when this attempt was set to fail.
        PlatformServices::SignInFinished().Raise(ok || profile_.signedIn);
    });
}

void LocalGamesService::DescribeAchievement(std::string_view id, std::string_view titleKey) {
    if (!GamesProfile::ValidId(id)) {
        Log::Warn("games service: '{}' is not an achievement identifier", id);
        return;
    }
    // Describing a known identifier again changes only its title key; it keeps its place in the
    // list and its unlock time.
    for (auto& [known, key] : catalogue_)
        if (known == id) {
            key = std::string(titleKey);
            return;
        }
    catalogue_.emplace_back(std::string(id), std::string(titleKey));
}

void LocalGamesService::UnlockAchievement(std::string_view id, bool showNotice) {
    auto it = std::find_if(catalogue_.begin(), catalogue_.end(), [id](const auto& e) { return e.first == id; });
    if (it == catalogue_.end()) {
        Log::Warn("games service: no achievement '{}'; nothing unlocked", id);
        return;
    }
    // A repeated unlock ends here, which keeps the first unlock time and shows no second notice.
    if (profile_.unlocked.contains(id)) return;
    // At the limit nothing is added, saved or announced.
    if (profile_.unlocked.size() >= GamesProfile::kMaxAchievements) return;
    profile_.unlocked.emplace(std::string(id), LocalClock::NowMs());
    Save();
    Log::Info("games service: achievement '{}' unlocked", id);
    if (showNotice) {
        std::string text(Localization::Get("services_unlocked"));
        text += ": ";
        text += Localization::Get(it->second);
        ServicePanels::ShowNotice(text);
    }
}

// Follows the catalogue's order. An unlock in the profile whose identifier has not been described
// in this run is left out of the list but stays in the profile.
std::vector<AchievementState> LocalGamesService::Achievements() const {
    std::vector<AchievementState> out;
    for (const auto& [id, key] : catalogue_) {
        AchievementState a{id, key, false, 0};
        if (auto u = profile_.unlocked.find(id); u != profile_.unlocked.end()) {
            a.unlocked = true;
            a.unlockedMs = u->second;
        }
        out.push_back(std::move(a));
    }
    return out;
}

bool LocalGamesService::SubmitScore(std::string_view board, std::int64_t score, std::string_view tag) {
    if (!profile_.signedIn) {
        Log::Info("games service: not signed in; the score is not taken");
        return false;
    }
    if (!GamesProfile::ValidId(board)) {
        Log::Warn("games service: '{}' is not a leaderboard identifier", board);
        return false;
    }
    // Counts the scores that passed both checks, including those for which AddScore returns false.
    ++submitted_;
    if (profile_.AddScore(board, ScoreEntry{score, LocalClock::NowMs(), std::string(tag)})) Save();
    // True means the score was accepted, not that it was stored on the board or reached the disk.
    return true;
}

std::vector<ScoreEntry> LocalGamesService::Scores(std::string_view board) const {
    auto it = profile_.boards.find(board);
    return it == profile_.boards.end() ? std::vector<ScoreEntry>{} : it->second;
}

void LocalGamesService::ShowAchievements() {
    std::vector<ServicePanels::Row> rows;
    for (const AchievementState& a : Achievements()) {
        std::string text(Localization::Get(a.titleKey));
        text += "   ";
        if (a.unlocked) text += LocalClock::Format(LocalClock::FromMs(a.unlockedMs));
        else text += Localization::Get("services_locked");
        rows.push_back({a.id, std::move(text), nullptr, nullptr});
    }
    ServicePanels::Show(ServicePanels::Screen::Achievements, "", "services_achievements", std::move(rows));
}

void LocalGamesService::ShowLeaderboards() {
    std::vector<ServicePanels::Row> rows;
    for (const auto& [board, scores] : profile_.boards) {
        // Ranks restart at 1 for each board and follow the stored order of its scores. The rank
        // also makes the row id unique within the board, as in "board#2" for its second score.
        int rank = 0;
        for (const ScoreEntry& e : scores) {
            std::string text = std::to_string(++rank) + ".  " + GroupedNumber(e.score) + "   " +
                               LocalClock::Format(LocalClock::FromMs(e.dateMs));
            rows.push_back({board + "#" + std::to_string(rank), std::move(text), nullptr, nullptr});
        }
    }
    if (rows.empty()) rows.push_back({"", std::string(Localization::Get("services_no_scores")), nullptr, nullptr});
    ServicePanels::Show(ServicePanels::Screen::Leaderboard, "", "services_leaderboard", std::move(rows));
}

void LocalGamesService::Share(std::string_view text, std::string_view link) {
    const std::string address = AppSettings::Get("web_share_address");
    if (address.empty()) {
        Log::Info("games service: no web share address is set; nothing shared");
        return;
    }
    (void)text;
    // Only the link is passed on; the text plays no part in the address.
    Application::OpenURL(AppendEncoded(address, link));
}

} // namespace furrow
