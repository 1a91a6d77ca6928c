// The services facade where the scenes cannot reach its edges: a share made
// while shares earn nothing, the reward with money at the top of what the
// game keeps, the screen's diagonal, and the games service's share.
#include "platform/application/AppSettings.h"
#include "platform/application/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/DeviceInfo.h"
#include "platform/services/PlatformServices.h"
#include "platform/store/DataDir.h"
#include "platform/store/KeyStore.h"
#include "save/Level.h"
#include "services/PluginsWrapper.h"
#include "session/MenuServices.h"
#include "support/TempFolder.h"
#include <climits>
#include <gtest/gtest.h>

using namespace furrow;

namespace {

// Points the data folder at a test's own directory for the guard's lifetime, then puts back the
// static state these tests change, so nothing carries over to the next test.
struct DataDirAt {
    explicit DataDirAt(const std::filesystem::path& p) { DataDir::Set(p); }
    ~DataDirAt() {
        // The folder is let go first, so the settings reload without the test's directory in
        // place.
        DataDir::Set({});
        AppSettings::Reload();
        KeyStore::ResetInMemory();
        // A static flag, which would outlive the component and stop the next test's share from
        // paying.
        PluginsWrapper::share_to_unlock = false;
    }
};

// Member order matters, because destruction runs backwards: the engine goes first, then the static
// state is restored, and the temporary folder is removed last.
class PluginsWrapperTest : public ::testing::Test {
protected:
    test::TempFolder tmp{"plugins"};
    DataDirAt data{tmp / "data"};
    Engine engine;
    // Belongs to its game object, so the fixture never deletes it.
    PluginsWrapper* plugins = nullptr;
    void SetUp() override {
        KeyStore::ResetInMemory();
        Application::Reset();
        plugins = GameObject::Create("Services")->AddComponent<PluginsWrapper>();
        engine.Tick(1.0f / 60);
        AppSettings::Set("social_share_address", "https://share.example/?u=");
    }
    void Frame() { engine.Tick(1.0f / 60); }
    // The first call spends itself on the login, which completes during the frame. The share has
    // to be asked for again, and its outcome arrives in the second frame.
    void LogInAndShare() {
        plugins->ShareFB();  // logs in first
        Frame();
        plugins->ShareFB();
        Frame();
    }
};

TEST_F(PluginsWrapperTest, ItIsTheMenusServicesWhileEnabled) {
    EXPECT_EQ(MenuServices::Installed(), plugins);
    plugins->gameObject()->SetActive(false);
    EXPECT_EQ(MenuServices::Installed(), nullptr);
}

TEST_F(PluginsWrapperTest, ASharePaysOnlyOnceAndNothingWhileSharesEarnNothing) {
    PluginsWrapper::share_to_unlock = true;
    // Called directly, because ShareFB would clear the flag before the share completed. The share
    // is not recorded either, so the next one can still earn the reward.
    plugins->OnShareSucceeded();  // a share that completes while set
    EXPECT_EQ(Level::GetMoney(), 5000);
    EXPECT_EQ(Level::GetFbShared(), 0);
    LogInAndShare();  // ShareFB clears the flag: this one pays
    EXPECT_EQ(Level::GetMoney(), 5020);
    EXPECT_EQ(Level::GetFbShared(), 1);
    // The flag is clear by now, so it is the recorded share that keeps the balance at 5020.
    plugins->ShareFB();
    Frame();
    EXPECT_EQ(Level::GetMoney(), 5020);
}

TEST_F(PluginsWrapperTest, TheRewardHoldsAtTheTopOfWhatMoneyKeeps) {
    // A reward of 20 would end 15 above the largest int. The balance stops there, and the share
    // still counts as made.
    Level::SetMoney(INT_MAX - 5);
    LogInAndShare();
    EXPECT_EQ(Level::GetMoney(), INT_MAX);
    EXPECT_EQ(Level::GetFbShared(), 1);
}

TEST_F(PluginsWrapperTest, TheScreensDiagonalInInches) {
    DeviceInfo::overrides().screenWidth = 1080;
    DeviceInfo::overrides().screenHeight = 1920;
    DeviceInfo::overrides().dpi = 480;
    // The diagonal is sqrt(1080^2 + 1920^2), about 2202.9 pixels, and at 480 dots per inch that
    // makes 4.589 inches.
    EXPECT_NEAR(PluginsWrapper::DeviceDiagonalSizeInInches(), 4.589, 0.001);
    // An unknown density must give 0, not an infinite size from dividing by it.
    DeviceInfo::overrides().dpi = 0;
    EXPECT_EQ(PluginsWrapper::DeviceDiagonalSizeInInches(), 0);
    // The fixture doesn't restore these overrides, so the test does so itself.
    DeviceInfo::ClearOverrides();
}

TEST_F(PluginsWrapperTest, TheGamesServicesShareNeedsTheSignIn) {
    AppSettings::Set("store_link", "https://store.example/furrow");
    AppSettings::Set("web_share_address", "https://web.example/share?url=");
    plugins->ShareGoogle();  // signed out: the browser's share address
    // The store link is percent-encoded, ":" as %3A and "/" as %2F, so that it stays a single
    // query value.
    EXPECT_EQ(Application::lastLink(), "https://web.example/share?url=https%3A%2F%2Fstore.example%2Ffurrow");
    EXPECT_EQ(PlatformServices::Games().SignInRequests(), 0);
    AppSettings::Set("web_share_address", "");
    plugins->ShareGoogle();  // no address: nothing opens
    // Still the one link from the first call.
    EXPECT_EQ(Application::linkCount(), 1);
}

TEST_F(PluginsWrapperTest, AnInviteNeedsTheLogin) {
    plugins->InviteFBFriend();
    EXPECT_EQ(PlatformServices::Social().Logins(), 1);
    // The invite is dropped in favour of the login, not queued behind it, so it must be requested
    // again after the frame.
    EXPECT_EQ(PlatformServices::Social().Invites(), 0);
    Frame();
    plugins->InviteFBFriend();
    EXPECT_EQ(PlatformServices::Social().Invites(), 1);
}

} // namespace
