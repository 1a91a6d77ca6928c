// The probes of the way between scenes and of the front end:
//   level.loadGame   which scene the loading scene opens next (1 the game)
//   ui.language      the interface language shown
//   exists.NAME      1 when an object of that name exists (shown or not)
//   menu.panel       the main menu's current panel (its PanelName)
//   menu.hovered     the name of the object the keys and pad reach ("" none)
//   menu.ad_shown    1 once the promotion was considered in this visit
//   menu.music       1 while the menu's music plays
//   audio.volume     the master volume the mixer plays at
//   slider.NAME      the value of the slider of that name
//   light.NAME       1 when the light of that name is switched on
// and the commands
//   relaunch         the player quits and starts the game again: the store is
//                    written and read back, and the first scene opens
//   slide NAME VALUE the slider of that name is dragged to VALUE (0..1)
#include "menus/MainMenu.h"
#include "platform/application/Application.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/ScenarioCommands.h"
#include "platform/core/ScenarioProbes.h"
#include "platform/core/Time.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Localization.h"
#include "platform/ui/UIKeyNavigation.h"
#include "platform/ui/UISlider.h"
#include "save/Level.h"
#include "session/Session.h"
#include <filesystem>

namespace furrow {
namespace {
MainMenu* Menu() { return Engine::Get().FindObjectOfType<MainMenu>(); }
} // namespace

FURROW_PROBE("level.loadGame", [] { return std::optional<ProbeValue>(static_cast<double>(Level::loadGame)); })
FURROW_PROBE("ui.language", [] { return std::optional<ProbeValue>(ProbeValue{Localization::language()}); })
FURROW_PROBE_PREFIX("exists.", [](std::string_view name) -> std::optional<ProbeValue> {
    for (GameObject* go : Engine::Get().objects())
        if (go->name() == name) return ProbeValue{1.0};
    return ProbeValue{0.0};
})
FURROW_PROBE("menu.panel", []() -> std::optional<ProbeValue> {
    MainMenu* m = Menu();
    if (!m) return std::nullopt;
    return ProbeValue{std::string(ToString(m->currentPanel))};
})
FURROW_PROBE("menu.hovered", []() -> std::optional<ProbeValue> {
    GameObject* h = UIKeyNavigation::hovered();
    return ProbeValue{h ? h->name() : std::string()};
})
FURROW_PROBE("menu.music", []() -> std::optional<ProbeValue> {
    MainMenu* m = Menu();
    if (!m) return std::nullopt;
    AudioSource* theme = m->menu_theme.get();
    return ProbeValue{theme && theme->isPlaying() ? 1.0 : 0.0};
})
FURROW_PROBE_PREFIX("slider.", [](std::string_view name) -> std::optional<ProbeValue> {
    for (GameObject* go : Engine::Get().objects())
        if (go->name() == name)
            if (UISlider* s = go->GetComponent<UISlider>()) return ProbeValue{static_cast<double>(s->value())};
    return std::nullopt;
})
// light.NAME (a lamp's Light switched on) shares its prefix with the traffic
// lights' light.NAME.K: both are answered in RegulatorProbes.cpp.
FURROW_PROBE("audio.volume", [] { return std::optional<ProbeValue>(static_cast<double>(AudioListener::volume)); })
FURROW_PROBE("menu.ad_shown", []() -> std::optional<ProbeValue> {
    MainMenu* m = Menu();
    if (!m) return std::nullopt;
    return ProbeValue{m->isNotShown ? 0.0 : 1.0};
})

namespace {

std::string RelaunchWords(const ScenarioArgs& a) { return a.empty() ? std::string() : "relaunch takes nothing"; }

// What a new process starts without: the scene flag, the language shown,
// the app's state, the pause flags.
CommandResult Relaunch(const ScenarioArgs& a, ScenarioContext&) {
    if (std::string why = RelaunchWords(a); !why.empty()) return CommandResult::Bad(why);
    std::filesystem::path file = KeyStore::File();
    if (!KeyStore::Commit()) return CommandResult::Fail("relaunch: the store could not be written");
    if (!file.empty()) {
        KeyStore::Close();
        if (!KeyStore::Open(file)) return CommandResult::Fail("relaunch: the store could not be opened again");
    }
    Level::loadGame = 0;
    Session::paused = false;
    Session::global_go = false;
    Localization::SetLanguage("English");
    Application::Reset();
    Time::timeScale = 1;
    UIKeyNavigation::SetHovered(nullptr);
    if (!Engine::Get().LoadScene("Intro")) return CommandResult::Fail("relaunch: the intro did not open");
    return CommandResult::Success();
}

std::string SlideWords(const ScenarioArgs& a) {
    double v = 0;
    if (a.size() != 2 || !ScenarioNumber::Parse(a[1], v) || v < 0 || v > 1) return "slide takes NAME VALUE (0 to 1)";
    return "";
}

// As a finger dragging the thumb there would.
CommandResult Slide(const ScenarioArgs& a, ScenarioContext&) {
    if (std::string why = SlideWords(a); !why.empty()) return CommandResult::Bad(why);
    for (GameObject* go : Engine::Get().objects())
        if (go->name() == a[0])
            if (UISlider* s = go->GetComponent<UISlider>()) {
                double v = 0;
                ScenarioNumber::Parse(a[1], v);
                s->SetValue(static_cast<float>(v));
                return CommandResult::Success();
            }
    return CommandResult::Fail("no slider named '" + a[0] + "'");
}

} // namespace

FURROW_SCENARIO_COMMAND("relaunch", Relaunch)
FURROW_SCENARIO_CHECK("relaunch", RelaunchWords)
FURROW_SCENARIO_COMMAND("slide", Slide)
FURROW_SCENARIO_CHECK("slide", SlideWords)

} // namespace furrow
