#pragma once
// The controller of the first scene. Before its first frame: the screen
// never dims, the quality tier, mirrors and render resolution are chosen
// from the device (unless the player picked them by hand), the device's
// facts go to the log, the screen size is recorded, and the language and
// speed unit are settled. The scene's presentation calls LoadMainMenu when
// it ends, which loads the main menu in the background.
//
// Automatic choice (while "devicerangemanual" is 0), by system memory:
//   2800 MB or more: tier 2, mirrors on, resolution candidate 2;
//   1300 MB or more: tier 1, mirrors off, candidate 1; less: tier 0, off, 1.
// The candidate is the resolution unless "resolutionmanual" is 1. Then
// tier 2 drops to 1 below shader level 50 or below 900 MB of graphics
// memory (unknown memory never drops it), and tier 1 to 0 (mirrors off)
// below shader level 40. A device that draws on the CPU (a software
// renderer) gets tier 0 and no mirrors.
//
// Language: a stored choice ("lang", one of the six languages) is applied
// at every start, and then "speed" = 1 unless "metricsmanual" is 1. With no
// choice (or a stored name that is not a language), the device's language
// picks Italian, French, German, Spanish or Brazilian (Portuguese) with
// kilometres per hour; any other keeps English with miles per hour (unless
// the unit was picked by hand). "lang" is never written here.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include <string>
#include <string_view>

namespace furrow {

struct DeviceCaps;

class Intro : public Behaviour {
public:
    void LoadMainMenu();

    // The steps of the start-up, each on its own (tests run them on tables).
    static void ChooseQuality(const DeviceCaps& device);
    static void LogDevice(const DeviceCaps& device);
    static void RecordScreen(const DeviceCaps& device);
    static void ChooseLanguage(const DeviceCaps& device);
    // The interface language for a device language code ("it" -> "Italian"),
    // "" for one the game does not speak beyond English.
    static std::string LanguageForDevice(std::string_view code);

    void Start() override;

private:
    Routine Load();
    AsyncOperationPtr loading_;
};

} // namespace furrow
