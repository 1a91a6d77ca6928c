#pragma once
// The controller of the gameplay scene. It brings a game up when the scene
// opens (first-run defaults, the map scenes, the roster, the camera, graphics
// quality and traffic), reads the keyboard shortcuts every frame and, after
// all per-frame updates, runs its frame steps in a fixed order: gears and
// engine, the end of refuelling (with a save) and the HUD. It answers the
// player's actions on the driven vehicle: engine, gears, lights, fuel,
// fields, seeds, steering mode, mirrors, pausing, walking.
//
// The roster (`vehicles`, `machineries`, `currVehicle`) lives in Roster and
// the driving HUD in GameplayHud; the rest of the game reaches the
// controller only through Session.
#include "gameplay/GameplayHud.h"
#include "gameplay/HudIndicators.h"
#include "gameplay/PlayerActions.h"
#include "gameplay/Roster.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "session/Session.h"
#include "session/Tutorial.h"
#include <memory>
#include <string>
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
class Trailer;
class TutorialMarker;
class UIButton;
class UIRect;
class UISlider;
class Vehicle;
class VehicleController;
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

    // ---- Roster and HUD ----
    Roster roster{*this};
    std::vector<Ref<Vehicle>>& vehicles = roster.vehicles;
    std::vector<Ref<Trailer>>& machineries = roster.machineries;
    int& currVehicle = roster.currVehicle;
    GameplayHud hud;
    HudIndicators indicators;

    // ---- Panels ----
    Ref<FlyPanel> Panel_Dashboard, Panel_Left, Panel_Right;
    Ref<FlyPanel> Panel_Walking_Left, Panel_Walking_Right;
    Ref<FlyPanel> Panel_Animals, Panel_SeedType;
    Ref<FlyPanel> Panel_Fuel_0, Panel_Fuel_1, Panel_Fuel_Wait;
    Ref<FlyPanel> Panel_DrivingMode, Panel_JobDone, Panel_JobDone_WoodHays, Panel_WoodHays;
    Ref<FlyPanel> Panel_UnlockCurrentFarm;
    std::vector<Ref<FlyPanel>> Panels_Tutorial;  // by tutorial step, 0 to 12
    Ref<GameObject> Pause_Holder;
    Ref<TutorialMarker> tutorial_marker;  // the arrow in the world over where the tutorial leads

    // ---- Pedal sliders and walking sticks ----
    Ref<UISlider> slider_gas, slider_brake;
    Ref<UIButton> joystick_left, joystick_right;  // walking joysticks (drag areas)
    Ref<UIButton> camera_drag_area;               // the screen behind the HUD: on foot, a drag looks
    Ref<Transform> joystick_left_knob;            // the walking stick's knob, moved by the finger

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

    // ---- Opening ----
    Routine Init();
    void Init2();
    void DeviceRange();
    void WeatherTime();
    std::string Clock24() const;
    bool IsNight() const override;
    bool IsRaining() const override;

    // ---- Panels and steering widgets ----
    void HideMainPanels(bool on) override;
    void SetGUISteering();
    void HidePointsPanels(bool visible);
    void ShowSeedTypePanel();
    void HideSeedTypePanel();
    Routine FadeOuter(UIRect* w, float durationInSeconds);
    Routine FadeOuter2(UIRect* w, float durationInSeconds);
    Routine FadeIn(UIRect* w, float durationInSeconds);

    // ---- Roster, saving, pausing ----
    bool SpawnVehicle(int v_id) override;
    void RescueDriven() override;
    void RescueAll() override;
    void SwitchActiveVehicle();
    void SaveGame() override;
    void StopSaving() override { saving_stopped_ = true; }
    bool SavingStopped() const override { return saving_stopped_; }
    void Pause(bool on) override;
    void SwitchUIMirrors(bool restore_from_settings);
    // After a switch or a purchase: mirrors of the vehicle now driven.
    void MirrorsOfNewlyDriven(Vehicle* previous);
    void ShowAnimalsPanel(bool on);
    void CloseTutorialPanels();
    // The first job of a first game, once the camera tour has handed over:
    // its panel, and the minimap and the marker on the plough.
    void ShowFirstJob();
    // Tutorial panels open now (one at most: a new one replaces the one
    // shown), and the most seen open at the end of any frame so far.
    int OpenTutorialPanels() const;
    int MostTutorialPanelsOpen() const { return most_tutorial_panels_open_; }

    // ---- The player's actions on the driven vehicle (PlayerActions) ----
    void StartStopEngine(bool start) override { actions_.StartStopEngine(start); }
    void AutoGearSwitch(int g) { actions_.AutoGearSwitch(g); }
    void HeadlightsPhase() { actions_.HeadlightsPhase(); }
    void TurnSignals(int dir) { actions_.TurnSignals(dir); }
    void PointFuel() { actions_.PointFuel(); }
    void Refill() { actions_.Refill(); }
    void UnlockCurrentFarm() { actions_.UnlockCurrentFarm(); }
    void SetSeedType(int seed_type) { actions_.SetSeedType(seed_type); }
    void DrivingModeSet() { actions_.DrivingModeSet(); }
    void PlayerGetOut() { actions_.PlayerGetOut(); }
    void PlayerGetIn() { actions_.PlayerGetIn(); }
    void GearUp() { actions_.GearUp(); }
    void GearDown() { actions_.GearDown(); }
    void SliderGas() { actions_.SliderGas(); }
    void SliderBrake() { actions_.SliderBrake(); }
    void Joystick_Driver(const Vector2& delta) { actions_.Joystick_Driver(delta); }
    void Joystick_Camera(const Vector2& delta) { actions_.Joystick_Camera(delta); }

    // ---- Leaving for the main menu ----
    // Fades out and goes through the loading scene to the menu. From the
    // first call on the game is frozen: a second call, pausing, the pause
    // menu's buttons and saving do nothing until the scene changes.
    void MainMenu() override;
    // Fades to the cover and goes through the loading scene to the main
    // menu (next 0) or to this scene again (next 1).
    Routine LoadMainMenu(UIRect* w, float durationInSeconds, int next = 0);
    // A cloud copy was written into the keys: the statistics show it, and
    // the game opens again from the keys (nothing of this scene is saved
    // from now on).
    void ReopenGame();
    bool leavingForMenu() const { return leaving_for_menu_; }

    // The app is closing or going to the background: a game in play pauses
    // (and so saves) first; one already paused is saved again.
    void OnAppLeaving();

    // The driven vehicle, or null (empty roster, index out of range).
    Vehicle* CurrentVehicle() const override { return roster.Current(); }
    // Its driver-input adapter, or null.
    VehicleController* CurrentAdapter() const;
    // The field the driven vehicle stands on, or null.
    Farm* CurrentFarm() const;

    // ---- What the rest of the game asks (Session) ----
    const std::vector<Ref<Vehicle>>& Vehicles() const override { return roster.vehicles; }
    const std::vector<Ref<Trailer>>& Machineries() const override { return roster.machineries; }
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
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void WriteFirstRunDefaults();
    void ListenToWidgets();
    // The cloud copy's hooks (GameplayServices.cpp).
    void ConnectServices();
    bool LoadFinished() const;
    void StartTraffic();
    void SetUpGlassAndShaders();

    // The frame steps after all per-frame updates, in their fixed order
    // (each named for what it does).
    void RunFrameSteps();
    void ShowWheelAfterDelay();
    void WalkWithKeysAndPad();
    void CloudsFollowCamera();
    void FadeCoverOut();
    void BeginPlayOnce();
    // A game saved in the middle of the tutorial opens with the panel of the
    // step it is at and where that step leads.
    void ResumeTutorial();
    // Where the tutorial leads: the minimap's destination and the marker.
    void LeadTo(TutorialTarget target);

    Routine FadeOut(UIRect* w, float durationInSeconds, bool thenHide);
    const Ref<FlyPanel>& PanelOf(HudPanel panel) const;

    // What the driving HUD shows again when the pause menu closes: the
    // walking controls on foot, nothing while the camera tour holds the
    // screen, else the driving panels.
    void ShowHudAfterPause();
    // The loading cover goes at once (the pause menu is never under it).
    void DropLoadingCover();

    PlayerActions actions_{*this};
    int most_tutorial_panels_open_ = 0;
    bool saving_stopped_ = false;
    bool leaving_for_menu_ = false;
    int leave_listener_ = 0;
    AsyncOperationPtr loading_;       // the scene load the opening waits for
    Vector2 joystick_left_offset_{};  // drag from where the left stick was pressed
    bool keys_walked_ = false;        // the keys or the pad walked last frame
};

} // namespace furrow
