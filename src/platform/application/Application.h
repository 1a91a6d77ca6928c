#pragma once
// The application around the game: quitting, the frame rate it aims at,
// whether the screen may dim, the game controllers plugged in, and opening a
// link in the system's browser.
//
// Leaving. When the player closes the window, the system asks the game to
// end (a termination signal) or the app goes to the background, the game is
// told first (AddLeaveListener) so that it can pause and save; then, for a
// close, the app ends after the frame. Quit() ends the app the same way.
//
// Links. OpenURL takes only http and https addresses and hands the address
// to the opener program as one argument of an argument list (no shell ever
// reads it): "xdg-open ADDRESS" in the window build. Without an opener (the
// headless runner) a link is only counted and remembered.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class Application {
public:
    // ---- Leaving ----
    enum class Leave { Close, Background };
    using LeaveListener = std::function<void(Leave)>;
    static int AddLeaveListener(LeaveListener f);
    static void RemoveLeaveListener(int id);
    // Tells every listener that the app is leaving, in the order they came.
    static void NotifyLeaving(Leave how);
    // The window was closed or a termination signal came: the listeners
    // hear a Close, then the app quits.
    static void Close();
    // Ends the app after this frame (listeners hear a Close first).
    static void Quit();
    static bool isQuitting();

    // Termination signals (SIGTERM, SIGINT, SIGHUP) set a flag the frame
    // loop takes (TakeTerminationRequest) and answers with Close().
    static void InstallTerminationHandler();
    static bool TakeTerminationRequest();

    // ---- Frame rate and screen ----
    // Frames per second the app aims at; -1 leaves it to the display.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // The screen never dims while the game runs (true) or follows the
    // system's setting (false).
    static bool neverSleep();
    static void SetNeverSleep(bool on);

    // ---- Game controllers ----
    static int gamepadCount();
    static void SetGamepadCount(int n);

    // ---- Links ----
    // True when the address is an http or https link (no blanks, no control
    // characters, a host after the scheme).
    static bool IsWebLink(std::string_view url);
    // Opens an http or https address; anything else is refused (false, one
    // log line). The opener runs in the background; its result is not waited for.
    static bool OpenURL(std::string_view url);
    // The program and first arguments the address is appended to
    // ({"xdg-open"}); empty: count and remember only.
    static void SetLinkOpener(std::vector<std::string> command);
    static const std::string& lastLink();
    static int linkCount();

    // A new engine starts from a clean slate (not the opener, not the
    // termination handler).
    static void Reset();
};

} // namespace furrow
