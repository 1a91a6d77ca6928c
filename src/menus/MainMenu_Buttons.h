#pragma once
// The handlers behind every button of the main menu. Each gets whether the
// button went down and acts on release: panels (career, settings, about,
// stats, quit), the links (rating, website, social pages, more games,
// privacy), the share buttons, the six languages, every settings control
// and the promotion's two buttons. Buttons reach them by handler name
// through UIClickBinding (every handler is a scene action).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <span>
#include <string>
#include <string_view>

namespace furrow {

class MainMenu;
class Options;

class MainMenu_Buttons : public Behaviour {
public:
    Ref<MainMenu> mainMenu;
    Ref<Options> options;

    // ---- Panels and leaving ----
    void BtnCareer(bool isDown);
    void BtnSettings(bool isDown);
    void BtnAbout(bool isDown);
    void BtnStats(bool isDown);
    void BtnBeforeQuit(bool isDown);
    void BtnQuit(bool isDown);
    void BtnBack(bool isDown);
    // ---- Links ----
    void BtnRate(bool isDown);
    void BtnAboutSite(bool isDown);
    void BtnAboutFB(bool isDown);
    void BtnAboutGoogle(bool isDown);
    void BtnAboutInsta(bool isDown);
    void BtnAboutYoutube(bool isDown);
    void BtnMoreGames(bool isDown);
    void BtnPrivacyPolicy(bool isDown);
    void BtnShareFB(bool isDown);
    void BtnShareGoogle(bool isDown);
    // ---- Languages ----
    void BtnLangEng(bool isDown);
    void BtnLangIta(bool isDown);
    void BtnLangGer(bool isDown);
    void BtnLangFrench(bool isDown);
    void BtnLangSpa(bool isDown);
    void BtnLangBra(bool isDown);
    // ---- Settings ----
    void BtnMetricsLeft(bool isDown);
    void BtnMetricsRight(bool isDown);
    void BtnWeatherLeft(bool isDown);
    void BtnWeatherRight(bool isDown);
    void BtnSteeringLeft(bool isDown);
    void BtnSteeringRight(bool isDown);
    void BtnGraphicsLeft(bool isDown);
    void BtnGraphicsRight(bool isDown);
    void BtnResolutionLeft(bool isDown);
    void BtnResolutionRight(bool isDown);
    void BtnTransmissionLeft(bool isDown);
    void BtnTransmissionRight(bool isDown);
    void BtnSliderPedalsToggle(bool isDown);
    void BtnShadowsToggle(bool isDown);
    void BtnMirrorsToggle(bool isDown);
    void BtnAntialiasingToggle(bool isDown);
    void BtnLightsToggle(bool isDown);
    void BtnESPToggle(bool isDown);
    void BtnSettingsNextTab(bool isDown);
    void BtnSettingsPrevTab(bool isDown);
    // ---- Promotion ----
    void BtnFutureAd(bool isDown);
    void BtnCloseAd(bool isDown);

    // Opens the address the named setting holds (nothing when it is empty).
    static void OpenLinkSetting(std::string_view setting);
    // Switches the interface language and stores it in "lang".
    static void ChooseLanguage(std::string_view language);

    void Configure(Config& cfg) override;

private:
    void Settings(void (Options::*change)(bool), bool right);
    void Settings(void (Options::*change)());
};

} // namespace furrow
