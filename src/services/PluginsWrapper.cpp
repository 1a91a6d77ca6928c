/*
 * Connects the menu and the game to the platform's sign-in, sharing and analytics services.
 * OnEnable installs the object and its listeners, and OnDisable takes them away again.
 * InitiateMainMenu arms a one-time sign-in that LateUpdate fires after a delay. Shares end in
 * OnShareSucceeded, where the saved flag and the static share_to_unlock decide whether money is
 * paid.
 */
#include "services/PluginsWrapper.h"
#include "platform/application/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/WebAddress.h"
#include "platform/ui/UIEvent.h"
#include "save/Level.h"
#include "services/ServiceSettings.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include <cmath>

namespace furrow {

FURROW_COMPONENT(PluginsWrapper)
FURROW_UI_METHOD(PluginsWrapper, InviteFBFriend)
FURROW_UI_METHOD(PluginsWrapper, LoginFBPublish)

namespace {
const std::vector<std::string> kReadPermissions = {"email", "user_birthday", "user_friends"};
const std::vector<std::string> kPublishPermissions = {"publish_actions"};
} // namespace

void PluginsWrapper::Configure(Config& cfg) { cfg.Read("container_login_fb", container_login_fb); }

void PluginsWrapper::Awake() { ServiceSettings::DescribeAchievements(); }

void PluginsWrapper::OnEnable() {
    MenuServices::Install(this);
    // The lambdas capture this, and the subscriptions are keyed by it, so OnDisable must remove
    // them before the object goes away.
    PlatformServices::SocialLoginOpened().Subscribe(this, [this](const int&) { OnLoginOpened(); });
    PlatformServices::SocialShareSucceeded().Subscribe(this, [this](const std::string&) { OnShareSucceeded(); });
    Events<VehiclePurchased>::Subscribe<&PluginsWrapper::OnVehiclePurchased>(this);
}

void PluginsWrapper::OnDisable() {
    // Clears the slot only if it still holds this object; if another instance was enabled first,
    // its installation survives.
    if (MenuServices::Installed() == this) MenuServices::Install(nullptr);
    PlatformServices::SocialLoginOpened().Unsubscribe(this);
    PlatformServices::SocialShareSucceeded().Unsubscribe(this);
    Events<VehiclePurchased>::Unsubscribe(this);
}

void PluginsWrapper::InitiateMainMenu() {
    // Calling this again restarts the wait, because the time is overwritten.
    last_update_logingpg = Time::unscaledTime;
    login_gpg = true;
    PlatformServices::Social().Init(true);
}

void PluginsWrapper::LateUpdate() {
    // The delay must be exceeded, not just reached: with the menu opened at 10 s, the sign-in
    // comes on the first frame after 13 s.
    if (!login_gpg || Time::unscaledTime - last_update_logingpg <= kSignInDelay) return;
    // Disarmed before the check, so each InitiateMainMenu leads to at most one automatic attempt,
    // even when the player is already signed in or the sign-in fails.
    login_gpg = false;
    if (!PlatformServices::Games().IsSignedIn()) LoginGPGS();
}

void PluginsWrapper::LoginGPGS() { PlatformServices::Games().SignIn(); }

void PluginsWrapper::LoginFB() { PlatformServices::Social().Login(kReadPermissions, false); }

void PluginsWrapper::LoginFBPublish() { PlatformServices::Social().Login(kPublishPermissions, true); }

void PluginsWrapper::ShareFB() {
    SocialService& social = PlatformServices::Social();
    if (!social.IsLoggedIn()) {
        LoginFB();
        return;
    }
    // The flag is static and shared by all instances; clearing it here lets this share earn the
    // reward when OnShareSucceeded runs.
    share_to_unlock = false;
    social.Share(ServiceSettings::ShareContent());
}

void PluginsWrapper::ShareGoogle() {
    GamesService& games = PlatformServices::Games();
    const auto content = ServiceSettings::ShareContent();
    if (games.IsSignedIn()) {
        // ShareContent fills in "description" on every call, so at() finds it.
        games.Share(content.at("description"), ServiceSettings::StoreLink());
        return;
    }
    const std::string address = ServiceSettings::WebShareAddress();
    if (address.empty()) {
        Log::Info("services: no web share address is set; nothing shared");
        return;
    }
    Application::OpenURL(AppendEncoded(address, ServiceSettings::StoreLink()));
}

void PluginsWrapper::InviteFBFriend() {
    SocialService& social = PlatformServices::Social();
    if (!social.IsLoggedIn()) {
        LoginFB();
        return;
    }
    social.Invite(ServiceSettings::AppLink(), "");
}

void PluginsWrapper::OnLoginOpened() {
    if (GameObject* g = container_login_fb.get()) g->SetActive(false);
    Level::SetFbLogin(1);
}

void PluginsWrapper::OnShareSucceeded() {
    if (share_to_unlock) return;
    // The saved flag must be read before it is set below: the first share finds 0 and is paid,
    // later ones find 1 and are not.
    if (Level::GetFbShared() == 0) {
        Level::AddMoney(kShareReward);
        Log::Info("services: the first share pays {}", kShareReward);
    }
    Level::SetFbShared(1);
}

void PluginsWrapper::ReportPurchaseVehicle(int veh_id, int with_xp) {
    PlatformServices::Analytics().CustomEvent("vehicle", {{"vehid", veh_id}, {"xppurchase", with_xp}});
}

// Every purchase is paid with money: no experience points go into one.
void PluginsWrapper::OnVehiclePurchased(const VehiclePurchased& e) { ReportPurchaseVehicle(e.veh_id, 0); }

float PluginsWrapper::DeviceDiagonalSizeInInches() {
    const DeviceCaps caps = DeviceInfo::Caps();
    const float dpi = caps.screenDpi;
    // The negated comparison also catches NaN, and isfinite catches infinity, so the divisions
    // below get a positive, finite density. For example, 1920 by 1080 at 400 dpi is 4.8 by 2.7
    // inches, a diagonal of about 5.5.
    if (!(dpi > 0) || !std::isfinite(dpi)) return 0;
    const float w = static_cast<float>(caps.screenWidth) / dpi;
    const float h = static_cast<float>(caps.screenHeight) / dpi;
    return std::sqrt(w * w + h * h);
}

} // namespace furrow
