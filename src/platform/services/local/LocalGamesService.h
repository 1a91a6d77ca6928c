#pragma once
// The games service of this desktop build: a local profile of the player on
// this machine, kept in `services/games.json` of the data directory (see
// GamesProfile), written whole and synced at every change.
//
// Sign-in answers by the setting "services_signin_answer" ("ok", or "fail"
// for a sign-in that does not succeed); the answer comes the next frame.
// The profile remembers that the player signed in. Achievements unlock
// whether or not the player is signed in (the profile is there either way);
// scores are taken only while signed in. The screens are in-game panels
// (ServicePanels); the share dialog opens the setting "web_share_address"
// with the link appended, through the system's browser.
//
// A profile file that cannot be read is kept aside (games.json.unreadable,
// -1, ...) and the profile starts fresh.
#include "platform/services/GamesService.h"
#include "platform/services/local/GamesProfile.h"
#include <string>
#include <vector>

namespace furrow {

class LocalGamesService : public GamesService {
public:
    static constexpr const char* kFile = "games.json";

    LocalGamesService();

    bool IsSignedIn() const override { return profile_.signedIn; }
    void SignIn() override;
    int SignInRequests() const override { return requests_; }
    void DescribeAchievement(std::string_view id, std::string_view titleKey) override;
    void UnlockAchievement(std::string_view id, bool showNotice) override;
    std::vector<AchievementState> Achievements() const override;
    bool SubmitScore(std::string_view board, std::int64_t score, std::string_view tag) override;
    std::vector<ScoreEntry> Scores(std::string_view board) const override;
    int ScoresSubmitted() const override { return submitted_; }
    void ShowAchievements() override;
    void ShowLeaderboards() override;
    void Share(std::string_view text, std::string_view link) override;

    const GamesProfile& profile() const { return profile_; }

private:
    void Load();
    bool Save();
    GamesProfile profile_;
    std::vector<std::pair<std::string, std::string>> catalogue_;  // id, title key
    int requests_ = 0;
    int submitted_ = 0;
    bool signingIn_ = false;
};

// "1,234,567" (and "-12,000").
std::string GroupedNumber(long long v);

} // namespace furrow
