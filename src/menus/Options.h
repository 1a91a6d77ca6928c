#pragma once
// The settings panel of the main menu: before its first frame it shows the
// stored settings, and each control changes one persistent key:
//
//   metrics arrows     "speed" 0 <-> 1 and "metricsmanual" = 1 ("KMH" / "MPH")
//   transmission       "gear" 0 <-> 1 ("AUTO" / "MANUAL")
//   steering arrows    "drivingmode" 0 -> 1 -> 2 -> 0 (left the other way;
//                      mode 3 stays), one of four pictures shown
//   graphics arrows    "devicerange" -1 .. 3 round, "devicerangemanual" = 1
//   resolution arrows  "resolutionmanual" = 1, "gameplayresolution" 0 .. 2 round
//   toggles            "sliderpedals", "rendermirrors", "shadowshigh",
//                      "antialiasing", "lightsnextgen" (also the menu's
//                      next-gen light), "espon", "arcader": 0 <-> 1; a key
//                      holding another value is left alone
//   weather arrows     "weather" 0 -> 1 -> 2 -> 0 (left the other way): the
//                      weather turning by itself, always dry, always rain
//   volume slider      "gamevolume", and the master volume at once
//   tabs               one shown at a time, round in both directions
// A toggle's pair of buttons shows `_on` while the setting is 0 and `_off`
// while it is 1. The steering-sensitivity slider has its own component
// (SliderSensitivity).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <vector>

namespace furrow {

class Light;
class UILabel;
class UISlider;

class Options : public Behaviour {
public:
    Ref<GameObject> steering_tilt, steering_buttons, steering_wheel, steering_real;
    Ref<UILabel> metrics, transmission, graphics, resolution, weather;
    Ref<GameObject> btn_pedals_on, btn_pedals_off, btn_mirrors_on, btn_mirrors_off, btn_shadows_on, btn_shadows_off;
    Ref<GameObject> btn_antialiasing_on, btn_antialiasing_off, btn_lights_on, btn_lights_off;
    Ref<GameObject> btn_esp_on, btn_esp_off, btn_arcader_on, btn_arcader_off;
    Ref<Light> nextGenLights;
    Ref<UISlider> sensitivity_slider, volume_slider;
    std::vector<Ref<GameObject>> tabs;
    int curr_tab = 0;

    void ShowStoredSettings();

    void ChangeMetrics(bool right);
    void ChangeGear(bool right);
    void ChangeSteering(bool right);
    void ChangeGraphics(bool right);
    void ChangeResolution(bool right);
    void ChangeWeather(bool right);
    void ChangePedals();
    void ChangeMirrors();
    void ChangeShadows();
    void ChangeAntialiasing();
    void ChangeLights();
    void ChangeESP();
    void ChangeArcader();
    void ChangeVolume();
    void ChangeTab(bool right);

    // The next steering mode from 0, 1 or 2 (3 and others stay as they are).
    static int NextSteering(int mode, bool right);
    // The next weather setting, round 0, 1, 2 (others go to 0).
    static int NextWeather(int setting, bool right);
    // A stored volume as the slider and the mixer take it: within 0..1, 1
    // for a value that is not a number.
    static float SafeVolume(float v);

    void Configure(Config& cfg) override;
    void Awake() override;
    void Start() override;

private:
    void ShowSteering(int mode);
    void ShowMetrics(int speed);
    void ShowGear(int gear);
    void ShowGraphics(int tier);
    void ShowResolution(int res);
    void ShowWeather(int setting);
    void ShowPair(const Ref<GameObject>& on, const Ref<GameObject>& off, int value);
    // A 0 <-> 1 setting; false (nothing written) for another stored value.
    bool Toggle(int (*get)(), void (*set)(int), const Ref<GameObject>& on, const Ref<GameObject>& off);
    bool showing_ = false;
};

} // namespace furrow
