/*
 * Turns earned achievements into unlock calls on the games service, and opens its screens or sends
 * the money as a score when the UI asks. An event goes from OnAchievementEarned, which finds the
 * identifier, to UnlockAchievement. No state is kept here between calls, so a request cut short by
 * the sign-in is not resumed.
 */
#include "services/AchievementsWrapper.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/UIEvent.h"
#include "save/Level.h"
#include "services/ServiceSettings.h"
#include "session/Achievements.h"
#include "session/Events.h"
#include "session/GameEvents.h"

namespace furrow {

FURROW_COMPONENT(AchievementsWrapper)
FURROW_UI_METHOD(AchievementsWrapper, ShowAchievements)
FURROW_UI_METHOD(AchievementsWrapper, ShowScores)
FURROW_UI_METHOD(AchievementsWrapper, SubmitScores)

void AchievementsWrapper::Awake() { ServiceSettings::DescribeAchievements(); }

// The subscription is keyed by this object, so OnDisable must drop it or events would still reach
// a disabled component.
void AchievementsWrapper::OnEnable() { Events<AchievementEarned>::Subscribe<&AchievementsWrapper::OnAchievementEarned>(this); }
void AchievementsWrapper::OnDisable() { Events<AchievementEarned>::Unsubscribe(this); }

void AchievementsWrapper::ShowAchievements() {
    GamesService& g = PlatformServices::Games();
    if (g.IsSignedIn()) g.ShowAchievements();
    else g.SignIn();
}

void AchievementsWrapper::ShowScores() {
    GamesService& g = PlatformServices::Games();
    if (g.IsSignedIn()) g.ShowLeaderboards();
    else g.SignIn();
}

void AchievementsWrapper::SubmitScores() {
    GamesService& g = PlatformServices::Games();
    if (!g.IsSignedIn()) {
        g.SignIn();
        // Nothing is submitted on this call; SubmitScores has to be called again once the player
        // is signed in.
        return;
    }
    g.SubmitScore(ServiceSettings::MoneyLeaderboard(), Level::GetMoney(), "");
}

void AchievementsWrapper::UnlockAchievement(std::string_view ach_id) {
    // OnAchievementEarned filters empty identifiers itself; this check covers direct callers.
    if (ach_id.empty()) return;
    PlatformServices::Games().UnlockAchievement(ach_id, true);
}

void AchievementsWrapper::ShowCloudSaves() {
    PlatformServices::Snapshots().ShowList(kCloudSavesShown, "Your Saved Games!", true, true);
}

void AchievementsWrapper::OnAchievementEarned(const AchievementEarned& e) {
    const std::string id = ServiceSettings::AchievementId(e.achievement);
    if (id.empty()) {
        Log::Info("services: achievement '{}' has no identifier set", Achievements::Name(e.achievement));
        return;
    }
    UnlockAchievement(id);
}

} // namespace furrow
