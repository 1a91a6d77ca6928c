/*
 * Forwards the menu's requests to one process-wide facade, or logs that the service is not yet
 * available when none is installed.
 */
#include "session/MenuServices.h"
#include "platform/core/Log.h"

namespace furrow {

namespace {
// Borrowed, never deleted here; Install(nullptr) sends the calls back to the log.
MenuServices* g_facade = nullptr;

void NotYet(const char* what) { Log::Info("services: not yet available; {} does nothing", what); }
} // namespace

MenuServices* MenuServices::Installed() { return g_facade; }
void MenuServices::Install(MenuServices* facade) { g_facade = facade; }

void MenuServices::CallInitiateMainMenu() {
    if (g_facade) g_facade->InitiateMainMenu();
    else NotYet("starting the menu's services");
}
void MenuServices::CallShareFB() {
    if (g_facade) g_facade->ShareFB();
    else NotYet("sharing to the social network");
}
void MenuServices::CallShareGoogle() {
    if (g_facade) g_facade->ShareGoogle();
    else NotYet("sharing to the games service");
}

} // namespace furrow
