#pragma once
// What the main menu asks of the platform services (the games service and
// the social network): starting them when the menu opens, and the two share
// buttons. The services subsystem installs its facade here (Install); until
// one is installed every call says in the log that it is not yet available.
namespace furrow {

class MenuServices {
public:
    virtual ~MenuServices() = default;
    virtual void InitiateMainMenu() = 0;
    virtual void ShareFB() = 0;
    virtual void ShareGoogle() = 0;

    // The installed facade (null: none); it must outlive its installation.
    static MenuServices* Installed();
    static void Install(MenuServices* facade);

    // Null-safe calls on the installed facade.
    static void CallInitiateMainMenu();
    static void CallShareFB();
    static void CallShareGoogle();
};

} // namespace furrow
