/*
 * Shows the stored game settings on the panel's controls and changes them on request. Level holds
 * the values; the panel itself keeps only the current tab and a flag that is set while it fills in
 * the controls. A change normally reads the stored value, works out the next one, writes it back
 * and redraws that one control through its Show method. Loading goes the other way, from Level to
 * all controls at once, and must not be mistaken for input from the player.
 */
#include "menus/Options.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/render/scene/Light.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISlider.h"
#include "save/Level.h"
#include <algorithm>
#include <cmath>

namespace furrow {

FURROW_COMPONENT(Options)
// The arcade toggle and the volume slider call these straight from the scene.
FURROW_UI_METHOD(Options, ChangeArcader)
FURROW_UI_METHOD(Options, ChangeVolume)

namespace {
// An unbound object is skipped, so a scene may leave out some of the pictures or buttons.
void SetShown(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
} // namespace

void Options::Configure(Config& cfg) {
    cfg.Read("steering_tilt", steering_tilt);
    cfg.Read("steering_buttons", steering_buttons);
    cfg.Read("steering_wheel", steering_wheel);
    cfg.Read("steering_real", steering_real);
    cfg.Read("metrics", metrics);
    cfg.Read("transmission", transmission);
    cfg.Read("graphics", graphics);
    cfg.Read("resolution", resolution);
    cfg.Read("btn_pedals_on", btn_pedals_on);
    cfg.Read("btn_pedals_off", btn_pedals_off);
    cfg.Read("btn_mirrors_on", btn_mirrors_on);
    cfg.Read("btn_mirrors_off", btn_mirrors_off);
    cfg.Read("btn_shadows_on", btn_shadows_on);
    cfg.Read("btn_shadows_off", btn_shadows_off);
    cfg.Read("btn_antialiasing_on", btn_antialiasing_on);
    cfg.Read("btn_antialiasing_off", btn_antialiasing_off);
    cfg.Read("btn_lights_on", btn_lights_on);
    cfg.Read("btn_lights_off", btn_lights_off);
    cfg.Read("btn_esp_on", btn_esp_on);
    cfg.Read("btn_esp_off", btn_esp_off);
    cfg.Read("btn_arcader_on", btn_arcader_on);
    cfg.Read("btn_arcader_off", btn_arcader_off);
    cfg.Read("nextGenLights", nextGenLights);
    cfg.Read("sensitivity_slider", sensitivity_slider);
    cfg.Read("weather", weather);
    cfg.Read("volume_slider", volume_slider);
    cfg.Read("tabs", tabs);
    cfg.Read("curr_tab", curr_tab);
}

// The volume slider moves the master volume as it is dragged.
void Options::Awake() {
    if (UISlider* s = volume_slider.get())
        s->AddChangeListener([this](float) {
            // Filling in the slider may raise this same event. Without the flag, merely opening
            // the panel could write the volume back to storage.
            if (!showing_) ChangeVolume();
        });
}

void Options::Start() { ShowStoredSettings(); }

// The finite test comes first because NaN compares false with both bounds and clamp would not
// catch it. Thus 1.7 gives 1, -0.2 gives 0, and NaN or either infinity gives 1.
float Options::SafeVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

int Options::NextSteering(int mode, bool right) {
    if (mode < 0 || mode > 2) return mode;
    // Adding 2 modulo 3 is one step back without a negative number: 0 gives 2, 2 gives 1.
    return right ? (mode + 1) % 3 : (mode + 2) % 3;
}

void Options::ShowStoredSettings() {
    showing_ = true;
    int lights = Level::GetLightsRange();
    ShowPair(btn_lights_on, btn_lights_off, lights);
    // The light is on for exactly 1. Another odd value, say 5, leaves the button pair untouched
    // but switches the light off.
    if (Light* l = nextGenLights.get()) l->SetEnabled(lights == 1);
    ShowSteering(Level::GetDrivingMode());
    ShowMetrics(Level::GetSpeed());
    ShowGear(Level::GetGear());
    ShowGraphics(Level::GetDeviceRange());
    ShowResolution(Level::GetResolution());
    ShowWeather(Level::GetWeather());
    ShowPair(btn_pedals_on, btn_pedals_off, Level::GetSliderPedals());
    ShowPair(btn_mirrors_on, btn_mirrors_off, Level::GetRenderMirrors());
    ShowPair(btn_shadows_on, btn_shadows_off, Level::GetShadowsHigh());
    ShowPair(btn_antialiasing_on, btn_antialiasing_off, Level::GetAntialiasing());
    ShowPair(btn_esp_on, btn_esp_off, Level::GetESP());
    ShowPair(btn_arcader_on, btn_arcader_off, Level::GetArcader());
    // The slider works 0.5 below the stored sensitivity, so a stored 1.0 puts it at 0.5.
    if (UISlider* s = sensitivity_slider.get()) s->SetValue(Level::GetSensitivity() - 0.5f);
    if (UISlider* s = volume_slider.get()) s->SetValue(SafeVolume(Level::GetVolume()));
    // Shows the tab at curr_tab and hides the others; an index outside the list hides them all.
    for (size_t i = 0; i < tabs.size(); ++i) SetShown(tabs[i], static_cast<int>(i) == curr_tab);
    showing_ = false;
}

void Options::ShowPair(const Ref<GameObject>& on, const Ref<GameObject>& off, int value) {
    // For any other value both buttons keep the state they had, matching Toggle, which refuses to
    // change such a value.
    if (value != 0 && value != 1) return;
    SetShown(on, value == 0);
    SetShown(off, value == 1);
}

// A mode outside 0 to 3 hides all four pictures.
void Options::ShowSteering(int mode) {
    SetShown(steering_tilt, mode == 0);
    SetShown(steering_buttons, mode == 1);
    SetShown(steering_wheel, mode == 2);
    SetShown(steering_real, mode == 3);
}

void Options::ShowMetrics(int speed) {
    // Any value but 1 reads as "KMH", and ChangeMetrics treats it the same way by moving it to 1.
    if (UILabel* l = metrics.get()) l->SetText(speed == 1 ? "MPH" : "KMH");
}

void Options::ShowGear(int gear) {
    if (UILabel* l = transmission.get()) l->SetText(gear == 1 ? "MANUAL" : "AUTO");
}

// The tier's name in the player's language ("VERY LOW" ... "HIGH" in
// English); "ULTRA" in every language.
void Options::ShowGraphics(int tier) {
    UILabel* l = graphics.get();
    if (!l) return;
    static const char* kKeys[] = {"VeryLow", "Low", "Medium", "High"};
    // The names start at tier -1, hence the shift by one: -1 takes "VeryLow" and 2 takes "High". A
    // tier outside -1 to 3 leaves the label as it is.
    if (tier >= -1 && tier <= 2) l->SetKey(kKeys[tier + 1]);
    else if (tier == 3) l->SetText("ULTRA");
}

void Options::ShowResolution(int res) {
    UILabel* l = resolution.get();
    if (!l) return;
    static const char* kKeys[] = {"Low", "Medium", "High"};
    // A value out of range keeps the previous text and also keeps the index inside the array.
    if (res >= 0 && res <= 2) l->SetKey(kKeys[res]);
}

int Options::NextWeather(int setting, bool right) {
    // Unlike steering, an unknown value is repaired: a stored 7 becomes 0 with either arrow.
    if (setting < 0 || setting > 2) return 0;
    return right ? (setting + 1) % 3 : (setting + 2) % 3;
}

void Options::ShowWeather(int setting) {
    UILabel* l = weather.get();
    if (!l) return;
    static const char* kKeys[] = {"set_weather_changing", "set_weather_dry", "set_weather_rain"};
    // An unknown setting is shown as the changing weather, the same 0 that NextWeather would move
    // it to.
    l->SetKey(kKeys[setting >= 0 && setting <= 2 ? setting : 0]);
}

void Options::ChangeWeather(bool right) {
    const int v = NextWeather(Level::GetWeather(), right);
    Level::SetWeather(v);
    ShowWeather(v);
}

void Options::ChangeMetrics(bool) {
    int v = Level::GetSpeed() == 1 ? 0 : 1;
    Level::SetSpeed(v);
    // Marks the unit as chosen by hand, on each click and in both directions.
    Level::SetMetricsManual(1);
    ShowMetrics(v);
}

void Options::ChangeGear(bool) {
    int v = Level::GetGear() == 1 ? 0 : 1;
    Level::SetGear(v);
    ShowGear(v);
}

void Options::ChangeSteering(bool right) {
    int mode = Level::GetDrivingMode();
    int next = NextSteering(mode, right);
    // Mode 3 comes back unchanged and is not written again; its picture is still refreshed.
    if (next != mode) Level::SetDrivingMode(next);
    ShowSteering(next);
}

void Options::ChangeGraphics(bool right) {
    // The manual mark is set before the range check, so it is stored even when the tier is out of
    // range and stays unchanged.
    Level::SetDeviceRangeManual(1);
    int tier = Level::GetDeviceRange();
    if (tier < -1 || tier > 3) return;
    // -1 .. 3 round: five tiers.
    int next = (tier + 1 + (right ? 1 : 4)) % 5 - 1;
    // Shifting by one makes the tiers 0 to 4 for the modulo. Right from 3 is (4 + 1) % 5 - 1 = -1,
    // and left from -1 is (0 + 4) % 5 - 1 = 3.
    Level::SetDeviceRange(next);
    ShowGraphics(next);
}

void Options::ChangeResolution(bool right) {
    // As with graphics, the mark is stored even if the resolution itself is then left alone.
    Level::SetResolutionManual(1);
    int res = Level::GetResolution();
    if (res < 0 || res > 2) return;
    int next = right ? (res + 1) % 3 : (res + 2) % 3;
    Level::SetResolution(next);
    ShowResolution(next);
}

// The getter and setter must belong to the same Level key, and the two objects to its button pair.
// The result tells the caller whether a new value was written.
bool Options::Toggle(int (*get)(), void (*set)(int), const Ref<GameObject>& on, const Ref<GameObject>& off) {
    int v = get();
    if (v != 0 && v != 1) return false;
    set(1 - v);
    ShowPair(on, off, 1 - v);
    return true;
}

void Options::ChangePedals() { Toggle(Level::GetSliderPedals, Level::SetSliderPedals, btn_pedals_on, btn_pedals_off); }
void Options::ChangeMirrors() { Toggle(Level::GetRenderMirrors, Level::SetRenderMirrors, btn_mirrors_on, btn_mirrors_off); }
void Options::ChangeShadows() { Toggle(Level::GetShadowsHigh, Level::SetShadowsHigh, btn_shadows_on, btn_shadows_off); }
void Options::ChangeAntialiasing() {
    Toggle(Level::GetAntialiasing, Level::SetAntialiasing, btn_antialiasing_on, btn_antialiasing_off);
}
void Options::ChangeLights() {
    // The light is touched only after a successful flip, and it follows the value read back from
    // Level.
    if (Toggle(Level::GetLightsRange, Level::SetLightsRange, btn_lights_on, btn_lights_off))
        if (Light* l = nextGenLights.get()) l->SetEnabled(Level::GetLightsRange() == 1);
}
void Options::ChangeESP() { Toggle(Level::GetESP, Level::SetESP, btn_esp_on, btn_esp_off); }
void Options::ChangeArcader() { Toggle(Level::GetArcader, Level::SetArcader, btn_arcader_on, btn_arcader_off); }

// Takes the value from the slider itself, so the scene action and the listener in Awake can share
// it; running twice for one move gives the same result.
void Options::ChangeVolume() {
    UISlider* s = volume_slider.get();
    if (!s) return;
    float v = SafeVolume(s->value());
    Level::SetVolume(v);
    AudioListener::volume = v;
}

void Options::ChangeTab(bool right) {
    int n = static_cast<int>(tabs.size());
    // Also keeps the modulo below from dividing by zero.
    if (n == 0) return;
    // The old tab has to be hidden before curr_tab moves on, or two tabs would stay visible.
    if (curr_tab >= 0 && curr_tab < n) SetShown(tabs[static_cast<size_t>(curr_tab)], false);
    int next = right ? curr_tab + 1 : curr_tab - 1;
    // In C++ the remainder of a negative number is negative, so n is added. With three tabs, left
    // from 0 gives -1, then 2, the last tab.
    curr_tab = ((next % n) + n) % n;
    SetShown(tabs[static_cast<size_t>(curr_tab)], true);
}

} // namespace furrow
