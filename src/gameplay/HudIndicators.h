#pragma once
// What the dashboard and the buttons tell about the driven vehicle besides
// the numbers: the gear in (R, N, 1, 2, ...), what the work bar measures (its
// icon and word: the field's work, the combine's tank, a trailer's load),
// the indicator lamps and the handbrake as icons (the indicators flash with
// the vehicle's lamps, and so do their buttons), buttons named for what a
// press does now (start or stop the engine, reverse or forward, work or stop
// working), and the buttons that come and go (work, auto drive, detach,
// engine, get out) packed into the first free places of their grid, so that
// none leaves a hole. Its widgets are configured on the gameplay
// controller's entry; the controller calls Update once a frame, after the
// HUD has shown or hidden those buttons.
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include <memory>
#include <string_view>
#include <vector>

namespace furrow {

class Config;
class GameObject;
class Texture;
class UILabel;
class UISprite;
class UITexture;
class Vehicle;
class VehicleController;

class HudIndicators {
public:
    // ---- Dashboard ----
    Ref<UILabel> val_gear_dash;
    Ref<UITexture> work_icon;
    Ref<UILabel> work_word;
    std::shared_ptr<Texture> icon_work, icon_tank, icon_load;
    Ref<UITexture> blink_left_icon, blink_right_icon, handbrake_icon;
    Color color_lamp{0.25f, 1.0f, 0.35f, 1};  // an indicator lit
    Color color_dark{1, 1, 1, 0.22f};         // a lamp or icon that is off
    Color color_handbrake{1.0f, 0.3f, 0.25f, 1};
    // ---- Buttons ----
    Ref<UILabel> engine_text, gear_text, work_text;
    Ref<UISprite> blink_left_button, blink_right_button;
    Color color_button{0.95f, 0.95f, 0.95f, 0.9f};
    Color color_blink_lit{1.0f, 0.76f, 0.03f, 1};
    Color color_blink_on{0.62f, 0.47f, 0.05f, 1};  // the signal on, its lamp dark
    // ---- The buttons that come and go, in the order they take the places ----
    std::vector<Ref<GameObject>> context_buttons;
    std::vector<Vector2> context_slots;  // centres, reference pixels from each button's anchor

    enum class Measure { None, Work, Tank, Load };

    void Configure(Config& cfg);
    void Update(const Vehicle* v, const VehicleController* a);

    // The gear as the dashboard writes it: R, N, 1, 2, ...
    static std::string_view GearText(int gear, char (&buf)[8]);
    // What the work bar measures for this vehicle now (as the bar's value does).
    static Measure MeasureOf(const Vehicle* v);
    // Places the shown context buttons in the first slots, in order.
    void PackContextButtons();

private:
    void WriteMeasure(Measure m);
    void WriteIndicators(const Vehicle* v);
    void NameButtons(const Vehicle* v, const VehicleController* a);
    static void Key(const Ref<UILabel>& l, std::string_view key);
    static void Tint(const Ref<UITexture>& t, const Color& c);
    static void Tint(const Ref<UISprite>& s, const Color& c);
    int shown_gear_ = -100;
    Measure shown_measure_ = Measure::None;
    bool measure_set_ = false;
};

} // namespace furrow
