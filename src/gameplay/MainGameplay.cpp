/*
 * Runs a game from the loading cover to the return to the menu. Awake starts Init, a coroutine
 * that loads the map, fills the roster and sets up the camera, and ends in Init2, which sets go;
 * until then Update and LateUpdate return at once and a pause is refused. After that Update turns
 * input into walking or driving, and LateUpdate refreshes actions and HUD for the current vehicle.
 * Pause also saves, and leaving_for_menu_ shuts off pausing and saving once the way to the menu
 * has begun.
 */
#include "gameplay/MainGameplay.h"
#include "cameras/CameraController.h"
#include "cameras/Minimap.h"
#include "fieldwork/BasicPainting.h"
#include "fieldwork/Farm.h"
#include "fieldwork/Map.h"
#include "gameplay/GameplayParts.h"
#include "gameplay/GraphicsQuality.h"
#include "gameplay/HudMessages.h"
#include "gameplay/TutorialMarker.h"
#include "menus/CinematicIntro.h"
#include "menus/FlyPanel.h"
#include "menus/PauseMenu.h"
#include "platform/application/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/WorkClock.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/Material.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISlider.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include "platform/weather/WeatherController.h"
#include "save/CloudSave.h"
#include "save/Level.h"
#include "services/AchievementsWrapper.h"
#include "services/PluginsWrapper.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include "session/Tutorial.h"
#include "traffic/AI_Traffic.h"
#include "traffic/AI_TrafficBikes.h"
#include "traffic/AI_TrafficHumans.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleCameras.h"
#include "vehicles/VehicleController.h"
#include <algorithm>
#include <cmath>

namespace furrow {

FURROW_COMPONENT(MainGameplay)

namespace {

using Parts = GameplayParts;

void ShowFlyPanel(const Ref<FlyPanel>& p, bool animated) { Parts::Show(p, animated); }
void HideFlyPanel(const Ref<FlyPanel>& p, bool animated) { Parts::Hide(p, animated); }

} // namespace

// The controller hears the vehicles from the moment it exists.
MainGameplay::MainGameplay() {
    // The handlers are bound to this object; they turn what happens at points and fields of the
    // world into panels and sounds.
    Events<PointEntered>::Subscribe<&MainGameplay::OnPointEntered>(this);
    Events<PointLeft>::Subscribe<&MainGameplay::OnPointLeft>(this);
    Events<FieldOffered>::Subscribe<&MainGameplay::OnFieldOffered>(this);
}
MainGameplay::~MainGameplay() = default;

// Null when no session is current and also when the current one is of another type, since the cast
// fails to null.
MainGameplay* MainGameplay::Find() { return dynamic_cast<MainGameplay*>(Session::Current()); }

// Null without a vehicle and also for a vehicle without a controller, so a caller has just one
// pointer to test.
VehicleController* MainGameplay::CurrentAdapter() const {
    Vehicle* v = CurrentVehicle();
    return v ? v->vehicleController.get() : nullptr;
}

// Worked out anew on each call from the driven vehicle's current_farm, so the answer can change
// when the player switches vehicles.
Farm* MainGameplay::CurrentFarm() const {
    Vehicle* v = CurrentVehicle();
    return v ? Farm::Of(v->current_farm.get()) : nullptr;
}

// ---------------------------------------------------------------- creation

void MainGameplay::Configure(Config& cfg) {
    // The strings are the keys looked up in the config. A member can be renamed freely, but a
    // changed string no longer matches data written with the old one.
    cfg.Read("pause_menu", pause_menu);
    cfg.Read("main_camera", main_camera);
    cfg.Read("basic_painting", basic_painting);
    cfg.Read("cinematic_intro", cinematic_intro);
    cfg.Read("minimap", minimap);
    Parts::Read(cfg, "weather_controller", weather_controller);
    cfg.Read("cloud_parent", cloud_parent);
    cfg.Read("cloud_save", cloud_save);
    cfg.Read("pluginsWrapper", pluginsWrapper);
    cfg.Read("ach_wrapper", ach_wrapper);
    cfg.Read("skidmarks", skidmarks);
    Parts::Read(cfg, "glow_night_script", glow_night_script);
    Parts::Read(cfg, "Panel_Dashboard", Panel_Dashboard);
    Parts::Read(cfg, "Panel_Left", Panel_Left);
    Parts::Read(cfg, "Panel_Right", Panel_Right);
    Parts::Read(cfg, "Panel_Walking_Left", Panel_Walking_Left);
    Parts::Read(cfg, "Panel_Walking_Right", Panel_Walking_Right);
    Parts::Read(cfg, "Panel_Animals", Panel_Animals);
    Parts::Read(cfg, "Panel_SeedType", Panel_SeedType);
    Parts::Read(cfg, "Panel_Fuel_0", Panel_Fuel_0);
    Parts::Read(cfg, "Panel_Fuel_1", Panel_Fuel_1);
    Parts::Read(cfg, "Panel_Fuel_Wait", Panel_Fuel_Wait);
    Parts::Read(cfg, "Panel_DrivingMode", Panel_DrivingMode);
    Parts::Read(cfg, "Panel_JobDone", Panel_JobDone);
    Parts::Read(cfg, "Panel_JobDone_WoodHays", Panel_JobDone_WoodHays);
    Parts::Read(cfg, "Panel_WoodHays", Panel_WoodHays);
    Parts::Read(cfg, "Panel_UnlockCurrentFarm", Panel_UnlockCurrentFarm);
    Parts::Read(cfg, "Panels_Tutorial", Panels_Tutorial);
    cfg.Read("Pause_Holder", Pause_Holder);
    cfg.Read("tutorial_marker", tutorial_marker);
    cfg.Read("slider_gas", slider_gas);
    cfg.Read("slider_brake", slider_brake);
    cfg.Read("joystick_left", joystick_left);
    cfg.Read("joystick_right", joystick_right);
    cfg.Read("camera_drag_area", camera_drag_area);
    cfg.Read("joystick_left_knob", joystick_left_knob);
    cfg.Read("load_transition", load_transition);
    cfg.Read("black_transition", black_transition);
    Parts::Read(cfg, "fuel_refill_audio", fuel_refill_audio);
    Parts::Read(cfg, "sound_engine_start_fail", sound_engine_start_fail);
    Parts::Read(cfg, "sound_watersplash", sound_watersplash);
    Material::Read(cfg, "glass_ext", glass_ext);
    Material::Read(cfg, "glass_ext_low", glass_ext_low);
    Material::Read(cfg, "glass_ext_high", glass_ext_high);
    Material::Read(cfg, "bump_mats", bump_mats);
    Material::Read(cfg, "bump_decal", bump_decal);
    hud.Configure(cfg);
    indicators.Configure(cfg);
}

void MainGameplay::Awake() {
    // The listener captures this, so its handle is kept for OnDestroy to take it off again.
    leave_listener_ = Application::AddLeaveListener([this](Application::Leave) { OnAppLeaving(); });
    // The defaults must be written before Init starts, because Init builds the roster and reads
    // the same saved-once flag to choose between saved items and starting vehicles.
    if (Level::GetSavedOnce() == 0) WriteFirstRunDefaults();
    if (UIRect* cover = load_transition.get()) {
        cover->gameObject()->SetActive(true);
        cover->alpha = 1;
    }
    // The holder stays active through the loading and is switched off in Init2, after
    // ShowFarmLevel has run.
    Parts::SetActive(Pause_Holder, true);
    StartRoutine(Init());
}

// Fields 0 and 1 are owned from the start, and field 1 already has plants at stage 3. The
// saved-once flag is not set here but in SaveGame, so a game left before its first save gets these
// values written again.
void MainGameplay::WriteFirstRunDefaults() {
    Level::SetOwnedFarm(0, 1);
    Level::SetOwnedFarm(1, 1);
    Level::SetFarmStatus(0, 0);
    Level::SetFarmStatus(1, 4);
    Level::SetSeedType(1, 0);
    Level::SetPlantsStage(1, 3);
    Roster::OwnStartingSet();
}

void MainGameplay::Start() {
    ListenToWidgets();
    ConnectServices();
}

// Slider pedals rest at 1 (released); the walking sticks are drag areas: the
// left one walks by how far the finger has moved from where it landed (a
// full step at 60 reference pixels), the right one turns by the movement.
void MainGameplay::ListenToWidgets() {
    if (UISlider* s = slider_gas.get()) s->AddChangeListener([this](float) { SliderGas(); });
    if (UISlider* s = slider_brake.get()) s->AddChangeListener([this](float) { SliderBrake(); });
    if (UIButton* b = joystick_left.get()) {
        // Press and release both clear the offset, so each touch counts from where it lands. Only
        // the release sends a zero vector, which stops the walker.
        b->AddPressListener([this](bool isDown) {
            joystick_left_offset_ = {};
            if (Transform* k = joystick_left_knob.get()) k->SetLocalPosition(Vector3::zero());
            if (!isDown) Joystick_Driver({});
        });
        b->AddDragListener([this](Vector2 delta) {
            constexpr float kFullStep = 60.0f;
            // The movements add up, so a finger held still keeps its last direction. A total of
            // (30, 0) gives v = (0.5, 0), half a step; (90, 0) gives 1.5, which is cut to (1, 0)
            // with the knob at x 60. The total itself is not cut, so a finger coming back from 90
            // shortens the step only below 60.
            joystick_left_offset_ = joystick_left_offset_ + delta;
            Vector2 v = joystick_left_offset_ * (1.0f / kFullStep);
            float len = v.magnitude();
            if (len > 1) v = v * (1.0f / len);
            // The knob follows the finger, as far as a full step.
            if (Transform* k = joystick_left_knob.get()) k->SetLocalPosition({v.x * kFullStep, v.y * kFullStep, 0});
            Joystick_Driver(v);
        });
    }
    if (UIButton* b = joystick_right.get()) b->AddDragListener([this](Vector2 delta) { Joystick_Camera(delta); });
    // On foot a drag anywhere else (the mouse on the desktop) looks around.
    if (UIButton* b = camera_drag_area.get())
        b->AddDragListener([this](Vector2 delta) {
            // A drag of 40 pixels passes 10 to Joystick_Camera, whereas joystick_right passes its
            // movement unscaled. While driving, drags here are ignored.
            constexpr float kDegreesPerPixel = 0.25f;
            if (driver_exist) Joystick_Camera(delta * kDegreesPerPixel);
        });
}

// ---------------------------------------------------------------- opening

bool MainGameplay::LoadFinished() const { return !loading_ || loading_->isDone || loading_->failed; }

// Each stage needs the one before it: the roster is given the loaded map, the camera needs the
// driven vehicle, and the quality settings are applied to both camera and vehicle.
Routine MainGameplay::Init() {
    paused = false;
    // The game stays silent while it loads; BeginPlayOnce brings the saved volume back.
    Parts::SetMasterVolume(0);
    map_id = 0;
    loading_ = Engine::Get().LoadSceneAsync("Maps/Map" + std::to_string(map_id), LoadSceneMode::Additive);
    // LoadFinished also counts a failed load, so a scene that cannot be loaded does not hold the
    // opening here for ever.
    co_await WaitUntil{[this] { return LoadFinished(); }};
    // The map scene's root object has to be named after the id, "Map0" for map_id 0, or the Map
    // component is not found and map stays null.
    if (GameObject* root = GameObject::Find("Map" + std::to_string(map_id))) {
        tempMap = root;
        map = root->GetComponent<Map>();
    }
    if (!map) Log::Error("gameplay: the map scene 'Maps/Map{}' has no Map descriptor; playing without it", map_id);
    WeatherTime();
    // The second map scene is loaded from tier 1 on. It shares loading_ with the first load, which
    // has ended by now.
    if (Level::GetDeviceRange() > 0) {
        loading_ = Engine::Get().LoadSceneAsync("Map" + std::to_string(map_id) + "_B", LoadSceneMode::Additive);
        co_await WaitUntil{[this] { return LoadFinished(); }};
    }
    if (Level::GetSavedOnce() != 0) roster.SpawnSavedItems(map.get());
    else roster.SpawnStartingVehicles(map.get());
    // With no playable roster the opening ends here: go stays false, so the frame steps do not run
    // and the loading cover is not faded out.
    if (!roster.CanPlay()) co_return;
    roster.DriveSavedVehicle();

    if (CameraController* cam = main_camera.get()) {
        // The back pointer and the vehicle's cameras are set before Initiate and UpdateTargets, so
        // that both calls already find them in place.
        cam->main = this;
        Vehicle* v = CurrentVehicle();
        cam->veh_cameras = v ? v->GetComponent<VehicleCameras>() : nullptr;
        cam->Initiate();
        cam->UpdateTargets();
    }
    DeviceRange();
    Init2();
}

// Last stage of the opening, reached with map, roster and camera ready. It dresses the scene for
// the device tier, starts the traffic and then lets the frame steps run.
void MainGameplay::Init2() {
    Vehicle* v = CurrentVehicle();
    if (!skidmarks.empty() && v) {
        if (const Prefab* p = Resources::Load(skidmarks)) Instantiate(p, Vector3{}, Quaternion{});
    }
    // Pausing sets the scale to 0 and LoadMainMenu does not put it back, so a game opened after
    // leaving a paused one needs this to move at all.
    Time::timeScale = 1;
    hud.ShowSpeedUnit();
    hud.ShowWheel(false);
    hud.SetUpMirrors(v);
    if (glass_ext) {
        // Tier 0 takes the properties of the low glass and higher tiers those of the high one.
        // Where the material for the tier is not set, glass_ext keeps the properties it has.
        if (Level::GetDeviceRange() <= 0) {
            if (glass_ext_low) glass_ext->CopyPropertiesFromMaterial(*glass_ext_low);
            glass_ext->SetShader("Standard");
        } else if (glass_ext_high) {
            glass_ext->CopyPropertiesFromMaterial(*glass_ext_high);
        }
    }
    SwitchUIMirrors(true);
    StartTraffic();
    for (auto& m : bump_mats)
        if (m) m->SetShader("Mobile/Diffuse");
    if (bump_decal) bump_decal->SetShader("Legacy Shaders/Transparent/Diffuse");
    // The yard shows the buildings of its level before the menu first opens.
    if (PauseMenu* pm = pause_menu.get()) pm->ShowFarmLevel();
    Parts::SetActive(Pause_Holder, false);

    // BeginPlayOnce counts its half second from this moment. The flags come last because go opens
    // Update, LateUpdate and pausing, which rely on everything set up above.
    last_update_fwgear = initial_last_update = Time::time;
    go = true;
    global_go = true;
}

// Cars always; bikes from tier 1 and pedestrians from tier 2 on.
void MainGameplay::StartTraffic() {
    GameObject* camObject = main_camera ? main_camera->gameObject() : nullptr;
    if (GameObject* t = GameObject::Find("AI_Traffic")) {
        if (AI_Traffic* cars = t->GetComponent<AI_Traffic>()) cars->Go(this, camObject, 150, 300, false);
    } else {
        // Only missing cars are logged; a missing bike or pedestrian object is passed over in
        // silence.
        Log::Warn("gameplay: no 'AI_Traffic' object; no traffic cars");
    }
    int tier = Level::GetDeviceRange();
    if (tier > 0)
        if (GameObject* t = GameObject::Find("AI_TrafficBike"))
            if (AI_TrafficBikes* bikes = t->GetComponent<AI_TrafficBikes>()) bikes->Go(this, camObject, 150, 300, 5);
    if (tier > 1)
        if (GameObject* t = GameObject::Find("AI_TrafficHumans"))
            if (AI_TrafficHumans* people = t->GetComponent<AI_TrafficHumans>()) people->Go(this, camObject, 150, 300);
}

// Called once the roster has a driven vehicle, because the settings reach the camera, that vehicle
// and the weather together.
void MainGameplay::DeviceRange() {
    Camera* cam = main_camera ? main_camera->GetComponent<Camera>() : nullptr;
    GraphicsQuality::Apply(cam, CurrentVehicle(), weather_controller);
}

void MainGameplay::WeatherTime() {
    float hour = Level::GetGameTime();
    // The finite test is needed for NaN, which would pass both comparisons. 23.9 is accepted and
    // 24 is not, since midnight is hour 0.
    if (!std::isfinite(hour) || hour < 0 || hour >= 24) {
        Log::Warn("gameplay: saved hour {} is not an hour of the day; starting at 7:00", hour);
        hour = 7.0f;
    }
    Parts::StartDay(weather_controller, hour);
    Parts::NightMaterials(glow_night_script, false);
    // Type 4 is set first and the saved weather is handed over after it, so the saved value is
    // applied last.
    Parts::SetWeatherType(weather_controller, 4);
    Parts::FixWeather(weather_controller, Level::GetWeather());
}

std::string MainGameplay::Clock24() const {
    return GameplayHud::Clock24Text(Parts::Hour(weather_controller, Level::GetGameTime()));
}

bool MainGameplay::IsNight() const {
    float h = Parts::Hour(weather_controller, Level::GetGameTime());
    // Hours are fractions, so 18.5 is half past six in the evening: 18.6 and 6.9 count as night,
    // 18.5 and 7.0 as day.
    return (h > 0 && h < 7) || (h > 18.5f && h < 24);
}

bool MainGameplay::IsRaining() const {
    int w = Parts::WeatherType(weather_controller);
    // These three types count as rain; another rainy type has to be added here to be noticed by
    // callers.
    return w == 2 || w == 3 || w == 9;
}

// ---------------------------------------------------------------- each frame

void MainGameplay::Update() {
    if (!go) return;
    VehicleController* a = CurrentAdapter();
    if (a) {
        // The flags are applied on each frame they are held. With both held the right wins, being
        // written last, and a steering key pressed or let go in the same frame overrides them
        // further down.
        if (steer_left) a->steer = -1;
        if (steer_right) a->steer = 1;
    }
    // The back key closes a service screen shown over the pause menu before
    // it resumes the game (the screen stayed open over the play).
    if (Input::GetKeyDown(Key::Escape) && !leaving_for_menu_ && !PlatformServices::Back()) {
        paused = !paused;
        Pause(paused);
    }
    // On foot the keys and the pad walk and look; the vehicle gets none of it.
    if (driver_exist) {
        WalkWithKeysAndPad();
        return;
    }
    a = CurrentAdapter();
    if (!a) return;
    // The keys write only on the frame they go down or up. Between those frames the values are
    // left alone, so the sliders and on-screen controls can set them as well.
    if (Input::GetKeyDown(Key::W)) a->gas = 1;
    if (Input::GetKeyUp(Key::W)) a->gas = 0;
    if (Input::GetKeyDown(Key::S)) a->brakeValue = 1;
    if (Input::GetKeyUp(Key::S)) a->brakeValue = 0;
    if (Input::GetKeyDown(Key::A)) a->steer = -1;
    if (Input::GetKeyUp(Key::A)) a->steer = 0;
    if (Input::GetKeyDown(Key::D)) a->steer = 1;
    if (Input::GetKeyUp(Key::D)) a->steer = 0;
    actions_.GearsAndClutchKeys();
}

void MainGameplay::LateUpdate() {
    if (!go) return;
    RunFrameSteps();
    // Keeps the highest number of tutorial panels open at the end of any frame. ShowTutorialPanel
    // closes the others before it opens one, so a value above 1 tells that panels overlapped.
    most_tutorial_panels_open_ = std::max(most_tutorial_panels_open_, OpenTutorialPanels());
}

// Runs the steps in a fixed order, numbered at the right. The vehicle is read once at the top, so
// the HUD steps that take v agree on it. FadeCoverOut comes before BeginPlayOnce, so the cover
// begins to fade on the frame after play begins.
void MainGameplay::RunFrameSteps() {
    Vehicle* v = CurrentVehicle();
    actions_.ShiftToForwardOnceModeChosen();                       // 1
    actions_.EngineSoundFollowsIgnition();                         // 2
    actions_.ApplyGearboxMode();                                   // 3
    actions_.HoldReverseGear();                                    // 4
    hud.ShowEngineAndGetOut(v, driver_exist, driver.get());        // 5
    ShowWheelAfterDelay();                                         // 6
    hud.MoveMinimapMarker(minimap.get(), v);                       // 7
    CloudsFollowCamera();
    hud.WriteClock(Parts::Hour(weather_controller, Level::GetGameTime()));  // 8
    hud.WriteSpeed(CurrentAdapter(), Time::deltaTime);             // 9
    hud.WriteGear(CurrentAdapter());
    hud.WriteFuel(v);                                              // 10
    hud.WriteWorkProgress(v);                                      // 11
    FadeCoverOut();                                                // 12
    BeginPlayOnce();                                               // 13
    ShowWheelAfterDelay();                                         // 14
    actions_.OfferFuelOnceEngineStops();                           // 15
    actions_.FinishRefuellingAndSave();                            // 16
    hud.ShowWorkButton(v);                                         // 17
    hud.ColourHandbrakeAndAutodrive(v);                            // 18
    hud.ShowDetachButton(v);                                       // 19
    hud.WriteMoney();                                              // 20
    indicators.Update(v, CurrentAdapter());
}

// W, S, A, D (and the arrows, and the pad's left stick) walk and strafe; the
// pad's right stick looks. Let go, the walker stops (the on-screen stick has
// its way while they are idle).
void MainGameplay::WalkWithKeysAndPad() {
    const float h = Input::GetAxis("Horizontal"), v = Input::GetAxis("Vertical");
    const bool walking = h != 0 || v != 0;
    // On the first idle frame keys_walked_ is still true, so one zero vector goes out and stops
    // the walker. From the next frame on nothing is sent, which leaves the on-screen stick in
    // charge.
    if (walking || keys_walked_) Joystick_Driver({h, v});
    keys_walked_ = walking;
    constexpr float kPadLookDegreesPerSecond = 120.0f;
    const float cx = Input::GetAxis("CameraX"), cy = Input::GetAxis("CameraY");
    if (cx != 0 || cy != 0) {
        // Scaled to the frame time: at 60 frames a second a fully tilted stick gives 120 / 60 = 2
        // degrees a frame. Unscaled time keeps this speed whatever timeScale is.
        const float k = kPadLookDegreesPerSecond * Time::unscaledDeltaTime;
        Joystick_Camera({cx * k, -cy * k});
    }
}

// The on-screen wheel appears 2 s after play begins.
void MainGameplay::ShowWheelAfterDelay() {
    // SetGUISteering moves last_update_swheel forward in mode 2 until the wheel is set, so the
    // delay runs from its latest call. swheel_set becomes true in the other modes too, which makes
    // this a one-time step.
    if (swheel_set || Time::time - last_update_swheel <= 2.0f) return;
    if (Level::GetDrivingMode() == 2) hud.ShowWheel(true);
    swheel_set = true;
    hud.ShowSteering(Level::GetDrivingMode(), swheel_set);  // the wheel takes a finger from now on
}

void MainGameplay::CloudsFollowCamera() {
    // Only the position is copied, so the clouds do not turn with the camera.
    if (Transform* clouds = cloud_parent.get(); clouds && main_camera)
        clouds->SetPosition(main_camera->transform()->position());
}

void MainGameplay::FadeCoverOut() {
    if (!fade_to_transparent) return;
    if (UIRect* cover = load_transition.get()) StartRoutine(FadeOuter(cover, 1.0f));
    // Cleared even when there is no cover, so one request starts at most one fade.
    fade_to_transparent = false;
}

// Half a second after the opening: sound, engine, cover, and on a first game
// the camera tour.
void MainGameplay::BeginPlayOnce() {
    if (doneOnce || Time::time - initial_last_update <= 0.5f) return;
    // Set before the work below, so that none of it can be run a second time by a later frame.
    doneOnce = true;
    Parts::PauseAll(false);
    Parts::SetMasterVolume(Level::GetVolume());
    StartStopEngine(true);
    fade_to_transparent = true;
    ResumeTutorial();
    if (Tutorial::NotBegun()) {
        if (main_camera) main_camera->ExteriorCamera();
        if (CinematicIntro* tour = cinematic_intro.get()) {
            // The tour object is moved onto the vehicle before Initiate, so the tour starts from
            // where the vehicle stands and faces.
            if (Vehicle* v = CurrentVehicle())
                tour->transform()->SetPositionAndRotation(v->transform()->position(), v->transform()->rotation());
            tour->Initiate();
        }
    }
    // In driving mode 2 this also starts the wheel's two seconds, counted from the beginning of
    // play.
    SetGUISteering();
}

// ---------------------------------------------------------------- panels

void MainGameplay::HideMainPanels(bool on) {
    // True shows the three driving panels and false hides them, both without animation.
    // HidePointsPanels reads its flag the same way.
    if (on) {
        ShowFlyPanel(Panel_Dashboard, false);
        ShowFlyPanel(Panel_Left, false);
        ShowFlyPanel(Panel_Right, false);
        SetGUISteering();
    } else {
        HideFlyPanel(Panel_Dashboard, false);
        HideFlyPanel(Panel_Left, false);
        HideFlyPanel(Panel_Right, false);
    }
    if (Level::GetDrivingMode() == 2) hud.ShowWheel(on);
}

void MainGameplay::SetGUISteering() {
    int mode = Level::GetDrivingMode();
    // Restarts the wheel's delay, but only until the wheel has been set; later calls leave it
    // alone.
    if (mode == 2 && !swheel_set) last_update_swheel = Time::time;
    hud.ShowSteering(mode, swheel_set);
    hud.ShowPedals(Level::GetSliderPedals() != 0);
    VehicleController* a = CurrentAdapter();
    Drivetrain* dt = a ? a->drivetrain() : nullptr;
    // Mode 3 fixes transmission_mode at 2 and lets the engine stall. The other modes forbid
    // stalling and follow the saved gear: 0 gives 0, 1 gives 1, and any other value leaves
    // transmission_mode as it was.
    if (mode == 3) {
        transmission_mode = 2;
        if (dt) dt->canStall = true;
    } else {
        if (dt) dt->canStall = false;
        int gear = Level::GetGear();
        if (gear == 0) transmission_mode = 0;
        else if (gear == 1) transmission_mode = 1;
    }
}

void MainGameplay::HidePointsPanels(bool visible) {
    const Ref<FlyPanel>* panels[] = {&Panel_Animals, &Panel_SeedType, &Panel_WoodHays, &Panel_JobDone_WoodHays,
                                     &Panel_JobDone, &Panel_Fuel_1, &Panel_Fuel_0, &Panel_UnlockCurrentFarm,
                                     &Panel_DrivingMode};
    // Pause passes false so that no offer stays open over the menu. A new panel of this kind must
    // join the list to be closed with the rest; Panel_Fuel_Wait is not in it and is left as it is.
    for (const Ref<FlyPanel>* p : panels) {
        if (visible) ShowFlyPanel(*p, true);
        else HideFlyPanel(*p, true);
    }
}

void MainGameplay::ShowSeedTypePanel() { ShowFlyPanel(Panel_SeedType, true); }
void MainGameplay::HideSeedTypePanel() { HideFlyPanel(Panel_SeedType, true); }

// ---------------------------------------------------------------- fades

Routine MainGameplay::FadeOuter(UIRect* w, float durationInSeconds) { return FadeOut(w, durationInSeconds, true); }
Routine MainGameplay::FadeOuter2(UIRect* w, float durationInSeconds) { return FadeOut(w, durationInSeconds, false); }

// To transparent over the duration (game time); the widget's object is then
// hidden when `thenHide`.
Routine MainGameplay::FadeOut(UIRect* w, float durationInSeconds, bool thenHide) {
    // Held as a Ref because the routine gives up control at each NextFrame and the widget may be
    // gone when it comes back, hence the test after every wait.
    Ref<UIRect> widget = w;
    if (!widget) co_return;
    float a0 = widget->alpha;
    float t = 0;
    while (t < durationInSeconds) {
        if (!widget) co_return;
        // Fades from the alpha found at the start, not from 1: from 0.8 over 2 s, after 0.5 s it
        // is 0.8 - 0.8 * 0.25 = 0.6.
        widget->alpha = a0 + (0 - a0) * Mathf::Clamp01(t / durationInSeconds);
        t += Time::deltaTime;
        co_await NextFrame{};
    }
    if (!widget) co_return;
    // The loop writes before it adds the time, so its last value falls short of 0; this line
    // finishes it. A duration of 0 skips the loop and lands here directly.
    widget->alpha = 0;
    if (thenHide) widget->gameObject()->SetActive(false);
}

// Starts at 0 whatever the widget's alpha was, and does not activate its object, so the caller has
// to do that. Like FadeOut it counts game time and stands still during a pause.
Routine MainGameplay::FadeIn(UIRect* w, float durationInSeconds) {
    Ref<UIRect> widget = w;
    if (!widget) co_return;
    float t = 0;
    while (t < durationInSeconds) {
        if (!widget) co_return;
        widget->alpha = Mathf::Clamp01(t / durationInSeconds);
        t += Time::deltaTime;
        co_await NextFrame{};
    }
    if (widget) widget->alpha = 1;
}

// ---------------------------------------------------------------- leaving

void MainGameplay::MainMenu() {
    if (leaving_for_menu_) return;
    // Besides stopping a second call, the flag turns off Pause and SaveGame while the cover fades
    // in.
    leaving_for_menu_ = true;
    UIRect* cover = load_transition.get();
    if (cover) cover->gameObject()->SetActive(true);
    StartRoutine(LoadMainMenu(cover, 1.0f));
}

// The duration counts steps, not seconds: 1.0 at 0.05 a frame is about 20 frames. Unlike the other
// fades it goes on without a widget, because the scene change at the end must still happen.
Routine MainGameplay::LoadMainMenu(UIRect* w, float durationInSeconds, int next) {
    Ref<UIRect> widget = w;
    float t = 0;
    while (t < durationInSeconds) {
        if (widget) widget->alpha = Mathf::Clamp01(t / durationInSeconds);
        t += 0.05f;  // a fixed step a frame: the fade also runs while paused
        co_await NextFrame{};
    }
    if (widget) widget->alpha = 1;
    // Set before the scene is loaded, since LoadGameplay::Start reads it there: 1 opens a game
    // again, anything else the main menu.
    Level::loadGame = next;
    Engine::Get().LoadScene("LoadGameplay");
}

// ---------------------------------------------------------------- roster

bool MainGameplay::SpawnVehicle(int v_id) {
    // Taken before the purchase, because spawning may change which vehicle is current and the old
    // one is still needed for its mirrors.
    Vehicle* old = CurrentVehicle();
    Component* made = roster.SpawnBought(v_id, map.get());
    // What was bought need not be a vehicle. The camera, mirrors and lights then stay as they are,
    // yet the purchase still counts and the menu closes below.
    if (Vehicle* v = made ? made->GetComponent<Vehicle>() : nullptr) {
        if (v != old && old) old->SwitchMirrors(false);
        if (CameraController* cam = main_camera.get()) {
            cam->SwitchVehicle(v->GetComponent<VehicleCameras>());
            cam->UpdateTargets();
        }
        MirrorsOfNewlyDriven(old);
        headlights_phase = v->headlight_phase;
        hud.ShowHeadlightPhase(headlights_phase);
    }
    // Nothing made (no resource): the menu stays open, nothing was bought.
    if (!made) return false;
    Pause(false);
    return true;
}

void MainGameplay::RescueDriven() { roster.RescueDriven(map.get()); }
void MainGameplay::RescueAll() { roster.RescueAll(map.get()); }

// With no next vehicle to switch to, nothing changes and the tutorial does not advance. Otherwise
// camera, mirrors and lights button all follow the new one.
void MainGameplay::SwitchActiveVehicle() {
    Vehicle* old = CurrentVehicle();
    Vehicle* v = roster.SwitchToNext();
    if (!v) return;
    if (CameraController* cam = main_camera.get()) {
        cam->veh_cameras = v->GetComponent<VehicleCameras>();
        cam->UpdateTargets();
    }
    // Comes after SwitchToNext, because the mirrors are set up for whatever CurrentVehicle returns
    // at this point, with the old vehicle passed as the previous one.
    MirrorsOfNewlyDriven(old);
    // The lights button shows the lights of the vehicle now driven.
    headlights_phase = v->headlight_phase;
    hud.ShowHeadlightPhase(headlights_phase);
    Tutorial::Advance(this, TutorialEvent::VehicleSwitched);
}

void MainGameplay::MirrorsOfNewlyDriven(Vehicle* previous) {
    // The new vehicle's rear cameras take over the mirror pictures, and its
    // mirrors run as the HUD's mirror mode shows them, as at the opening.
    hud.SetUpMirrors(CurrentVehicle(), previous);
    SwitchUIMirrors(true);
}

// Writes the whole game: the flag, the hour, the roster and then the plants and control texture of
// each field. Every pause runs it, so a game left from the pause menu has already been saved.
void MainGameplay::SaveGame() {
    WorkClock::Scope saving(WorkClock::kSaving);
    if (saving_stopped_) {
        Log::Info("gameplay: the fields were reset; nothing more is saved before leaving");
        return;
    }
    if (leaving_for_menu_) {
        Log::Info("gameplay: leaving for the menu; not saved again");
        return;
    }
    // From now on Awake skips the first-run defaults and Init spawns the saved items instead of
    // the starting vehicles.
    Level::SetSavedOnce(1);
    if (Parts::HasWeather(weather_controller)) {
        float hour = Parts::Hour(weather_controller, 7.0f);
        // An hour that is not finite is not written, so the one saved earlier stays.
        if (std::isfinite(hour)) Level::SetGameTime(hour);
    }
    roster.Save();
    if (Map* m = map.get())
        for (const Ref<Farm>& f : m->farms)
            if (Farm* farm = f.get()) {
                farm->SavePlantsStatus();
                farm->SaveControlTexture();
            }
    if (HudMessages* m = HudMessages::Find()) m->GameSaved();
}

void MainGameplay::Pause(bool on) {
    if (leaving_for_menu_) return;
    if (on && !go) {
        Log::Info("gameplay: the game is still opening; no pause yet");
        // A caller such as Update sets paused before calling, so a refused pause has to put it
        // back.
        paused = false;
        return;
    }
    paused = on;
    if (on) {
        Time::timeScale = 0;
        Parts::PauseAll(true);
        SaveGame();
        // The cover's fade runs on game time, which has just been stopped, so a half-faded cover
        // would otherwise stay over the menu.
        DropLoadingCover();
        if (CinematicIntro* tour = cinematic_intro.get()) tour->Paused();
        HideMainPanels(false);
        HideFlyPanel(Panel_Walking_Left, false);
        HideFlyPanel(Panel_Walking_Right, false);
        Parts::SetActive(Pause_Holder, true);
        if (PauseMenu* pm = pause_menu.get()) pm->SetPanel(0);
        HidePointsPanels(false);
        hud.ShowWheel(false);
    } else {
        Parts::SetActive(Pause_Holder, false);
        ShowHudAfterPause();
        Time::timeScale = 1;
        Parts::PauseAll(false);
    }
}

void MainGameplay::ShowHudAfterPause() {
    CinematicIntro* tour = cinematic_intro.get();
    // The tour is told first on every path, also on foot, and only then asked whether it still
    // holds the screen. If it does, the driving panels stay hidden.
    if (tour) tour->Resumed();
    if (driver_exist) {
        ShowFlyPanel(Panel_Walking_Left, false);
        ShowFlyPanel(Panel_Walking_Right, false);
        return;
    }
    if (tour && tour->HoldsScreen()) return;
    HideMainPanels(true);
    SetGUISteering();
}

void MainGameplay::DropLoadingCover() {
    UIRect* cover = load_transition.get();
    // An inactive cover is left alone, so this matters only for a pause that comes before the
    // opening fade has ended.
    if (!cover || !cover->gameObject()->activeSelf()) return;
    cover->alpha = 0;
    cover->gameObject()->SetActive(false);
}

void MainGameplay::SwitchUIMirrors(bool restore_from_settings) {
    hud.SwitchMirrors(restore_from_settings, CurrentVehicle(), main_camera && main_camera->curr_cam == 1);
}

void MainGameplay::ShowAnimalsPanel(bool on) {
    // The driving panels and the animals panel take turns: opening one hides the other.
    if (on) {
        HideMainPanels(false);
        ShowFlyPanel(Panel_Animals, true);
    } else {
        HideMainPanels(true);
        HideFlyPanel(Panel_Animals, false);
    }
}

void MainGameplay::CloseTutorialPanels() {
    // Read before the loop below closes the panels, after which the first one would no longer
    // count as open.
    bool firstOpen = !Panels_Tutorial.empty() && Parts::IsOpen(Panels_Tutorial[0]);
    // The welcome closed makes the first step, and the tour shows the plough.
    if (firstOpen && Tutorial::NotBegun()) {
        Tutorial::Advance(this, TutorialEvent::FirstPanelClosed);
        if (CinematicIntro* tour = cinematic_intro.get()) tour->ShowPlow();
    }
    for (const Ref<FlyPanel>& p : Panels_Tutorial)
        if (Parts::IsOpen(p)) Parts::Hide(p, true);
}

// ---------------------------------------------------------------- session

Map* MainGameplay::CurrentMap() const { return map.get(); }
BasicPainting* MainGameplay::Painter() const { return basic_painting.get(); }
CameraController* MainGameplay::MainCamera() const { return main_camera.get(); }

const Ref<FlyPanel>& MainGameplay::PanelOf(HudPanel panel) const {
    switch (panel) {
    case HudPanel::Animals: return Panel_Animals;
    case HudPanel::SeedType: return Panel_SeedType;
    case HudPanel::WoodHays: return Panel_WoodHays;
    case HudPanel::JobDone: return Panel_JobDone;
    case HudPanel::JobDone_WoodHays: return Panel_JobDone_WoodHays;
    case HudPanel::UnlockCurrentFarm: return Panel_UnlockCurrentFarm;
    }
    // Reached only by a value that is none of the cases above; a reference has to be returned even
    // then.
    return Panel_Animals;
}

void MainGameplay::ShowPanel(HudPanel panel) { ShowFlyPanel(PanelOf(panel), true); }
bool MainGameplay::IsPanelShown(HudPanel panel) const { return Parts::IsOpen(PanelOf(panel)); }

// One tutorial panel at a time: the one shown goes at once and the new one
// slides in.
void MainGameplay::ShowTutorialPanel(int index) {
    // An index outside the list changes nothing, so a tutorial panel already open stays open. With
    // 5 panels, 0 to 4 are accepted.
    if (index < 0 || static_cast<size_t>(index) >= Panels_Tutorial.size()) return;
    for (size_t i = 0; i < Panels_Tutorial.size(); ++i)
        if (i != static_cast<size_t>(index) && Parts::IsOpen(Panels_Tutorial[i])) HideFlyPanel(Panels_Tutorial[i], false);
    ShowFlyPanel(Panels_Tutorial[static_cast<size_t>(index)], true);
}

int MainGameplay::OpenTutorialPanels() const {
    int n = 0;
    for (const Ref<FlyPanel>& p : Panels_Tutorial) n += Parts::IsOpen(p) ? 1 : 0;
    return n;
}

void MainGameplay::ShowTutorialStep(const TutorialStep& step) {
    ShowTutorialPanel(step.panel);
    LeadTo(step.target);
}

// The minimap keeps the destination it had where a step leads nowhere new;
// the marker in the world goes.
void MainGameplay::LeadTo(TutorialTarget target) {
    // A null result means the step has no place to lead to. It skips the minimap but is still
    // passed to the marker.
    Transform* at = roster.TutorialDestination(target, map.get());
    if (at) NewDestination(at->position());
    if (TutorialMarker* m = tutorial_marker.get()) m->Point(at);
}

void MainGameplay::ShowFirstJob() {
    ShowTutorialPanel(Tutorial::kFirstJobPanel);
    LeadTo(Tutorial::kFirstJobTarget);
}

void MainGameplay::ResumeTutorial() {
    const int step = Level::GetTutorial();
    // Nothing is shown before step 1 or from kLastStep on. Step 1 uses the fixed first job; the
    // steps between show again what MadeLast returns, if it returns a step.
    if (step < 1 || step >= Tutorial::kLastStep) return;
    if (step == 1) {
        ShowFirstJob();
        return;
    }
    if (const TutorialStep* made = Tutorial::MadeLast()) ShowTutorialStep(*made);
}

void MainGameplay::NewDestination(const Vector3& p) {
    if (Minimap* mm = minimap.get()) mm->NewDestination(p.x, p.y, p.z);
}

void MainGameplay::DestroyLine() {
    if (Minimap* mm = minimap.get()) mm->DestroyLine();
}

void MainGameplay::ZoomTrailer(bool zoomout) {
    if (CameraController* cam = main_camera.get()) cam->ZoomTrailer(zoomout);
}

void MainGameplay::OnPointEntered(const PointEntered& e) {
    switch (e.point) {
    case WorldPoint::Gas: PointFuel(); break;
    case WorldPoint::Animals: ShowAnimalsPanel(true); break;
    case WorldPoint::Water: Parts::PlayOnce(sound_watersplash); break;
    case WorldPoint::Wood:
    case WorldPoint::Hay:
        // At wood and hay points the panel opens only for an event marked as loaded; arriving
        // empty shows nothing.
        if (e.loaded) ShowPanel(HudPanel::WoodHays);
        break;
    }
}

void MainGameplay::OnPointLeft(const PointLeft& e) {
    if (e.point == WorldPoint::Water) Parts::Stop(sound_watersplash);
}

void MainGameplay::OnFieldOffered(const FieldOffered& e) {
    // The price is written before the panel slides in, so the panel does not open with an earlier
    // field's price.
    hud.ShowFieldPrice(e.price);
    ShowPanel(HudPanel::UnlockCurrentFarm);
}

// Before the opening has built the roster there is nothing to save (and a
// save then would mark a game as saved that has no vehicles yet).
void MainGameplay::OnAppLeaving() {
    if (!go || leaving_for_menu_) return;
    // Pause saves by itself, so SaveGame is called directly only when the game is already paused.
    if (!paused) Pause(true);
    else SaveGame();
}

void MainGameplay::OnDestroy() {
    // The listener holds a pointer to this object and must not outlive it.
    Application::RemoveLeaveListener(leave_listener_);
    // Cleared only by a controller that finished its opening; one destroyed earlier leaves
    // global_go as it found it.
    if (global_go && go) global_go = false;
}

} // namespace furrow
