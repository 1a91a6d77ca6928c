// The local games service: sign-in answered the next frame and remembered,
// achievements with their notice, the money leaderboard of the best ten
// with dates, and its file read as untrusted.
#include "ServicesRig.h"
#include "platform/core/Log.h"
#include "platform/services/LocalClock.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/local/GamesProfile.h"
#include "platform/services/local/LocalGamesService.h"
#include "platform/services/local/ServicePanels.h"

using namespace furrow;
namespace fs = std::filesystem;

namespace {

// Adds nothing to the rig; it gives the tests that need a data directory and an engine their own
// suite name. The profile test at the end works on strings alone and does without it.
class GamesServiceTest : public test::ServicesRig {};

TEST_F(GamesServiceTest, SignInIsAnsweredTheNextFrameAndRemembered) {
    GamesService& g = PlatformServices::Games();
    std::vector<bool> answers;
    auto life = std::make_shared<char>();
    PlatformServices::SignInFinished().Subscribe(this, life, [&](const bool& ok) { answers.push_back(ok); });
    g.SignIn();
    // The request alone changes nothing: the state and the answer both wait for the engine's next
    // tick, which Frame supplies.
    EXPECT_FALSE(g.IsSignedIn());
    EXPECT_TRUE(answers.empty());
    Frame();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(g.IsSignedIn());
    EXPECT_EQ(g.SignInRequests(), 1);
    // Another run of the game finds the player signed in.
    LocalGamesService again;
    // The second service shares only the data directory with the first, so it can know of the
    // sign-in only through the saved profile.
    EXPECT_TRUE(again.IsSignedIn());
    EXPECT_NE(Read(Services() / "games.json").find("\"signed_in\": true"), std::string::npos);
}

TEST_F(GamesServiceTest, AFailedSignInLeavesThePlayerSignedOut) {
    AppSettings::Set("services_signin_answer", "fail");
    GamesService& g = PlatformServices::Games();
    // Starts as true so that the false expected below can only come from the callback.
    bool answer = true;
    auto life = std::make_shared<char>();
    PlatformServices::SignInFinished().Subscribe(this, life, [&](const bool& ok) { answer = ok; });
    g.SignIn();
    g.SignIn();  // a second tap while the first is under way: one answer
    Frame();
    EXPECT_FALSE(answer);
    EXPECT_FALSE(g.IsSignedIn());
    // Both taps count as requests, though they share one answer, and the pending count of 0 shows
    // that the second left nothing waiting.
    EXPECT_EQ(g.SignInRequests(), 2);
    EXPECT_EQ(PlatformServices::PendingCount(), 0);
}

TEST_F(GamesServiceTest, AchievementsUnlockOnceWithTheirNotice) {
    LocalClock::SetFixed({2024, 4, 3, 9, 5, 7});
    GamesService& g = PlatformServices::Games();
    g.DescribeAchievement("first_sale", "ach_title_first_sale");
    LogCapture log;
    // An id that was never described is logged and raises no notice, even though the call asks for
    // one.
    g.UnlockAchievement("nobody_knows", true);
    EXPECT_TRUE(log.Contains("no achievement 'nobody_knows'"));
    EXPECT_EQ(ServicePanels::Notice(), "");
    g.UnlockAchievement("first_sale", true);
    EXPECT_EQ(ServicePanels::Notice(), "Achievement unlocked: First sale");
    const std::int64_t when = g.Achievements().front().unlockedMs;
    // The clock moves on before the second unlock, so a service that wrote the time again would be
    // caught by the comparison with the first.
    LocalClock::SetFixed({2025, 1, 1, 0, 0, 0});
    g.UnlockAchievement("first_sale", true);
    EXPECT_EQ(g.Achievements().front().unlockedMs, when);
    EXPECT_EQ(LocalClock::Format(LocalClock::FromMs(when)), "2024-04-03 09:05:07");
    // The notice goes after three seconds.
    Frame(170);
    EXPECT_EQ(ServicePanels::Notice(), "Achievement unlocked: First sale");
    // 170 frames at 60 a second are about 2.83 seconds, and these 20 bring the total to about
    // 3.17, so the two checks stand on either side of the three seconds.
    Frame(20);
    EXPECT_EQ(ServicePanels::Notice(), "");
    // Kept in the profile (unlocked also while signed out).
    EXPECT_FALSE(g.IsSignedIn());
    LocalGamesService again;
    // The profile stores an unlock as an id and a time, so a new service is told of the
    // achievement again before it is asked to list it.
    again.DescribeAchievement("first_sale", "ach_title_first_sale");
    ASSERT_EQ(again.Achievements().size(), 1u);
    EXPECT_TRUE(again.Achievements().front().unlocked);
}

TEST_F(GamesServiceTest, TheLeaderboardKeepsTheBestTenWithTheirDates) {
    GamesService& g = PlatformServices::Games();
    // While signed out a score is refused and not counted, unlike an achievement, which unlocks
    // either way.
    EXPECT_FALSE(g.SubmitScore("money", 100, ""));
    EXPECT_EQ(g.ScoresSubmitted(), 0);
    g.SignIn();
    Frame();
    // Odd days score 1000 times the day, even days 500. That gives 11000, 9000, 7000, 5000, 3000
    // and 1000, then six equal scores of 500 from days 2, 4, 6, 8, 10 and 12.
    for (int i = 1; i <= 12; ++i) {
        LocalClock::SetFixed({2024, 1, i, 12, 0, 0});
        EXPECT_TRUE(g.SubmitScore("money", i % 2 ? 1000 * i : 500, ""));
    }
    // All twelve count as submitted, also the two that find no place on the full board.
    EXPECT_EQ(g.ScoresSubmitted(), 12);
    std::vector<ScoreEntry> s = g.Scores("money");
    ASSERT_EQ(s.size(), 10u);
    EXPECT_EQ(s[0].score, 11000);
    EXPECT_EQ(s[5].score, 1000);
    // Equal scores keep their order: the earliest 500 ranks first.
    EXPECT_EQ(s[6].score, 500);
    EXPECT_EQ(LocalClock::FromMs(s[6].dateMs).day, 2);
    // Four places are left after the six higher scores, so the 500s of days 2 to 8 stay, and those
    // of days 10 and 12 drop off.
    EXPECT_EQ(s[9].score, 500);
    EXPECT_EQ(LocalClock::FromMs(s[9].dateMs).day, 8);
    g.ShowLeaderboards();
    EXPECT_EQ(ServicePanels::Shown(), ServicePanels::Screen::Leaderboard);
    EXPECT_EQ(ServicePanels::Rows().front().text, "1.  11,000   2024-01-11 12:00:00");
    EXPECT_EQ(ServicePanels::Pages(), 2);
    LocalGamesService again;
    EXPECT_EQ(again.Scores("money").size(), 10u);
}

TEST_F(GamesServiceTest, AProfileThatDoesNotReadIsKeptAside) {
    // The JSON itself is well formed, but signed_in is a string where true or false is expected;
    // the whole profile is then set aside and the service starts signed out.
    Write(Services() / "games.json", "{\"format\": 1, \"signed_in\": \"yes\"}");
    LogCapture log;
    LocalGamesService g;
    EXPECT_FALSE(g.IsSignedIn());
    EXPECT_TRUE(log.Contains("signed_in: expected true or false"));
    EXPECT_TRUE(fs::exists(Services() / "games.json.unreadable"));
    // The next change writes a fresh profile; the one kept aside stays.
    g.SignIn();
    Frame();
    // A further service reads the file again, which shows that the sign-in reached the disk and
    // not just the memory of g.
    EXPECT_TRUE(LocalGamesService().IsSignedIn());
    EXPECT_TRUE(fs::exists(Services() / "games.json.unreadable"));
}

TEST(GamesProfile, TheFileIsReadAsUntrusted) {
    GamesProfile p;
    p.signedIn = true;
    p.unlocked["first_sale"] = 1712127907000;
    ASSERT_TRUE(p.AddScore("money", {5000, 1712127907000, "tag"}));
    std::string why;
    auto back = GamesProfile::Decode(p.Encode(), &why);
    ASSERT_TRUE(back) << why;
    EXPECT_TRUE(back->signedIn);
    EXPECT_EQ(back->unlocked.at("first_sale"), 1712127907000);
    EXPECT_EQ(back->boards.at("money").front().tag, "tag");

    // Builds n scores falling from 100, because a board must be stored best first. The same helper
    // makes the board of 11 that is refused and the board of 10 that is accepted.
    auto scores = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += std::string(i ? "," : "") + "{\"score\": " + std::to_string(100 - i) + ", \"date_ms\": 1}";
        return s;
    };
    const std::string head = "{\"format\": 1, \"signed_in\": false, ";
    // Most entries start from the valid head, so what follows it causes the refusal. Among the
    // faults are an id listed twice, a board one score too long, scores in rising order, a score
    // of 2^64 - 1, a tag that is not UTF-8, lists nested 500 deep, and a text one byte over the
    // size limit.
    const std::string bad[] = {
        "",
        "[]",
        "{\"format\": 2, \"signed_in\": false, \"achievements\": [], \"leaderboards\": []}",
        head + "\"achievements\": [{\"id\": \"../x\", \"unlocked_ms\": 1}], \"leaderboards\": []}",
        head + "\"achievements\": [{\"id\": \"a\", \"unlocked_ms\": -1}], \"leaderboards\": []}",
        head + "\"achievements\": [{\"id\": \"a\", \"unlocked_ms\": 1.5}], \"leaderboards\": []}",
        head + "\"achievements\": [{\"id\": \"a\", \"unlocked_ms\": 1}, {\"id\": \"a\", \"unlocked_ms\": 2}], \"leaderboards\": []}",
        head + "\"achievements\": [], \"leaderboards\": [{\"id\": \"m\", \"scores\": [" + scores(11) + "]}]}",
        head + "\"achievements\": [], \"leaderboards\": [{\"id\": \"m\", \"scores\": [{\"score\": 1, \"date_ms\": 1}, {\"score\": 2, \"date_ms\": 1}]}]}",
        head + "\"achievements\": [], \"leaderboards\": [{\"id\": \"m\", \"scores\": [{\"score\": 18446744073709551615, \"date_ms\": 1}]}]}",
        head + "\"achievements\": [], \"leaderboards\": [{\"id\": \"m\", \"scores\": [{\"score\": 1, \"date_ms\": 1, \"tag\": \"\xff\"}]}]}",
        head + "\"achievements\": " + std::string(500, '[') + std::string(500, ']') + ", \"leaderboards\": []}",
        std::string(GamesProfile::kMaxFileBytes + 1, ' '),
    };
    for (const std::string& text : bad) {
        // Cleared for each text, so that a reason left by the one before cannot pass for this
        // one's.
        why.clear();
        EXPECT_FALSE(GamesProfile::Decode(text, &why)) << text.substr(0, 120);
        EXPECT_FALSE(why.empty());
    }
    // The counterpart of the board of 11: the same text with ten scores decodes, which puts the
    // limit at exactly ten and shows that the surrounding JSON is sound.
    EXPECT_TRUE(GamesProfile::Decode(head + "\"achievements\": [], \"leaderboards\": [{\"id\": \"m\", \"scores\": [" + scores(10) + "]}]}", &why)) << why;
}

} // namespace
