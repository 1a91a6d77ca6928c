#pragma once
// The platform services as the main menu and the gameplay scene use them (a
// component of both scenes): the games-service sign-in by itself 3 seconds
// after the main menu opens, the social network's login, share and invite,
// the games service's share, the analytics event of a purchase, and the
// screen's diagonal.
//
// It installs itself as the main menu's services while enabled
// (session/MenuServices). While enabled it hears the social network's two
// events: a login opened (the pause menu's login group `container_login_fb`
// is hidden, "fblogin" := 1) and a share that succeeded (the first one ever
// pays 20 into the money, through the saturating money helper, and sets
// "fbshared"; a share made while `share_to_unlock` is set pays nothing and
// marks nothing). It reports every purchase of the shop (VehiclePurchased)
// as the analytics event "vehicle" with "vehid" and "xppurchase".
//
// Whatever needs the player signed in or logged in starts the sign-in or
// the login instead.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "session/MenuServices.h"

namespace furrow {

class GameObject;
struct VehiclePurchased;

class PluginsWrapper : public Behaviour, public MenuServices {
public:
    static constexpr float kSignInDelay = 3.0f;  // seconds after the menu opens
    static constexpr int kShareReward = 20;

    // The pause menu's social-login group (in the gameplay scene).
    Ref<GameObject> container_login_fb;
    // The pending automatic sign-in (real time, so that a menu reached with
    // the game's clock stopped counts too).
    float last_update_logingpg = 0;
    bool login_gpg = false;
    // Set: a completed social share earns nothing.
    static inline bool share_to_unlock = false;

    void InitiateMainMenu() override;
    void LoginGPGS();
    void LoginFB();
    void LoginFBPublish();
    void ShareFB() override;
    void ShareGoogle() override;
    void InviteFBFriend();
    void ReportPurchaseVehicle(int veh_id, int with_xp);
    // sqrt((width / dpi)^2 + (height / dpi)^2) of the screen; 0 when the
    // screen's dots per inch are not known.
    static float DeviceDiagonalSizeInInches();

    void OnLoginOpened();
    void OnShareSucceeded();
    void OnVehiclePurchased(const VehiclePurchased& e);

    void Configure(Config& cfg) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};

} // namespace furrow
