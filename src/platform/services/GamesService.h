#pragma once
// The platform's games service: the player's sign-in, the game's
// achievements, its leaderboards and the service's share dialog. The screens
// (achievements, leaderboards) are the service's own.
//
// Answers that take time (a sign-in) come back as PlatformServices signals
// on the main thread, never inside the call that asked.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

struct AchievementState {
    std::string id;
    std::string titleKey;       // the localisation key the screens show
    bool unlocked = false;
    std::int64_t unlockedMs = 0;  // when (LocalClock::NowMs), 0 while locked
};

struct ScoreEntry {
    std::int64_t score = 0;
    std::int64_t dateMs = 0;
    std::string tag;
};

class GamesService {
public:
    virtual ~GamesService() = default;

    virtual bool IsSignedIn() const = 0;
    // Starts a sign-in; PlatformServices::SignInFinished tells the result.
    virtual void SignIn() = 0;
    // Sign-ins started (also those that failed).
    virtual int SignInRequests() const = 0;

    // The game's achievements as the service lists them: identifier and
    // the key of the title its screen shows (a store console holds these
    // on a phone's service).
    virtual void DescribeAchievement(std::string_view id, std::string_view titleKey) = 0;
    // Unlocks an achievement once; the service shows its completion notice
    // when asked to. Unknown identifiers are refused with a log line.
    virtual void UnlockAchievement(std::string_view id, bool showNotice) = 0;
    virtual std::vector<AchievementState> Achievements() const = 0;

    // Records a score on a leaderboard; only while signed in.
    virtual bool SubmitScore(std::string_view board, std::int64_t score, std::string_view tag) = 0;
    // The best scores of a board, best first.
    virtual std::vector<ScoreEntry> Scores(std::string_view board) const = 0;
    virtual int ScoresSubmitted() const = 0;

    virtual void ShowAchievements() = 0;
    virtual void ShowLeaderboards() = 0;
    // The service's share dialog with a text and a link.
    virtual void Share(std::string_view text, std::string_view link) = 0;
};

} // namespace furrow
