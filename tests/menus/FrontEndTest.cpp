// The front end's rules on their own and in the shipped menu scene: the
// automatic quality choice over a table of devices, the device's facts in
// the log, the language and unit, the settings' cycles, the promotion's
// text, the menu's way back and its panels.
#include "menus/CustomPanel.h"
#include "menus/FutureAd.h"
#include "menus/Intro.h"
#include "menus/MainMenu.h"
#include "menus/Options.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/scene/Screen.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Localization.h"
#include "platform/ui/UIKeyNavigation.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRect.h"
#include "save/Level.h"
#include <climits>
#include <cmath>
#include <gtest/gtest.h>

using namespace furrow;

namespace {

// Builds a device from just the facts the quality choice is tested on; whatever isn't passed keeps
// DeviceCaps' own defaults. A gpu of -1 stands for graphics memory that could not be read.
DeviceCaps Device(int ram, int shader, int gpu, bool software = false) {
    DeviceCaps d;
    d.systemMemoryMB = ram;
    d.graphicsShaderLevel = shader;
    d.graphicsMemoryMB = gpu;
    d.softwareRenderer = software;
    return d;
}

// The main menu scene, opened on a fresh store.
struct Menu {
    // The store is emptied before the scene loads, because the menu takes its settings from it
    // while starting. Two frames then run before the lookup. If the object or its component is
    // missing, menu stays null, so a test must assert on it before using anything else here.
    Menu() {
        KeyStore::ResetInMemory();
        engine.LoadScene("MainMenu");
        Frames(2);
        GameObject* go = GameObject::Find("MainMenu");
        menu = go ? go->GetComponent<MainMenu>() : nullptr;
    }
    // Time moves in fixed steps of 1/60 s, however long the test really takes: 30 frames are half
    // a second of the menu's animation, 15 a quarter.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60);
    }
    // The first panel of that name, skipping empty slots, or null when the scene has none. It
    // reads through menu unchecked, so it may be called only after menu was asserted.
    CustomPanel* Panel(PanelName p) const {
        for (const Ref<CustomPanel>& c : menu->Panels)
            if (c && c->panel_name == p) return c.get();
        return nullptr;
    }
    // Declared before menu, which is a plain pointer to a component in this engine's scene and
    // owns nothing; it is good only while the engine keeps that scene.
    Engine engine;
    MainMenu* menu = nullptr;
};

} // namespace

// ---------------------------------------------------------------- the intro

TEST(Intro, TheAutomaticChoiceOverATableOfDevices) {
    struct Row {
        DeviceCaps device;
        int tier, mirrors, resolution;
    };
    // The rows sit in pairs on either side of a limit: memory 2800 and 2799, or 1300 and 1299;
    // shader level 50 and 49, or 40 and 39; graphics memory 900 and 899. Tier 2 needs the upper
    // limit of all three, with unknown graphics memory let through. Mirrors need 2800 MB and
    // shader level 40. Resolution goes by memory alone, so the software renderer's row loses its
    // tier and mirrors but keeps resolution 2.
    const Row rows[] = {
        {Device(3000, 45, 2000), 1, 1, 2},
        {Device(2800, 50, 900), 2, 1, 2},
        {Device(2800, 50, 899), 1, 1, 2},
        {Device(2800, 50, -1), 2, 1, 2},  // graphics memory unknown
        {Device(2800, 49, 4000), 1, 1, 2},
        {Device(2800, 40, 4000), 1, 1, 2},
        {Device(2800, 39, 4000), 0, 0, 2},
        {Device(2799, 60, 4000), 1, 0, 1},
        {Device(1300, 40, 10), 1, 0, 1},
        {Device(1300, 39, 10), 0, 0, 1},
        {Device(1299, 99, 9999), 0, 0, 1},
        {Device(0, 0, -1), 0, 0, 1},
        {Device(16000, 50, 8000, true), 0, 0, 2},  // drawn on the processor
    };
    for (const Row& r : rows) {
        // A new engine and an empty store for each row, so that no tier or manual flag from the
        // row before can decide this one.
        Engine engine;
        KeyStore::ResetInMemory();
        Intro::ChooseQuality(r.device);
        EXPECT_EQ(Level::GetDeviceRange(), r.tier) << r.device.systemMemoryMB << "/" << r.device.graphicsShaderLevel;
        EXPECT_EQ(Level::GetRenderMirrors(), r.mirrors) << r.device.systemMemoryMB;
        EXPECT_EQ(Level::GetResolution(), r.resolution) << r.device.systemMemoryMB;
    }
}

TEST(Intro, ChoicesByHandStay) {
    Engine engine;
    KeyStore::ResetInMemory();
    // This one flag holds both the tier and the mirrors: the device below would otherwise get tier
    // 2 and mirrors 1, not the 3 and 0 stored here. The resolution has a flag of its own, set
    // further down, and until then still follows the device.
    Level::SetDeviceRangeManual(1);
    Level::SetDeviceRange(3);
    Level::SetRenderMirrors(0);
    Intro::ChooseQuality(Device(8000, 50, 8000));
    EXPECT_EQ(Level::GetDeviceRange(), 3);
    EXPECT_EQ(Level::GetRenderMirrors(), 0);
    EXPECT_EQ(Level::GetResolution(), 2) << "the resolution is still the device's";
    Level::SetResolutionManual(1);
    Level::SetResolution(0);
    Intro::ChooseQuality(Device(8000, 50, 8000));
    EXPECT_EQ(Level::GetResolution(), 0);
}

TEST(Intro, TheDevicesFactsGoToTheLog) {
    Engine engine;
    LogCapture log;
    DeviceCaps d = Device(3000, 45, -1);
    d.processorCount = 8;
    Intro::LogDevice(d);
    // The count is exact, so a sixth fact added to the log fails here until the list below is
    // extended too. The fill rate is not set by this test; its -1 is the default.
    ASSERT_EQ(log.lines.size(), 5u);
    for (const char* line : {"ram: 3000", "shaderLevel: 45", "fillrate: -1", "gpu_ram: -1", "cpus: 8"})
        EXPECT_TRUE(log.Contains(line)) << line;
}

TEST(Intro, LanguageAndUnit) {
    struct Row {
        const char* stored;  // "lang"
        const char* device;
        int metricsManual;
        const char* shown;
        int speed;  // -1: left as it was (7)
    };
    // A stored language wins over the device's, but only if it is known and spelled exactly:
    // "Klingon" and "english" both fall back to the device. A device language outside the list,
    // such as "ja", gives English. The speed unit is 0 for a non-English language taken from the
    // device and 1 otherwise, a stored German included; the manual flag leaves it untouched.
    const Row rows[] = {
        {"", "it", 0, "Italian", 0}, {"", "fr", 0, "French", 0},     {"", "de", 0, "German", 0},
        {"", "es", 0, "Spanish", 0}, {"", "pt", 0, "Brazilian", 0},  {"", "en", 0, "English", 1},
        {"", "ja", 0, "English", 1}, {"", "", 0, "English", 1},      {"", "it", 1, "Italian", -1},
        {"German", "it", 0, "German", 1}, {"German", "it", 1, "German", -1},
        {"Klingon", "es", 0, "Spanish", 0}, {"english", "fr", 0, "French", 0},
    };
    for (const Row& r : rows) {
        Engine engine;
        KeyStore::ResetInMemory();
        if (*r.stored) KeyStore::SetString("lang", r.stored);
        Level::SetMetricsManual(r.metricsManual);
        // 7 is a value the choice never gives, so finding it afterwards shows that the unit was
        // not written at all.
        Level::SetSpeed(7);
        DeviceCaps d;
        if (*r.device) d.languages = {r.device};
        Intro::ChooseLanguage(d);
        EXPECT_EQ(Localization::language(), r.shown) << r.stored << " " << r.device;
        EXPECT_EQ(Level::GetSpeed(), r.speed < 0 ? 7 : r.speed) << r.stored << " " << r.device;
        EXPECT_EQ(KeyStore::GetString("lang", "-"), *r.stored ? r.stored : "-") << "lang is never written here";
    }
}

// ---------------------------------------------------------------- settings and promotion

TEST(Options, Cycles) {
    struct Steer { int from; bool right; int to; };
    // Steering goes round 0, 1, 2 in both directions. A value outside that comes back unchanged,
    // unlike the weather setting, which restarts at 0.
    for (Steer s : {Steer{0, true, 1}, {1, true, 2}, {2, true, 0}, {0, false, 2}, {2, false, 1}, {1, false, 0},
                    {3, true, 3}, {3, false, 3}, {-1, true, -1}, {9, false, 9}})
        EXPECT_EQ(Options::NextSteering(s.from, s.right), s.to) << s.from << s.right;
    EXPECT_EQ(Options::SafeVolume(3.5f), 1.0f);
    EXPECT_EQ(Options::SafeVolume(-2.0f), 0.0f);
    // NaN compares false with every number, so the two range checks above say nothing about it; it
    // has to come out as full volume.
    EXPECT_EQ(Options::SafeVolume(NAN), 1.0f);
    EXPECT_EQ(Options::SafeVolume(0.4f), 0.4f);
}

TEST(Options, StoredValuesOutsideTheirRangeAreLeftAlone) {
    Menu m;
    ASSERT_TRUE(m.menu);
    Options* o = m.menu->options.get();
    ASSERT_TRUE(o);
    Level::SetDeviceRange(7);
    o->ChangeGraphics(true);
    EXPECT_EQ(Level::GetDeviceRange(), 7);
    EXPECT_EQ(Level::GetDeviceRangeManual(), 1) << "only the manual flag is set";
    Level::SetResolution(-3);
    o->ChangeResolution(false);
    EXPECT_EQ(Level::GetResolution(), -3);
    EXPECT_EQ(Level::GetResolutionManual(), 1);
    Level::SetRenderMirrors(2);
    o->ChangeMirrors();
    EXPECT_EQ(Level::GetRenderMirrors(), 2);
    // Every tier label of the cycle, both ways round.
    Level::SetDeviceRange(-1);
    // From -1 the five steps right store 0, 1, 2, 3 and then -1 again, so VERY LOW is the label of
    // -1 and comes last. The step left after the loop wraps from -1 to 3.
    const char* right[] = {"LOW", "MEDIUM", "HIGH", "ULTRA", "VERY LOW"};
    for (const char* want : right) {
        o->ChangeGraphics(true);
        EXPECT_EQ(o->graphics->text(), want);
    }
    o->ChangeGraphics(false);
    EXPECT_EQ(Level::GetDeviceRange(), 3);
    // The tab count wraps both ways.
    o->curr_tab = 0;
    // From tab 0 a step left must land on the last tab, and the step right after it must come back
    // to 0.
    o->ChangeTab(false);
    EXPECT_EQ(o->curr_tab, static_cast<int>(o->tabs.size()) - 1);
    o->ChangeTab(true);
    EXPECT_EQ(o->curr_tab, 0);
}

// The weather setting: round the three both ways, the label saying which;
// a stored value out of range starts again from the turning weather.
TEST(Options, TheWeatherSettingGoesRoundAndSaysWhatItIs) {
    struct Step { int from; bool right; int to; };
    for (Step w : {Step{0, true, 1}, {1, true, 2}, {2, true, 0}, {0, false, 2}, {2, false, 1}, {1, false, 0},
                   {5, true, 0}, {-1, false, 0}})
        EXPECT_EQ(Options::NextWeather(w.from, w.right), w.to) << w.from << w.right;
    Menu m;
    ASSERT_TRUE(m.menu);
    Options* o = m.menu->options.get();
    ASSERT_TRUE(o && o->weather);
    o->ShowStoredSettings();  // as the panel does when it first opens
    EXPECT_EQ(o->weather->text(), "CHANGING");
    // The empty store starts at 0, so the three steps show the labels of 1, 2 and 0, and the
    // setting ends where it began.
    const char* right[] = {"DRY", "RAIN", "CHANGING"};
    for (const char* want : right) {
        o->ChangeWeather(true);
        EXPECT_EQ(o->weather->text(), want);
    }
    EXPECT_EQ(Level::GetWeather(), 0);
    o->ChangeWeather(false);
    EXPECT_EQ(Level::GetWeather(), 2);
    EXPECT_EQ(o->weather->text(), "RAIN");
}

TEST(FutureAd, OnlyAPlainCounterNameIsTaken) {
    struct Row { const char* text; bool ok; const char* name; const char* link; };
    // The text is split at commas: the first part is the name, the second the link, and further
    // parts are dropped. Blanks and line ends round them are trimmed, and the link may be missing.
    // A name holds only lower case letters and digits, so capitals, spaces, dots, slashes and
    // underscores are refused, as is one of 25 characters.
    const Row rows[] = {
        {"tractorpro,https://furrow.example/tp", true, "tractorpro", "https://furrow.example/tp"},
        {"  harvester2 , https://x.example/h \n", true, "harvester2", "https://x.example/h"},
        {"money,https://x.example", true, "money", "https://x.example"},
        {"solo", true, "solo", ""},
        {"a,b,c", true, "a", "b"},
        {"", false, "", ""},
        {",https://x.example", false, "", ""},
        {"Money,https://x.example", false, "", ""},
        {"plant status,https://x", false, "", ""},
        {"../money,https://x", false, "", ""},
        {"a_b,https://x", false, "", ""},
        {"abcdefghijklmnopqrstuvwxy,https://x", false, "", ""},  // 25 characters
    };
    for (const Row& r : rows) {
        std::string name = "unset", link = "unset";
        ASSERT_EQ(FutureAd::ParseText(r.text, name, link), r.ok) << r.text;
        if (!r.ok) {
            EXPECT_EQ(name, "unset") << "nothing is taken from a refused text";
            continue;
        }
        EXPECT_EQ(name, r.name) << r.text;
        EXPECT_EQ(link, r.link) << r.text;
    }
}

// ---------------------------------------------------------------- the menu

TEST(MainMenu, TheWayBack) {
    Menu m;
    ASSERT_TRUE(m.menu);
    using P = PanelName;
    struct Row { P from, to; };
    for (Row r : {Row{P::Panel_Map, P::Panel_Garage}, {P::Panel_GarageCustomization, P::Panel_Garage},
                  {P::Panel_FreeRide, P::Panel_Main}, {P::Panel_Level, P::Panel_Map}, {P::Panel_Settings, P::Panel_Main},
                  {P::Panel_Stats, P::Panel_Main}, {P::Panel_Garage, P::Panel_Main}, {P::Panel_Main, P::Panel_Main}}) {
        m.menu->SetPanel(r.from);
        // Half a second lets the panel finish opening before going back. The current and last
        // panel are checked straight after Back, without a frame between; which panels are active
        // is checked only once another half second has passed.
        m.Frames(30);
        m.menu->Back();
        EXPECT_EQ(m.menu->currentPanel, r.to) << ToString(r.from);
        EXPECT_EQ(m.menu->lastPanel, r.from);
        m.Frames(30);
        for (const Ref<CustomPanel>& c : m.menu->Panels)
            EXPECT_EQ(c->is_active, c->panel_name == r.to) << ToString(c->panel_name) << " after back from " << ToString(r.from);
    }
}

TEST(MainMenu, PanelsShowTheLogoAndTakeTheHover) {
    Menu m;
    ASSERT_TRUE(m.menu);
    GameObject* logo = m.menu->logo_game.get();
    ASSERT_TRUE(logo);
    for (PanelName p : {PanelName::Panel_About, PanelName::Panel_Main, PanelName::Panel_Rate, PanelName::Panel_Stats}) {
        m.menu->SetPanel(p);
        EXPECT_EQ(logo->activeSelf(), p == PanelName::Panel_Main || p == PanelName::Panel_Rate) << ToString(p);
        // Read without running a frame: SetPanel itself must move the hover into the new panel, or
        // the keys would still act on the one just left.
        GameObject* h = UIKeyNavigation::hovered();
        ASSERT_TRUE(h) << ToString(p);
        EXPECT_TRUE(h->transform()->IsChildOf(m.Panel(p)->main_obj->transform())) << ToString(p) << " hovers " << h->name();
    }
}

// Leaving the garage brings the menu's background back.
TEST(MainMenu, LeavingTheGarageFadesTheBackgroundIn) {
    Menu m;
    ASSERT_TRUE(m.menu);
    UIRect* bg = m.menu->background_texture.get();
    ASSERT_TRUE(bg);
    m.menu->SetPanel(PanelName::Panel_Garage);
    m.Frames(30);
    // Set by hand, so that any later change of the alpha comes from the panel switches alone.
    bg->alpha = 0;
    m.menu->SetPanel(PanelName::Panel_GarageCustomization);
    m.Frames(30);
    EXPECT_EQ(bg->alpha, 0) << "from the garage to its customisation the background stays away";
    m.menu->SetPanel(PanelName::Panel_Main);
    // A quarter of a second in, the fade must be under way: a background that snapped in would
    // already stand at 1, one that never started at 0. After 45 frames in all it must be exactly
    // 1, not merely close.
    m.Frames(15);
    EXPECT_GT(bg->alpha, 0.2f);
    EXPECT_LT(bg->alpha, 0.9f);
    m.Frames(30);
    EXPECT_EQ(bg->alpha, 1);
}

TEST(MainMenu, TheVisitCountNeverWraps) {
    Engine engine;
    KeyStore::ResetInMemory();
    // Stored before the scene loads, since opening the menu counts a visit. One more than INT_MAX
    // would overflow a signed int, so the count has to stop there.
    Level::SetPlayTimes(INT_MAX);
    engine.LoadScene("MainMenu");
    engine.Tick(1.0f / 60);
    EXPECT_EQ(Level::GetPlayTimes(), INT_MAX);
}

TEST(MainMenu, LowTiersGoWithoutTheDecoration) {
    // Tier 1 is the lowest that keeps the decoration. The Menu helper can't be used here, because
    // it empties the store and loads the scene in one go, leaving no moment to store the tier
    // between them.
    for (int tier : {-1, 0, 1}) {
        Engine engine;
        KeyStore::ResetInMemory();
        Level::SetDeviceRange(tier);
        engine.LoadScene("MainMenu");
        engine.Tick(1.0f / 60);
        MainMenu* m = engine.FindObjectOfType<MainMenu>();
        ASSERT_TRUE(m);
        for (const Ref<GameObject>* part : {&m->smoke_particles, &m->bokeh_particles, &m->dust_particles, &m->plants}) {
            ASSERT_TRUE(*part);
            EXPECT_EQ((*part)->activeSelf(), tier > 0) << "tier " << tier << ": " << (*part)->name();
        }
    }
}

// The menu renders at the screen's size again and keeps the player's window
// mode: a window stays a window, full screen stays full screen.
TEST(MainMenu, KeepsThePlayersWindowMode) {
    for (bool full : {false, true}) {
        Engine engine;
        KeyStore::ResetInMemory();
        Screen::SetFullScreen(full);
        // A small size in the given mode is set before the menu loads, so the checks show what its
        // first frame makes of both: the mode must stay and the render scale must be 1.
        Screen::SetResolution(640, 360, full);
        engine.LoadScene("MainMenu");
        engine.Tick(1.0f / 60);
        EXPECT_EQ(Screen::fullScreen(), full);
        EXPECT_EQ(Screen::renderScale(), 1.0f);
    }
}
