// The application's controls: which links open and how the opener gets the
// address (one argument, no shell), who hears that the app is leaving, and
// the settings files.
#include "platform/application/AppSettings.h"
#include "platform/application/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/store/KeyStore.h"
#include "support/TempFolder.h"
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

using namespace furrow;
namespace fs = std::filesystem;

TEST(Application, OnlyWebLinksOpen) {
    struct Case { const char* url; bool ok; };
    const Case cases[] = {
        {"https://furrow.example/rate", true},
        {"http://furrow.example", true},
        {"https://furrow.example/a?b=c&d=$(id)", true},
        {"", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"-e https://furrow.example", false},
        {"javascript:alert(1)", false},
        {"https://furrow.example/a b", false},
        {"https://furrow.example/\nx", false},
        {"HTTPS://furrow.example", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Application::IsWebLink(c.url), c.ok) << c.url;
}

TEST(Application, TheOpenerGetsTheAddressAsOneArgument) {
    test::TempFolder tmp("opener");
    const fs::path out = tmp / "got.txt";
    const fs::path marker = tmp / "ran_a_shell";
    Engine engine;
    // The opener writes exactly the one argument it was given; an address
    // that a shell would act on arrives as text.
    Application::SetLinkOpener({"/bin/sh", "-c", "printf '%s' \"$1\" > '" + out.string() + "'", "opener"});
    // Links may not contain spaces, so ${IFS}, which a shell expands to white space, takes their
    // place. If a shell did act on the address, touch would create the marker file, and the test
    // checks that it is absent.
    const std::string url = "https://furrow.example/x;touch${IFS}" + marker.string() + "&y=$(touch${IFS}" + marker.string() + ")";
    ASSERT_TRUE(Application::OpenURL(url));
    std::string got;
    // The opener runs as a separate process, so its file appears some time after OpenURL returns.
    // The loop polls for at most 200 * 10 ms, about 2 s, and stops early once the whole address
    // has arrived.
    for (int i = 0; i < 200 && got.size() < url.size(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        got.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The opener is static; an empty command removes this test's one so that later tests do not
    // write to its folder.
    Application::SetLinkOpener({});
    EXPECT_EQ(got, url);
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(Application::lastLink(), url);
    EXPECT_EQ(Application::linkCount(), 1);
}

TEST(Application, RefusedLinksAreNotCounted) {
    Engine engine;
    LogCapture log;
    // A refused address returns false and leaves a log line, and the count stays at 0 until a
    // valid link opens.
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_EQ(Application::linkCount(), 0);
    EXPECT_TRUE(log.Contains("not a web link"));
    EXPECT_TRUE(Application::OpenURL("https://furrow.example"));
    EXPECT_EQ(Application::linkCount(), 1);
}

TEST(Application, LeavingIsHeardOnceInOrder) {
    Engine engine;
    std::vector<std::string> heard;
    int a = Application::AddLeaveListener([&](Application::Leave l) { heard.push_back(l == Application::Leave::Close ? "a close" : "a back"); });
    // Declared before the listener is added, because the lambda captures it by reference and needs
    // the id that AddLeaveListener returns.
    int b = 0;
    b = Application::AddLeaveListener([&](Application::Leave) {
        heard.push_back("b");
        Application::RemoveLeaveListener(b);  // a listener may go while it is called
    });
    // Both listeners hear this one, and b removes itself while being called. The first Close then
    // reaches a alone; the second Close and the Quit add nothing, since leaving has already been
    // announced.
    Application::NotifyLeaving(Application::Leave::Background);
    EXPECT_FALSE(Application::isQuitting());
    Application::Close();
    Application::Close();
    Application::Quit();
    EXPECT_TRUE(Application::isQuitting());
    EXPECT_EQ(heard, (std::vector<std::string>{"a back", "b", "a close"}));
    // The listener refers to the local vector heard, so it must be gone before that vector is.
    Application::RemoveLeaveListener(a);
}

TEST(Application, ANewEngineStartsAFreshApp) {
    {
        // The settings are static, so the inner block ends this engine's life to show that
        // constructing the next one resets them.
        Engine engine;
        Application::SetTargetFrameRate(60);
        Application::SetNeverSleep(true);
        Application::Quit();
        EXPECT_EQ(Application::targetFrameRate(), 60);
    }
    Engine engine;
    EXPECT_FALSE(Application::isQuitting());
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_FALSE(Application::neverSleep());
    // A rate of 0 is stored as -1, the same value as when no rate was set.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);
}

// The shipped settings with the data directory's file over them: single
// entries change; names the game does not have, values that are not texts
// and a broken file are skipped with a log line.
TEST(AppSettings, TheDataDirectoryOverridesSingleEntries) {
    test::TempFolder tmp("settings");
    // Opening the store in this folder also makes it the place where settings.json is looked for.
    ASSERT_TRUE(KeyStore::Open(tmp / "prefs.sqlite"));
    {
        std::ofstream f(tmp / "settings.json");
        f << R"({"link_rate": "https://furrow.example/rate", "link_site": 7, "no_such": "x", "Bad Name": "y"})";
    }
    Engine engine;
    LogCapture log;
    // The entries are read on this first lookup, after the log capture is in place, so the
    // messages checked below are caught.
    EXPECT_EQ(AppSettings::Get("link_rate"), "https://furrow.example/rate");
    EXPECT_EQ(AppSettings::Get("link_site"), "");
    EXPECT_EQ(AppSettings::Get("no_such"), "");
    EXPECT_EQ(AppSettings::Get("promo_text"), "") << "the promotion's addresses are empty unless set";
    EXPECT_TRUE(AppSettings::Known("promo_picture"));
    EXPECT_FALSE(AppSettings::Known("no_such"));
    EXPECT_TRUE(log.Contains("'link_site' must be a text"));
    EXPECT_TRUE(log.Contains("unknown setting 'no_such'"));
    EXPECT_TRUE(log.Contains("'Bad Name' is not a setting name"));
    {
        std::ofstream f(tmp / "settings.json");
        f << "{ broken";
    }
    // The broken file replaces the earlier one, so the reload drops its link_rate and the shipped
    // empty value shows again.
    AppSettings::Reload();
    EXPECT_EQ(AppSettings::Get("link_rate"), "");
    KeyStore::Close();
}
