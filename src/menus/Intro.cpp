/*
 * Settles the device-dependent settings at start-up and then loads the main menu on request. Start
 * takes one snapshot of the device and passes it to each step, and the results go into the saved
 * settings through Level or straight to the platform. LoadMainMenu is called separately, once the
 * presentation has ended, and leaves a routine waiting to report a failed load.
 */
#include "menus/Intro.h"
#include "platform/application/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/scene/QualitySettings.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Localization.h"
#include "platform/ui/UIEvent.h"
#include "save/Level.h"

namespace furrow {

FURROW_COMPONENT(Intro)

FURROW_UI_METHOD(Intro, LoadMainMenu)

void Intro::Start() {
    Application::SetNeverSleep(true);
    DeviceCaps device = DeviceInfo::Caps();
    ChooseQuality(device);
    // The intro's own picture effects follow the tier chosen (or kept).
    if (int tier = Level::GetDeviceRange(); tier >= -1 && tier <= 3) QualitySettings::SetTier(tier);
    LogDevice(device);
    RecordScreen(device);
    ChooseLanguage(device);
}

// The resolution follows the device until the player picks one, whether
// or not the tier was picked by hand.
void Intro::ChooseQuality(const DeviceCaps& d) {
    const bool high = d.systemMemoryMB >= 2800;
    if (Level::GetResolutionManual() == 0) Level::SetResolution(high ? 2 : 1);
    if (Level::GetDeviceRangeManual() != 0) return;
    // The checks run downwards, so one device can drop twice. With 3000 MB and shader level 45,
    // tier 2 becomes 1 and stays there with mirrors still on; with shader level 35 it goes on to
    // tier 0 and the mirrors go off.
    int tier = high ? 2 : (d.systemMemoryMB >= 1300 ? 1 : 0);
    int mirrors = high ? 1 : 0;
    // A negative amount means the graphics memory is unknown, and then only the shader level can
    // lower tier 2.
    const bool gpuKnown = d.graphicsMemoryMB >= 0;
    if (tier == 2 && (d.graphicsShaderLevel < 50 || (gpuKnown && d.graphicsMemoryMB < 900))) tier = 1;
    if (tier == 1 && d.graphicsShaderLevel < 40) {
        tier = 0;
        mirrors = 0;
    }
    // This comes last so that it overrides whatever the memory and shader checks chose.
    if (d.softwareRenderer) {
        tier = 0;
        mirrors = 0;
    }
    Level::SetDeviceRange(tier);
    Level::SetRenderMirrors(mirrors);
}

void Intro::LogDevice(const DeviceCaps& d) {
    Log::Info("ram: {}", d.systemMemoryMB);
    Log::Info("shaderLevel: {}", d.graphicsShaderLevel);
    Log::Info("fillrate: {}", d.graphicsPixelFillrate);
    Log::Info("gpu_ram: {}", d.graphicsMemoryMB);
    Log::Info("cpus: {}", d.processorCount);
}

void Intro::RecordScreen(const DeviceCaps& d) {
    Level::SetDeviceResolutionX(d.screenWidth);
    Level::SetDeviceResolutionY(d.screenHeight);
}

// The comparison is exact and case-sensitive: "pt" gives "Brazilian", while "PT" or a code with a
// region gives an empty string.
std::string Intro::LanguageForDevice(std::string_view code) {
    if (code == "it") return "Italian";
    if (code == "fr") return "French";
    if (code == "de") return "German";
    if (code == "es") return "Spanish";
    if (code == "pt") return "Brazilian";
    return {};
}

void Intro::ChooseLanguage(const DeviceCaps& d) {
    std::string chosen = KeyStore::GetString("lang", "");
    if (!chosen.empty() && !Localization::IsKnownLanguage(chosen)) {
        Log::Warn("intro: the stored language '{}' is not one of the game's; ignored", chosen.substr(0, 40));
        // Emptying the local copy sends an unknown name down the same path as no choice at all;
        // the stored value stays as it is.
        chosen.clear();
    }
    const bool unitByHand = Level::GetMetricsManual() == 1;
    if (!chosen.empty()) {
        Localization::SetLanguage(chosen);
        if (!unitByHand) Level::SetSpeed(1);
        return;
    }
    std::string language = LanguageForDevice(d.language());
    if (!language.empty()) Localization::SetLanguage(language);
    if (!unitByHand) Level::SetSpeed(language.empty() ? 1 : 0);
}

void Intro::LoadMainMenu() {
    // The handle doubles as the guard: once a load has been requested, further calls do nothing.
    if (loading_) return;
    loading_ = Engine::Get().LoadSceneAsync("MainMenu");
    StartRoutine(Load());
}

// The engine switches to the menu when its load is done.
Routine Intro::Load() {
    co_await WaitUntil{[this] { return loading_->isDone; }};
    if (loading_->failed) Log::Error("intro: the main menu did not load");
}

} // namespace furrow
