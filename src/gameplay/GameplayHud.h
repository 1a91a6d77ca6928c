#pragma once
// The driving HUD of the gameplay scene: the speed, clock, fuel, work and
// money labels and bars, the buttons that show only when they can be used
// (engine, get out, work, auto drive, detach), the headlight and gear
// sprites, the steering widgets, and the mirror views with their render
// textures. Its widgets are configured on the gameplay controller's entry
// under the keys named here; the controller tells it what to show.
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include <memory>
#include <string>
#include <string_view>

namespace furrow {

class Config;
class GameObject;
class Material;
class Minimap;
class RenderTexture;
class UILabel;
class UIProgressBar;
class UISprite;
class UISteeringWheel;
class UITexture;
class Vehicle;
class VehicleController;

class GameplayHud {
public:
    // ---- Labels and bars ----
    Ref<UILabel> val_speed, val_speed_metric, val_time, val_progress_fuel, val_progress_work;
    Ref<UILabel> total_money_label, val_unlock_farm_price;
    Ref<UIProgressBar> progress_fuel, progress_work;
    // ---- Buttons and sprites ----
    Ref<GameObject> btn_engine, btn_get_out, btn_get_out2, work_button, autodrive_button, detach_button;
    Ref<GameObject> headlights_off, headlights_low, headlights_high;
    Ref<GameObject> gear_forward_sprite, gear_reverse_sprite;
    Ref<UISprite> work_button_sprite;  // the one in use
    Ref<UISprite> work_button_sprite0, work_button_sprite1, work_button_sprite2;
    Ref<UISprite> sprite_handbrake, autodrive_sprite;
    Color color_green{0, 1, 0, 1};
    Color color_white{1, 1, 1, 1};
    Color color_red{1, 0, 0, 1};
    // ---- Steering widgets ----
    Ref<GameObject> Container_SteeringButtons;
    Ref<UISteeringWheel> ui_steering_wheel;
    Ref<GameObject> container_normalpedals, container_sliderpedals;
    Ref<GameObject> container_manualgears;  // gear up and down of the real mode
    Ref<UILabel> val_gear;                  // the gear in: R, N, 1, 2, ...
    // ---- Mirrors ----
    std::shared_ptr<RenderTexture> mirror_l, mirror_r, mirror_l_hd, mirror_r_hd;
    std::shared_ptr<Material> mat_mirror_l, mat_mirror_r;
    Ref<UITexture> ui_mirror_left, ui_mirror_right;
    Ref<GameObject> ui_mirror_l, ui_mirror_r;
    Ref<GameObject> btn_mirrors;
    int ui_mirrors_mode = 0;  // 0 none, 1 right, 2 left, 3 both

    float vehicle_speed = 0;  // smoothed displayed speed

    // Painted pixels that make a whole field job.
    static constexpr int kFullPixels = 55000;

    void Configure(Config& cfg);

    // ---- What the frame shows (in the controller's order) ----
    // The engine button while nearly still, get-out while slow, get-in near
    // the vehicle on foot.
    void ShowEngineAndGetOut(const Vehicle* v, bool driverOut, const GameObject* driver);
    void MoveMinimapMarker(Minimap* minimap, const Vehicle* v);
    // The clock, rewritten when the minute changes.
    void WriteClock(float hour);
    // The speed in the chosen unit, eased towards the vehicle's.
    void WriteSpeed(const VehicleController* a, float deltaTime);
    // The gear in, on the manual gearbox's label.
    void WriteGear(const VehicleController* a);
    void WriteFuel(const Vehicle* v);
    // The combine's tank, the field job, or a grain trailer's load.
    void WriteWorkProgress(const Vehicle* v);
    // The work and auto-drive buttons for the implement hitched, green
    // while working.
    void ShowWorkButton(const Vehicle* v);
    void ColourHandbrakeAndAutodrive(const Vehicle* v);
    void ShowDetachButton(const Vehicle* v);
    void WriteMoney();

    // ---- Shown on request ----
    void ShowSpeedUnit();
    void ShowHeadlightPhase(int phase);
    void ShowGear(bool reverse);
    // A field for sale: its price on the buy panel.
    void ShowFieldPrice(int price);
    void ShowWheel(bool on);
    // Steering mode 0 tilt, 1 buttons, 2 wheel (live once `wheelReady`), 3 real.
    void ShowSteering(int mode, bool wheelReady);
    void ShowPedals(bool sliders);
    // The driven vehicle's rear cameras draw into the HUD's mirror textures
    // (HD at the high tiers) out to the tier's mirror reach; those of the
    // vehicle driven before give them up (a mirror camera without its
    // picture draws nothing).
    void SetUpMirrors(Vehicle* v, Vehicle* previous = nullptr);
    // The next mirror mode (or the saved one): which mirror views show and
    // how often the vehicle's rear cameras draw.
    void SwitchMirrors(bool restore_from_settings, Vehicle* v, bool interiorView);

    // The 24-hour clock text of an hour of the day ("7:03", "13:59").
    static std::string Clock24Text(float hour);
    static void SetLabel(UILabel* label, std::string_view text);

private:
    void showWorkButton(bool ok, const Vehicle* v);
    // Writes a number (and a suffix) into a label when it differs from the
    // one shown.
    static void SetNumber(UILabel* label, int value, int& shown, const char* suffix);

    int shown_money_ = -1;    // money last written into the money label
    int shown_speed_ = -1;    // speed last written into the speed label
    int shown_gear_ = -1;     // gear last written into the gear label
    int shown_fuel_ = -1;     // fuel percent last written
    int shown_work_ = -1;     // work percent last written
    int shown_minutes_ = -1;  // clock minute last written
};

} // namespace furrow
