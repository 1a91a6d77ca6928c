#pragma once
// The controller of the first scene. Before its first frame: the screen
// never dims, the quality tier, mirrors and render resolution are chosen
// from the device (unless the player picked them by hand), the device's
// facts go to the log, the screen size is recorded, and the language and
// speed unit are settled. The scene's presentation calls LoadMainMenu when
// it ends, which loads the main menu in the background.
//
// Automatic choice by system memory: the resolution is 2 from 2800 MB up,
// else 1, unless "resolutionmanual" is 1 (also when the tier was picked by
// hand). While "devicerangemanual" is 0: from 2800 MB up tier 2 with
// mirrors, from 1300 MB tier 1, below tier 0, both without mirrors; then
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
