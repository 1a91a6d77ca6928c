/*
 * Turns button releases of the main menu into calls on the menu, the settings panel, the system
 * browser and the share services. Control enters through a scene action, which drops the press
 * edge and then either calls the menu directly or goes through one of three helpers: links by
 * setting name, languages by name, settings by pointer to an Options method. The class holds just
 * two references, and a handler whose reference is empty skips that part of its work. Stored
 * values are written elsewhere, except for the language and the rated mark, which are saved from
 * here.
 */
#include "menus/MainMenu_Buttons.h"
#include "menus/FutureAd.h"
#include "menus/MainMenu.h"
#include "menus/Options.h"
#include "platform/application/AppSettings.h"
#include "platform/application/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Log.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Localization.h"
#include "platform/ui/UIEvent.h"
#include "save/Level.h"
#include "session/MenuServices.h"

namespace furrow {

FURROW_COMPONENT(MainMenu_Buttons)

// Every handler is a scene action of its own name: a button's UIClickBinding
// names it ({ "component": "MainMenu_Buttons", "method": "BtnCareer" }) and
// calls it on the release.
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnCareer)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnSettings)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnAbout)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnStats)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnBeforeQuit)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnQuit)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnBack)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnRate)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnAboutSite)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnAboutFB)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnAboutGoogle)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnAboutInsta)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnAboutYoutube)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnMoreGames)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnPrivacyPolicy)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnShareFB)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnShareGoogle)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnLangEng)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnLangIta)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnLangGer)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnLangFrench)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnLangSpa)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnLangBra)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnMetricsLeft)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnMetricsRight)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnWeatherLeft)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnWeatherRight)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnSteeringLeft)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnSteeringRight)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnGraphicsLeft)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnGraphicsRight)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnResolutionLeft)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnResolutionRight)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnTransmissionLeft)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnTransmissionRight)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnSliderPedalsToggle)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnShadowsToggle)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnMirrorsToggle)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnAntialiasingToggle)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnLightsToggle)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnESPToggle)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnSettingsNextTab)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnSettingsPrevTab)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnFutureAd)
FURROW_UI_METHOD_BOOL(MainMenu_Buttons, BtnCloseAd)

void MainMenu_Buttons::Configure(Config& cfg) {
    // Either reference may end up empty, so the handlers test it at the time of the click and not
    // here.
    cfg.Read("mainMenu", mainMenu);
    cfg.Read("options", options);
}

// Static and without a result: a caller cannot tell whether an address was opened. BtnRate
// therefore carries on in both cases.
void MainMenu_Buttons::OpenLinkSetting(std::string_view setting) {
    std::string url = AppSettings::Get(setting);
    // An empty setting ends in a log line, so OpenURL is not called with an empty address.
    if (url.empty()) {
        Log::Info("menu: no address is set for '{}'", setting);
        return;
    }
    Application::OpenURL(url);
}

// The name serves twice, as the argument to the localization and as the stored value. Changing a
// literal in one of the language handlers therefore also changes what is saved.
void MainMenu_Buttons::ChooseLanguage(std::string_view language) {
    // A refused language leaves "lang" as it was, so the stored name is one that SetLanguage has
    // accepted.
    if (!Localization::SetLanguage(language)) return;
    KeyStore::SetString("lang", language);
}

// Runs a two-way control. The compiler picks this overload by the argument list: a method taking a
// bool plus the direction, where true is the right arrow and false the left. With no Options bound
// the click does nothing.
void MainMenu_Buttons::Settings(void (Options::*change)(bool), bool right) {
    if (Options* o = options.get()) (o->*change)(right);
}
// Runs a control without a direction, such as a toggle.
void MainMenu_Buttons::Settings(void (Options::*change)()) {
    if (Options* o = options.get()) (o->*change)();
}

// ---- Panels and leaving ----

void MainMenu_Buttons::BtnCareer(bool d) { if (!d && mainMenu) mainMenu->StartGame(); }
// The panel handlers only ask for a panel by its PanelName; showing and hiding are left to
// SetPanel.
void MainMenu_Buttons::BtnSettings(bool d) { if (!d && mainMenu) mainMenu->SetPanel(PanelName::Panel_Settings); }
void MainMenu_Buttons::BtnAbout(bool d) { if (!d && mainMenu) mainMenu->SetPanel(PanelName::Panel_About); }
void MainMenu_Buttons::BtnStats(bool d) { if (!d && mainMenu) mainMenu->SetPanel(PanelName::Panel_Stats); }
// Leaves the game running and brings up the confirmation panel; the actual exit is BtnQuit.
void MainMenu_Buttons::BtnBeforeQuit(bool d) { if (!d && mainMenu) mainMenu->SetPanel(PanelName::Panel_BeforeQuit); }
// Needs no menu reference, so leaving works even when mainMenu is not bound.
void MainMenu_Buttons::BtnQuit(bool d) { if (!d) Application::Quit(); }
void MainMenu_Buttons::BtnBack(bool d) { if (!d && mainMenu) mainMenu->Back(); }

// ---- Links ----

void MainMenu_Buttons::BtnRate(bool d) {
    // This handler has several steps, so it leaves early on the press; otherwise one click would
    // go through them twice.
    if (d) return;
    OpenLinkSetting("link_rate");
    // The rated mark is set whether or not "link_rate" held an address, since the helper reports
    // nothing back.
    Level::SetGameRated(1);
    // Only this last step depends on the menu; the link and the mark do not.
    if (mainMenu) mainMenu->Back();
}
void MainMenu_Buttons::BtnAboutSite(bool d) { if (!d) OpenLinkSetting("link_site"); }
void MainMenu_Buttons::BtnAboutFB(bool d) { if (!d) OpenLinkSetting("link_facebook"); }
void MainMenu_Buttons::BtnAboutGoogle(bool d) { if (!d) OpenLinkSetting("link_google"); }
void MainMenu_Buttons::BtnAboutInsta(bool d) { if (!d) OpenLinkSetting("link_instagram"); }
void MainMenu_Buttons::BtnAboutYoutube(bool d) { if (!d) OpenLinkSetting("link_youtube"); }
void MainMenu_Buttons::BtnMoreGames(bool d) { if (!d) OpenLinkSetting("link_more_games"); }
void MainMenu_Buttons::BtnPrivacyPolicy(bool d) { if (!d) OpenLinkSetting("link_privacy"); }
// Sharing goes through MenuServices and reads no link setting here, unlike the BtnAbout handlers
// above.
void MainMenu_Buttons::BtnShareFB(bool d) { if (!d) MenuServices::CallShareFB(); }
void MainMenu_Buttons::BtnShareGoogle(bool d) { if (!d) MenuServices::CallShareGoogle(); }

// ---- Languages ----

void MainMenu_Buttons::BtnLangEng(bool d) { if (!d) ChooseLanguage("English"); }
// These names must match what Localization::SetLanguage accepts; one it refuses makes the button
// do nothing.
void MainMenu_Buttons::BtnLangIta(bool d) { if (!d) ChooseLanguage("Italian"); }
void MainMenu_Buttons::BtnLangGer(bool d) { if (!d) ChooseLanguage("German"); }
void MainMenu_Buttons::BtnLangFrench(bool d) { if (!d) ChooseLanguage("French"); }
void MainMenu_Buttons::BtnLangSpa(bool d) { if (!d) ChooseLanguage("Spanish"); }
void MainMenu_Buttons::BtnLangBra(bool d) { if (!d) ChooseLanguage("Brazilian"); }

// ---- Settings ----

void MainMenu_Buttons::BtnMetricsLeft(bool d) { if (!d) Settings(&Options::ChangeMetrics, false); }
// ChangeMetrics ignores its direction, so both arrows flip between the same two units.
void MainMenu_Buttons::BtnMetricsRight(bool d) { if (!d) Settings(&Options::ChangeMetrics, true); }
void MainMenu_Buttons::BtnWeatherLeft(bool d) { if (!d) Settings(&Options::ChangeWeather, false); }
// The direction matters here: from setting 0 the right arrow gives 1 and the left one gives 2.
void MainMenu_Buttons::BtnWeatherRight(bool d) { if (!d) Settings(&Options::ChangeWeather, true); }
void MainMenu_Buttons::BtnSteeringLeft(bool d) { if (!d) Settings(&Options::ChangeSteering, false); }
// Both steering arrows leave mode 3 alone, because NextSteering returns it unchanged.
void MainMenu_Buttons::BtnSteeringRight(bool d) { if (!d) Settings(&Options::ChangeSteering, true); }
void MainMenu_Buttons::BtnGraphicsLeft(bool d) { if (!d) Settings(&Options::ChangeGraphics, false); }
// The tiers wrap, so right from the top tier 3 lands on -1, and left from -1 lands on 3.
void MainMenu_Buttons::BtnGraphicsRight(bool d) { if (!d) Settings(&Options::ChangeGraphics, true); }
void MainMenu_Buttons::BtnResolutionLeft(bool d) { if (!d) Settings(&Options::ChangeResolution, false); }
void MainMenu_Buttons::BtnResolutionRight(bool d) { if (!d) Settings(&Options::ChangeResolution, true); }
void MainMenu_Buttons::BtnTransmissionLeft(bool d) { if (!d) Settings(&Options::ChangeGear, false); }
// Like the metrics arrows, this pair flips one two-valued setting whichever side is clicked.
void MainMenu_Buttons::BtnTransmissionRight(bool d) { if (!d) Settings(&Options::ChangeGear, true); }
// From here to BtnESPToggle the overload without a direction is used; each of these flips a stored
// 0 or 1.
void MainMenu_Buttons::BtnSliderPedalsToggle(bool d) { if (!d) Settings(&Options::ChangePedals); }
void MainMenu_Buttons::BtnShadowsToggle(bool d) { if (!d) Settings(&Options::ChangeShadows); }
void MainMenu_Buttons::BtnMirrorsToggle(bool d) { if (!d) Settings(&Options::ChangeMirrors); }
void MainMenu_Buttons::BtnAntialiasingToggle(bool d) { if (!d) Settings(&Options::ChangeAntialiasing); }
void MainMenu_Buttons::BtnLightsToggle(bool d) { if (!d) Settings(&Options::ChangeLights); }
void MainMenu_Buttons::BtnESPToggle(bool d) { if (!d) Settings(&Options::ChangeESP); }
// The names are the scene's: "next" goes one tab back, "previous" one on.
void MainMenu_Buttons::BtnSettingsNextTab(bool d) { if (!d) Settings(&Options::ChangeTab, false); }
// Passes true, which raises the tab index by one and wraps from the last tab to the first.
void MainMenu_Buttons::BtnSettingsPrevTab(bool d) { if (!d) Settings(&Options::ChangeTab, true); }

// ---- Promotion ----

void MainMenu_Buttons::BtnFutureAd(bool d) {
    // The promotion is reached through the menu, so without a menu there is nothing to follow and
    // no panel to switch.
    if (d || !mainMenu) return;
    FutureAd* ad = mainMenu->futureAd.get();
    // A missing promotion skips the follow only; the player still gets back to the main panel
    // below.
    if (ad) ad->Follow();
    mainMenu->SetPanel(PanelName::Panel_Main);
}

// Dismisses the promotion without following it. The main panel is requested first and the closing
// is counted afterwards, and the panel changes even when there is no promotion to count.
void MainMenu_Buttons::BtnCloseAd(bool d) {
    if (d || !mainMenu) return;
    mainMenu->SetPanel(PanelName::Panel_Main);
    if (FutureAd* ad = mainMenu->futureAd.get()) ad->CountClosed();
}

} // namespace furrow
