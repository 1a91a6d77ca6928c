#pragma once
// The controller of the gameplay scene. It brings a game up when the scene
// opens (first-run defaults, the map scenes, the vehicles, the camera,
// graphics quality and traffic), reads the keyboard shortcuts every frame and
// refreshes the HUD after all per-frame updates. Its roster half keeps the
// drivable vehicles and the implements, the driven vehicle, saving, pausing
// and the player's actions on the driven vehicle.
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "session/Session.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class AchievementsWrapper;
class AudioSource;
class BasicPainting;
class CameraController;
class CinematicIntro;
class CloudSave;
class Farm;
class FlyPanel;
class GlowNightMaterials;
class Map;
class Material;
class Minimap;
class PauseMenu;
class PluginsWrapper;
class RenderTexture;
class Trailer;
class VehicleController;
class UIButton;
class UILabel;
class UIProgressBar;
class UIRect;
class UISlider;
class UISprite;
class UISteeringWheel;
class UITexture;
class Vehicle;
class Walker;
class WeatherController;

struct FieldOffered;
struct PointEntered;
struct PointLeft;

class MainGameplay : public Session {
public:
    MainGameplay();
    ~MainGameplay() override;

    // The controller of the running game, or null.
    static MainGameplay* Find();

    // ---- Collaborators (set in the scene) ----
    Ref<PauseMenu> pause_menu;
    Ref<CameraController> main_camera;
    Ref<BasicPainting> basic_painting;
    Ref<GlowNightMaterials> glow_night_script;
    Ref<CinematicIntro> cinematic_intro;
    Ref<Minimap> minimap;
    Ref<CloudSave> cloud_save;
    Ref<PluginsWrapper> pluginsWrapper;
    Ref<AchievementsWrapper> ach_wrapper;
    Ref<WeatherController> weather_controller;
    Ref<Transform> cloud_parent;
    std::string skidmarks;  // optional resource path of the skid-mark renderer

    // ---- World ----
    Ref<Map> map;
    int map_id = 0;
    Ref<GameObject> tempMap;

    // ---- Roster ----
    std::vector<Ref<Vehicle>> vehicles;     // drivable, in creation order
    std::vector<Ref<Trailer>> machineries;  // implements and trailers, in creation order
    int currVehicle = 0;

    // ---- Panels ----
    Ref<FlyPanel> Panel_Dashboard, Panel_Left, Panel_Right;
    Ref<FlyPanel> Panel_Walking_Left, Panel_Walking_Right;
    Ref<FlyPanel> Panel_Animals, Panel_SeedType;
    Ref<FlyPanel> Panel_Fuel_0, Panel_Fuel_1, Panel_Fuel_Wait;
    Ref<FlyPanel> Panel_DrivingMode, Panel_JobDone, Panel_JobDone_WoodHays, Panel_WoodHays;
    Ref<FlyPanel> Panel_UnlockCurrentFarm;
    std::vector<Ref<FlyPanel>> Panels_Tutorial;  // by tutorial step, 0 to 12
    Ref<GameObject> Pause_Holder;

    // ---- Steering and pedal widgets ----
    Ref<GameObject> Container_SteeringButtons;
    Ref<UISteeringWheel> ui_steering_wheel;
    Ref<GameObject> container_normalpedals, container_sliderpedals;
    Ref<UISlider> slider_gas, slider_brake;
    Ref<UIButton> joystick_left, joystick_right;  // walking joysticks (drag areas)

    // ---- Mirrors ----
    std::shared_ptr<RenderTexture> mirror_l, mirror_r, mirror_l_hd, mirror_r_hd;
    std::shared_ptr<Material> mat_mirror_l, mat_mirror_r;
    Ref<UITexture> ui_mirror_left, ui_mirror_right;
    Ref<GameObject> ui_mirror_l, ui_mirror_r;
    Ref<GameObject> btn_mirrors;
    int ui_mirrors_mode = 0;  // 0 none, 1 right, 2 left, 3 both

    // ---- HUD widgets ----
    Ref<UILabel> val_speed, val_speed_metric, val_time, val_progress_fuel, val_progress_work;
    Ref<UILabel> total_money_label, val_unlock_farm_price;
    Ref<UIProgressBar> progress_fuel, progress_work;
    Ref<GameObject> btn_engine, btn_get_out, btn_get_out2, work_button, autodrive_button, detach_button;
    Ref<GameObject> headlights_off, headlights_low, headlights_high;
    Ref<GameObject> gear_forward_sprite, gear_reverse_sprite;
    Ref<UISprite> work_button_sprite;  // the one in use
    Ref<UISprite> work_button_sprite0, work_button_sprite1, work_button_sprite2;
    Ref<UISprite> sprite_handbrake, autodrive_sprite;

    // ---- Colours ----
    Color color_green{0, 1, 0, 1};
    Color color_white{1, 1, 1, 1};
    Color color_red{1, 0, 0, 1};

    // ---- Materials ----
    std::shared_ptr<Material> glass_ext, glass_ext_low, glass_ext_high;
    std::vector<std::shared_ptr<Material>> bump_mats;
    std::shared_ptr<Material> bump_decal;

    // ---- Transitions ----
    Ref<UIRect> load_transition;   // covers the screen until play begins
    Ref<UIRect> black_transition;  // full-screen black, used by the camera tour
    bool fade_to_transparent = false;

    // ---- Driving state ----
    bool go = false;
    bool steer_left = false, steer_right = false;
    bool gear_reverse = false;
    int transmission_mode = 0;  // 0 automatic, 1 manual shifting, 2 manual shifting and clutch
    bool swheel_set = false;
    float last_update_swheel = 0;
    int headlights_phase = 0;  // 0 off, 1 low, 2 high
    float vehicle_speed = 0;   // smoothed displayed speed

    // ---- One-shot timers (game time) ----
    float initial_last_update = 0;
    bool doneOnce = false;
    float last_update_fwgear = 0;
    bool fwgearset = false;
    float engine_last_update = 0;
    bool ignited_engine = false;
    float last_update_timer = 0;
    bool refilling = false;
    int current_point_id = 0;  // 1: at a fuel point, waiting for the engine to stop

    // ---- Walking driver ----
    bool driver_exist = false;
    bool driver_is_out = false;
    Ref<GameObject> driver;
    Ref<Walker> driver_fps_script;
    Ref<GameObject> truck_driver;
    float rotateVertical = 0;

    // ---- Audio ----
    Ref<AudioSource> fuel_refill_audio, sound_engine_start_fail, sound_watersplash;

    // ---- Opening and main loop ----
    Routine Init();
    void Init2();
    void DeviceRange();
    void CameraCullDistances(float d_main, float d_buildings, float d_traffic, float d_vegetation,
                             float d_streetobjects, float d_roads);
    void WeatherTime();
    std::string Clock24() const;
    bool IsNight() const;
    bool IsRaining() const override;
    void HideMainPanels(bool on) override;
    void SetGUISteering();
    void HidePointsPanels(bool visible);
    void showWorkButton(bool ok);
    void showDetachButton(bool ok);
    void ShowSeedTypePanel();
    void HideSeedTypePanel();
    Routine FadeOuter(UIRect* w, float durationInSeconds);
    Routine FadeOuter2(UIRect* w, float durationInSeconds);
    Routine FadeIn(UIRect* w, float durationInSeconds);

    // ---- Roster, saving, player actions ----
    static std::string GetVehicleByID(int id);
    void SpawnStartingVehicles();
    void SpawnSavedItems();
    void SpawnVehicle(int v_id) override;
    Transform* SearchFreeSpawnPoint();
    void enableDisableWheels(int machine_id);
    void SwitchActiveVehicle();
    void SaveGame() override;
    void Pause(bool on);
    void StartStopEngine(bool start) override;
    void AutoGearSwitch(int g);
    void HeadlightsPhase();
    void TurnSignals(int dir);
    void PointFuel();
    void Refill();
    void UnlockCurrentFarm();
    void SetSeedType(int seed_type);
    void DrivingModeSet();
    void SwitchUIMirrors(bool restore_from_settings);
    void ShowAnimalsPanel(bool on);
    void CloseTutorialPanels();
    void PlayerGetOut();
    void PlayerGetIn();
    void SliderGas();
    void SliderBrake();
    void Joystick_Driver(const Vector2& delta);
    void Joystick_Camera(const Vector2& delta);

    // ---- Leaving for the main menu ----
    void MainMenu();
    Routine LoadMainMenu(UIRect* w, float durationInSeconds);

    // The driven vehicle, or null (empty roster, index out of range).
    Vehicle* CurrentVehicle() const override;
    // Its driver-input adapter, or null.
    VehicleController* CurrentAdapter() const;
    // The field the driven vehicle stands on, or null.
    Farm* CurrentFarm() const;

    // The 24-hour clock text of an hour of the day ("7:03", "13:59").
    static std::string Clock24Text(float hour);

    // ---- What the rest of the game asks (Session) ----
    const std::vector<Ref<Vehicle>>& Vehicles() const override { return vehicles; }
    const std::vector<Ref<Trailer>>& Machineries() const override { return machineries; }
    Map* CurrentMap() const override;
    BasicPainting* Painter() const override;
    void ShowPanel(HudPanel panel) override;
    bool IsPanelShown(HudPanel panel) const override;
    void ShowTutorialPanel(int index) override;
    void ShowTutorialStep(const TutorialStep& step) override;
    void NewDestination(const Vector3& p) override;
    void DestroyLine() override;
    CameraController* MainCamera() const override;
    void ZoomTrailer(bool zoomout) override;

    // ---- What the controller hears ----
    void OnPointEntered(const PointEntered& e);
    void OnPointLeft(const PointLeft& e);
    void OnFieldOffered(const FieldOffered& e);

    // ---- Engine callbacks ----
    void Configure(Config& cfg) override;
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Start() override;

private:
    void WriteFirstRunDefaults();
    void RefreshHud();
    void RefreshWheelTimer();
    void RefreshWorkProgress(Vehicle* v);
    void SetupSpawnedVehicle(Vehicle& v);
    Transform* StartSpawnPoint(int index) const;
    // Puts a spawned machine where the save says; a place that is not a
    // number sends it to its rescue point instead.
    void PlaceFromSave(Component& c, int id);
    Transform* RescuePointFor(Component& c, int id) const;
    const Ref<FlyPanel>& PanelOf(HudPanel panel) const;
    void SetLabel(UILabel* label, std::string_view text);
    // Writes a number (and a suffix) into a label when it differs from the
    // one shown.
    void SetNumber(UILabel* label, int value, int& shown, const char* suffix);
    void ListenToWidgets();
    bool LoadFinished() const;

    AsyncOperationPtr loading_;  // the scene load the opening waits for

    Vector2 joystick_left_offset_{};  // drag from where the left stick was pressed

    int shown_money_ = -1;     // money last written into the money label
    int shown_speed_ = -1;     // speed last written into the speed label
    int shown_fuel_ = -1;      // fuel percent last written
    int shown_work_ = -1;      // work percent last written
    int shown_minutes_ = -1;   // clock minute last written
};

} // namespace furrow
