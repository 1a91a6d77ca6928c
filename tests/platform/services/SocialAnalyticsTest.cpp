// The local social network and analytics: answers by setting, the next
// frame; the share through the link opener; journals that keep their last
// lines and hold nothing of the player.
#include "ServicesRig.h"
#include "platform/application/Application.h"
#include "platform/core/Log.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/WebAddress.h"
#include "platform/services/local/LocalAnalytics.h"
#include "platform/services/local/LocalFiles.h"
#include "platform/services/local/LocalSocial.h"

using namespace furrow;
namespace fs = std::filesystem;

namespace {

// Each event a test waits for ends in a counter or in posts, so a test calls the service, runs
// Frame() and compares these. SetUp subscribes before the first call, and resets Application
// because the share test counts links from zero.
class SocialTest : public test::ServicesRig {
protected:
    std::shared_ptr<char> life = std::make_shared<char>();
    int opened = 0, cancelled = 0, shareCancelled = 0;
    std::vector<std::string> posts;
    void SetUp() override {
        Application::Reset();
        PlatformServices::SocialLoginOpened().Subscribe(this, life, [this](const int&) { ++opened; });
        PlatformServices::SocialLoginCancelled().Subscribe(this, life, [this](const int&) { ++cancelled; });
        PlatformServices::SocialShareSucceeded().Subscribe(this, life, [this](const std::string& p) { posts.push_back(p); });
        PlatformServices::SocialShareCancelled().Subscribe(this, life, [this](const int&) { ++shareCancelled; });
    }
};

TEST_F(SocialTest, LoginAnswersTheNextFrameAsTheSettingSays) {
    SocialService& s = PlatformServices::Social();
    AppSettings::Set("social_login_answer", "cancel");
    // The counter is still 0 right after the call: the answer must not arrive inside Login itself,
    // only with the next Frame().
    s.Login({"email", "user_birthday", "user_friends"}, false);
    EXPECT_EQ(cancelled, 0);
    Frame();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(s.IsLoggedIn());
    AppSettings::Set("social_login_answer", "ok");
    s.Login({"publish_actions"}, true);
    Frame();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(s.IsLoggedIn());
    // Read after both logins, the journal must still hold the first one, so a cancelled login is
    // written down with its permissions too.
    const std::string journal = Read(Services() / "social.jsonl");
    EXPECT_NE(journal.find("\"permissions\":[\"email\",\"user_birthday\",\"user_friends\"]"), std::string::npos);
    EXPECT_NE(journal.find("\"answer\":\"cancel\""), std::string::npos);
}

TEST_F(SocialTest, AShareOpensTheShareAddressWithTheLink) {
    SocialService& s = PlatformServices::Social();
    // The link has a query of its own. Put unencoded into the share address, its "&x=2" would read
    // as a second parameter of that address.
    std::map<std::string, std::string> content{{"contentURL", "https://store.example/furrow?id=1&x=2"}};
    s.Share(content);  // no share address is set: cancelled
    Frame();
    EXPECT_EQ(shareCancelled, 1);
    EXPECT_EQ(Application::linkCount(), 0);
    AppSettings::Set("social_share_address", "https://share.example/p?u=");
    s.Share(content);
    Frame();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(Application::lastLink(), "https://share.example/p?u=https%3A%2F%2Fstore.example%2Ffurrow%3Fid%3D1%26x%3D2");
    AppSettings::Set("social_share_answer", "cancel");
    s.Share(content);
    Frame();
    // One cancel came from the missing address and one from the setting; posts stays at the single
    // share that went through.
    EXPECT_EQ(shareCancelled, 2);
    EXPECT_EQ(posts.size(), 1u);
    s.Invite("https://app.example/furrow", "");
    EXPECT_EQ(s.Invites(), 1);
    // Shares() counts calls, not successes: two cancelled and one posted make 3, and the invite is
    // counted apart.
    EXPECT_EQ(s.Shares(), 3);
}

TEST_F(SocialTest, JournalsKeepTheirLastLines) {
    SafeFolder f = LocalFiles::ServicesFolder();
    // With a limit of 10, thirty appended lines leave numbers 20 to 29, oldest first.
    for (int i = 0; i < 30; ++i) LocalFiles::AppendLine(f, "j.jsonl", "{\"n\":" + std::to_string(i) + "}", 10);
    std::vector<std::string> lines = LocalFiles::ReadLines(f, "j.jsonl", 100);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.front(), "{\"n\":20}");
    EXPECT_EQ(lines.back(), "{\"n\":29}");
    // A line cut short by a crash is dropped, the rest kept.
    Write(Services() / "j.jsonl", "{\"n\":1}\n{\"n\":2}\n{\"n\":");
    EXPECT_EQ(LocalFiles::ReadLines(f, "j.jsonl", 100).size(), 2u);
    // And the bytes stay bounded whatever the lines.
    const std::string big(10000, 'x');
    // Sixty lines stay far below the limit of 1000 lines, so of their 600,000 bytes only the byte
    // bound can drop some.
    for (int i = 0; i < 60; ++i) LocalFiles::AppendLine(f, "big.jsonl", big, 1000);
    EXPECT_LE(fs::file_size(Services() / "big.jsonl"), LocalFiles::kMaxJournalBytes);
}

TEST_F(SocialTest, APurchaseGoesToTheLogAndTheJournal) {
    LogCapture log;
    // The log shows the fields as name=value in the order given, while the journal holds them as
    // JSON.
    PlatformServices::Analytics().CustomEvent("vehicle", {{"vehid", 22}, {"xppurchase", 0}});
    EXPECT_TRUE(log.Contains("analytics: vehicle vehid=22 xppurchase=0"));
    const std::string journal = Read(Services() / "analytics.jsonl");
    EXPECT_NE(journal.find("\"event\":\"vehicle\""), std::string::npos);
    EXPECT_NE(journal.find("\"vehid\":22"), std::string::npos);
    EXPECT_EQ(PlatformServices::Analytics().EventsSent(), 1);
}

TEST(WebAddress, TheValueIsPercentEncoded) {
    // Only the second argument is encoded: the "?u=" of the first must survive, and a space
    // becomes %20, not a plus sign.
    EXPECT_EQ(AppendEncoded("https://a.example/?u=", "https://b.example/x y?z=1"),
              "https://a.example/?u=https%3A%2F%2Fb.example%2Fx%20y%3Fz%3D1");
    EXPECT_EQ(AppendEncoded("p=", "A-z_0.9~"), "p=A-z_0.9~");
    // Encoding goes byte by byte: the two UTF-8 bytes of one letter give two escapes, and the
    // newline keeps its leading zero as %0A.
    EXPECT_EQ(AppendEncoded("", "\xC3\xA9\n"), "%C3%A9%0A");
}

} // namespace
