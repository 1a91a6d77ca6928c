#include "gameplay/MainGameplay.h"
#include "cameras/CamFixed.h"
#include "cameras/CamTouchExt.h"
#include "cameras/CameraController.h"
#include "cameras/Minimap.h"
#include "fieldwork/BasicPainting.h"
#include "fieldwork/Farm.h"
#include "fieldwork/Map.h"
#include "fieldwork/Trailer.h"
#include "gameplay/BuyPosition.h"
#include "gameplay/GameplayParts.h"
#include "menus/CinematicIntro.h"
#include "menus/FlyPanel.h"
#include "menus/PauseMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/Material.h"
#include "platform/render/scene/QualitySettings.h"
#include "platform/render/scene/RenderSettings.h"
#include "platform/render/scene/RenderTexture.h"
#include "platform/render/scene/Screen.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include "platform/walker/Walker.h"
#include "platform/weather/WeatherController.h"
#include "save/Level.h"
#include "session/Events.h"
#include "session/GameEvents.h"
#include "session/MoneyText.h"
#include "session/RosterTable.h"
#include "session/Tutorial.h"
#include "traffic/AI_Traffic.h"
#include "traffic/AI_TrafficBikes.h"
#include "traffic/AI_TrafficHumans.h"
#include "vehicles/RearCameraDelayer.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleCameras.h"
#include "vehicles/VehicleController.h"
#include <array>
#include <cmath>
#include <cstdio>

namespace furrow {

FURROW_COMPONENT(MainGameplay)

namespace {

// The saved set is looked for over ids 0 to 39.
constexpr int kSavedIdScan = 40;
// Painted pixels that make a whole field job.
constexpr int kFullPixels = 55000;

// Where the starting set appears: resource and start spawn point.
struct StartItem {
    const char* resource;
    int spawn;
};
constexpr StartItem kStartingSet[] = {
    {"Vehicles/tractor0", 15}, {"Vehicles/combina0", 0}, {"Vehicles/remorca0", 7},
    {"Vehicles/corn_small", 2}, {"Vehicles/wheat_small", 24}, {"Vehicles/plug0", 4},
    {"Vehicles/semanatoare0", 10},
};
// Owned at the first run, in this order.
constexpr int kFirstRunOwned[] = {0, 5, 13, 7, 18, 10, 20};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

using Parts = GameplayParts;

void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
void ShowFlyPanel(const Ref<FlyPanel>& p, bool animated) { Parts::Show(p, animated); }
void HideFlyPanel(const Ref<FlyPanel>& p, bool animated) { Parts::Hide(p, animated); }

void ReadRenderTexture(Config& cfg, const char* key, std::shared_ptr<RenderTexture>& out) {
    std::shared_ptr<Texture> t;
    if (!Texture::Read(cfg, key, t) || !t) return;
    out = std::dynamic_pointer_cast<RenderTexture>(t);
    if (!out) cfg.Error(std::string(key) + ": expected a render texture");
}
void SetColor(const Ref<UISprite>& s, const Color& c) {
    if (UISprite* sp = s.get()) sp->SetColor(c);
}
void SetBody(Component& c, bool kinematic) {
    if (Rigidbody* rb = c.GetComponent<Rigidbody>()) rb->SetIsKinematic(kinematic);
}

} // namespace

// The controller hears the vehicles from the moment it exists.
MainGameplay::MainGameplay() {
    Events<PointEntered>::Subscribe<&MainGameplay::OnPointEntered>(this);
    Events<PointLeft>::Subscribe<&MainGameplay::OnPointLeft>(this);
    Events<FieldOffered>::Subscribe<&MainGameplay::OnFieldOffered>(this);
}

MainGameplay::~MainGameplay() = default;

MainGameplay* MainGameplay::Find() { return dynamic_cast<MainGameplay*>(Session::Current()); }

std::string MainGameplay::GetVehicleByID(int id) { return std::string(RosterTable::Name(id)); }

Vehicle* MainGameplay::CurrentVehicle() const {
    if (currVehicle < 0 || static_cast<size_t>(currVehicle) >= vehicles.size()) return nullptr;
    return vehicles[static_cast<size_t>(currVehicle)].get();
}

Farm* MainGameplay::CurrentFarm() const {
    Vehicle* v = CurrentVehicle();
    return v ? Farm::Of(v->current_farm.get()) : nullptr;
}

VehicleController* MainGameplay::CurrentAdapter() const {
    Vehicle* v = CurrentVehicle();
    return v ? v->vehicleController.get() : nullptr;
}

// ---------------------------------------------------------------- creation

void MainGameplay::Configure(Config& cfg) {
    cfg.Read("pause_menu", pause_menu);
    cfg.Read("main_camera", main_camera);
    cfg.Read("basic_painting", basic_painting);
    cfg.Read("cinematic_intro", cinematic_intro);
    cfg.Read("minimap", minimap);
    Parts::Read(cfg, "weather_controller", weather_controller);
    cfg.Read("cloud_parent", cloud_parent);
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
    cfg.Read("Container_SteeringButtons", Container_SteeringButtons);
    Parts::Read(cfg, "ui_steering_wheel", ui_steering_wheel);
    cfg.Read("container_normalpedals", container_normalpedals);
    cfg.Read("container_sliderpedals", container_sliderpedals);
    cfg.Read("slider_gas", slider_gas);
    cfg.Read("slider_brake", slider_brake);
    cfg.Read("joystick_left", joystick_left);
    cfg.Read("joystick_right", joystick_right);
    cfg.Read("ui_mirror_left", ui_mirror_left);
    cfg.Read("ui_mirror_right", ui_mirror_right);
    cfg.Read("ui_mirror_l", ui_mirror_l);
    cfg.Read("ui_mirror_r", ui_mirror_r);
    cfg.Read("btn_mirrors", btn_mirrors);
    cfg.Read("val_speed", val_speed);
    cfg.Read("val_speed_metric", val_speed_metric);
    cfg.Read("val_time", val_time);
    cfg.Read("val_progress_fuel", val_progress_fuel);
    cfg.Read("val_progress_work", val_progress_work);
    cfg.Read("total_money_label", total_money_label);
    cfg.Read("val_unlock_farm_price", val_unlock_farm_price);
    cfg.Read("progress_fuel", progress_fuel);
    cfg.Read("progress_work", progress_work);
    cfg.Read("btn_engine", btn_engine);
    cfg.Read("btn_get_out", btn_get_out);
    cfg.Read("btn_get_out2", btn_get_out2);
    cfg.Read("work_button", work_button);
    cfg.Read("autodrive_button", autodrive_button);
    cfg.Read("detach_button", detach_button);
    cfg.Read("headlights_off", headlights_off);
    cfg.Read("headlights_low", headlights_low);
    cfg.Read("headlights_high", headlights_high);
    cfg.Read("gear_forward_sprite", gear_forward_sprite);
    cfg.Read("gear_reverse_sprite", gear_reverse_sprite);
    cfg.Read("work_button_sprite", work_button_sprite);
    cfg.Read("work_button_sprite0", work_button_sprite0);
    cfg.Read("work_button_sprite1", work_button_sprite1);
    cfg.Read("work_button_sprite2", work_button_sprite2);
    cfg.Read("sprite_handbrake", sprite_handbrake);
    cfg.Read("autodrive_sprite", autodrive_sprite);
    cfg.Read("color_green", color_green);
    cfg.Read("color_white", color_white);
    cfg.Read("color_red", color_red);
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
    Material::Read(cfg, "mat_mirror_l", mat_mirror_l);
    Material::Read(cfg, "mat_mirror_r", mat_mirror_r);
    ReadRenderTexture(cfg, "mirror_l", mirror_l);
    ReadRenderTexture(cfg, "mirror_r", mirror_r);
    ReadRenderTexture(cfg, "mirror_l_hd", mirror_l_hd);
    ReadRenderTexture(cfg, "mirror_r_hd", mirror_r_hd);
}

void MainGameplay::Awake() {
    if (Level::GetSavedOnce() == 0) WriteFirstRunDefaults();
    if (UIRect* cover = load_transition.get()) {
        cover->gameObject()->SetActive(true);
        cover->alpha = 1;
    }
    Show(Pause_Holder, true);
    StartRoutine(Init());
}

void MainGameplay::WriteFirstRunDefaults() {
    Level::SetOwnedFarm(0, 1);
    Level::SetOwnedFarm(1, 1);
    Level::SetFarmStatus(0, 0);
    Level::SetFarmStatus(1, 4);
    Level::SetSeedType(1, 0);
    Level::SetPlantsStage(1, 3);
    for (int id : kFirstRunOwned) Level::SetOwnedVehicle(id, 1);
}

void MainGameplay::Start() { ListenToWidgets(); }

// Slider pedals rest at 1 (released); the walking sticks are drag areas: the
// left one walks by how far the finger has moved from where it landed (a
// full step at 60 reference pixels), the right one turns by the movement.
void MainGameplay::ListenToWidgets() {
    if (UISlider* s = slider_gas.get()) s->AddChangeListener([this](float) { SliderGas(); });
    if (UISlider* s = slider_brake.get()) s->AddChangeListener([this](float) { SliderBrake(); });
    if (UIButton* b = joystick_left.get()) {
        b->AddPressListener([this](bool isDown) {
            joystick_left_offset_ = {};
            if (!isDown) Joystick_Driver({});
        });
        b->AddDragListener([this](Vector2 delta) {
            constexpr float kFullStep = 60.0f;
            joystick_left_offset_ = joystick_left_offset_ + delta;
            Vector2 v = joystick_left_offset_ * (1.0f / kFullStep);
            float len = v.magnitude();
            if (len > 1) v = v * (1.0f / len);
            Joystick_Driver(v);
        });
    }
    if (UIButton* b = joystick_right.get()) b->AddDragListener([this](Vector2 delta) { Joystick_Camera(delta); });
}

// ---------------------------------------------------------------- opening

bool MainGameplay::LoadFinished() const { return !loading_ || loading_->isDone || loading_->failed; }

Routine MainGameplay::Init() {
    paused = false;
    Parts::SetMasterVolume(0);
    map_id = 0;
    loading_ = Engine::Get().LoadSceneAsync("Maps/Map" + std::to_string(map_id), LoadSceneMode::Additive);
    co_await WaitUntil{[this] { return LoadFinished(); }};
    if (GameObject* root = GameObject::Find("Map" + std::to_string(map_id))) {
        tempMap = root;
        map = root->GetComponent<Map>();
    }
    if (!map) Log::Error("gameplay: the map scene 'Maps/Map{}' has no Map descriptor; playing without it", map_id);
    WeatherTime();
    if (Level::GetDeviceRange() > 0) {
        loading_ = Engine::Get().LoadSceneAsync("Map" + std::to_string(map_id) + "_B", LoadSceneMode::Additive);
        co_await WaitUntil{[this] { return LoadFinished(); }};
    }
    if (Level::GetSavedOnce() != 0) SpawnSavedItems();
    else SpawnStartingVehicles();

    currVehicle = Level::GetLastDrivingVehicle();
    if (currVehicle < 0 || static_cast<size_t>(currVehicle) >= vehicles.size()) {
        if (!vehicles.empty())
            Log::Warn("gameplay: saved driven vehicle {} is not in the roster of {}; driving the first", currVehicle,
                      vehicles.size());
        currVehicle = 0;
    }
    enableDisableWheels(currVehicle);

    if (CameraController* cam = main_camera.get()) {
        cam->main = this;
        Vehicle* v = CurrentVehicle();
        cam->veh_cameras = v ? v->GetComponent<VehicleCameras>() : nullptr;
        cam->Initiate();
        cam->UpdateTargets();
    }
    DeviceRange();
    Init2();
}

void MainGameplay::Init2() {
    Vehicle* v = CurrentVehicle();
    if (!skidmarks.empty() && v) {
        if (const Prefab* p = Resources::Load(skidmarks)) Instantiate(p, Vector3{}, Quaternion{});
    }
    Time::timeScale = 1;
    SetLabel(val_speed_metric.get(), Level::GetSpeed() == 0 ? "KM/H" : "MPH");
    Parts::ShowWheel(ui_steering_wheel, false);

    if (v && v->RearCamL) {
        bool hd = Level::GetDeviceRange() >= 2;
        const std::shared_ptr<RenderTexture>& left = hd ? mirror_l_hd : mirror_l;
        const std::shared_ptr<RenderTexture>& right = hd ? mirror_r_hd : mirror_r;
        v->RearCamL->SetTargetTexture(left);
        if (v->RearCamR) v->RearCamR->SetTargetTexture(right);
        if (mat_mirror_l) mat_mirror_l->SetMainTexture(left);
        if (mat_mirror_r) mat_mirror_r->SetMainTexture(right);
        if (UITexture* t = ui_mirror_left.get()) t->SetTexture(left);
        if (UITexture* t = ui_mirror_right.get()) t->SetTexture(right);
    }
    if (glass_ext) {
        if (Level::GetDeviceRange() <= 0) {
            if (glass_ext_low) glass_ext->CopyPropertiesFromMaterial(*glass_ext_low);
            glass_ext->SetShader("Standard");
        } else if (glass_ext_high) {
            glass_ext->CopyPropertiesFromMaterial(*glass_ext_high);
        }
    }
    SwitchUIMirrors(true);

    GameObject* camObject = main_camera ? main_camera->gameObject() : nullptr;
    if (GameObject* t = GameObject::Find("AI_Traffic")) {
        if (AI_Traffic* cars = t->GetComponent<AI_Traffic>()) cars->Go(this, camObject, 150, 300, false);
    } else {
        Log::Warn("gameplay: no 'AI_Traffic' object; no traffic cars");
    }
    int tier = Level::GetDeviceRange();
    if (tier > 0)
        if (GameObject* t = GameObject::Find("AI_TrafficBike"))
            if (AI_TrafficBikes* bikes = t->GetComponent<AI_TrafficBikes>()) bikes->Go(this, camObject, 150, 300, 5);
    if (tier > 1)
        if (GameObject* t = GameObject::Find("AI_TrafficHumans"))
            if (AI_TrafficHumans* people = t->GetComponent<AI_TrafficHumans>()) people->Go(this, camObject, 150, 300);

    for (auto& m : bump_mats)
        if (m) m->SetShader("Mobile/Diffuse");
    if (bump_decal) bump_decal->SetShader("Legacy Shaders/Transparent/Diffuse");
    Show(Pause_Holder, false);

    last_update_fwgear = initial_last_update = Time::time;
    go = true;
    global_go = true;
}

void MainGameplay::WeatherTime() {
    float hour = Level::GetGameTime();
    if (!std::isfinite(hour) || hour < 0 || hour >= 24) {
        Log::Warn("gameplay: saved hour {} is not an hour of the day; starting at 7:00", hour);
        hour = 7.0f;
    }
    Parts::StartDay(weather_controller, hour);
    Parts::NightMaterials(glow_night_script, false);
    Parts::SetWeatherType(weather_controller, 4);
}

std::string MainGameplay::Clock24() const {
    return Clock24Text(Parts::Hour(weather_controller, Level::GetGameTime()));
}

std::string MainGameplay::Clock24Text(float hour) {
    if (!std::isfinite(hour)) hour = 0;
    int hours = static_cast<int>(hour);
    // A hair over the hundredths, so that 7.05 reads as 5 hundredths and not
    // 4.99999 of them.
    int minutes = static_cast<int>((hour - static_cast<float>(hours)) * 100 + 1e-3f) * 60 / 100;
    char buf[16];
    int n = 0;
    auto put = [&](int v) {
        char tmp[12];
        int k = 0;
        if (v < 0) { buf[n++] = '-'; v = -v; }
        do { tmp[k++] = static_cast<char>('0' + v % 10); v /= 10; } while (v > 0 && k < 11);
        while (k > 0) buf[n++] = tmp[--k];
    };
    put(hours);
    buf[n++] = ':';
    if (minutes <= 9 && minutes >= 0) buf[n++] = '0';
    put(minutes);
    return std::string(buf, static_cast<size_t>(n));
}

bool MainGameplay::IsNight() const {
    float h = Parts::Hour(weather_controller, Level::GetGameTime());
    return (h > 0 && h < 7) || (h > 18.5f && h < 24);
}

bool MainGameplay::IsRaining() const {
    int w = Parts::WeatherType(weather_controller);
    return w == 2 || w == 3 || w == 9;
}

// ---------------------------------------------------------------- quality

void MainGameplay::DeviceRange() {
    int tier = Level::GetDeviceRange();
    bool highShadows = Level::GetShadowsHigh() == 1;
    switch (tier) {
    case -1:
    case 0:
        if (tier == -1) CameraCullDistances(4000, 80, 80, 0, 50, 100);
        else CameraCullDistances(4000, 120, 110, 80, 80, 120);
        RenderSettings::fog = false;
        Parts::SetShadows(weather_controller, false, false);
        QualitySettings::SetQualityLevel(0, true);
        Time::fixedDeltaTime = 0.03f;
        break;
    case 1:
        CameraCullDistances(4000, 150, 135, 80, 70, 150);
        RenderSettings::fog = true;
        Parts::SetFogEnd(weather_controller, 400);
        Parts::SetShadows(weather_controller, false, false);
        QualitySettings::SetQualityLevel(1, true);
        Time::fixedDeltaTime = 0.027f;
        break;
    case 2:
    case 3:
        if (tier == 2) CameraCullDistances(4000, 150, 150, 120, 100, 420);
        else CameraCullDistances(4000, 220, 180, 100, 120, 600);
        RenderSettings::fog = true;
        Parts::SetFogEnd(weather_controller, tier == 2 ? 500 : 700);
        Parts::SetShadows(weather_controller, highShadows, highShadows);
        QualitySettings::SetAntiAliasing(Level::GetAntialiasing() == 1 ? 2 : 0);
        QualitySettings::SetQualityLevel(2, true);
        Time::fixedDeltaTime = 0.025f;
        break;
    default:
        break;
    }
    int res = Level::GetResolution();
    int dx = Level::GetDeviceResolutionX(), dy = Level::GetDeviceResolutionY();
    if (dx > 0 && dy > 0) {
        if (res == 0) Screen::SetResolution(static_cast<int>(dx * 0.65f), static_cast<int>(dy * 0.65f), true);
        else if (res == 1) Screen::SetResolution(static_cast<int>(dx * 0.75f), static_cast<int>(dy * 0.75f), true);
        else if (res == 2) Screen::SetResolution(dx, dy, true);
    }
}

void MainGameplay::CameraCullDistances(float d_main, float d_buildings, float d_traffic, float d_vegetation,
                                       float d_streetobjects, float d_roads) {
    Camera* cam = main_camera ? main_camera->GetComponent<Camera>() : nullptr;
    if (cam) {
        cam->farClipPlane = d_main;
        std::array<float, 32> d{};
        d[4] = d_buildings;
        d[8] = d_streetobjects;
        d[9] = d_vegetation;
        d[10] = d_streetobjects;
        d[11] = d_roads;
        // Layer 12 holds, 1000 m up, the minimap's marker plane: the main
        // camera draws what is near, never the minimap. Vehicle bodies and
        // their wheel models share layer 8.
        d[12] = 500;
        d[14] = d_buildings;
        d[15] = d_streetobjects;
        d[16] = d_vegetation;
        d[20] = d_traffic;
        d[23] = 200;
        d[24] = d_traffic - 50;
        d[26] = 100;
        d[27] = d_streetobjects;
        cam->SetLayerCullDistances(d);
    }
    if (Vehicle* v = CurrentVehicle()) {
        float far = Level::GetDeviceRange() > 0 ? 50.0f : 30.0f;
        if (Camera* l = v->RearCamL.get()) l->farClipPlane = far;
        if (Camera* r = v->RearCamR.get()) r->farClipPlane = far;
    }
    RenderSettings::fogStartDistance = 80;
}

// ---------------------------------------------------------------- each frame

void MainGameplay::Update() {
    if (!go) return;
    VehicleController* a = CurrentAdapter();
    if (a) {
        if (steer_left) a->steer = -1;
        if (steer_right) a->steer = 1;
    }
    if (Input::GetKeyDown(Key::Escape)) {
        paused = !paused;
        Pause(paused);
    }
    a = CurrentAdapter();
    if (!a) return;
    if (Input::GetKeyDown(Key::W)) a->gas = 1;
    if (Input::GetKeyUp(Key::W)) a->gas = 0;
    if (Input::GetKeyDown(Key::S)) a->brakeValue = 1;
    if (Input::GetKeyUp(Key::S)) a->brakeValue = 0;
    if (Input::GetKeyDown(Key::A)) a->steer = -1;
    if (Input::GetKeyUp(Key::A)) a->steer = 0;
    if (Input::GetKeyDown(Key::D)) a->steer = 1;
    if (Input::GetKeyUp(Key::D)) a->steer = 0;
}

void MainGameplay::LateUpdate() {
    if (!go) return;
    RefreshHud();
}

void MainGameplay::RefreshWheelTimer() {
    if (!swheel_set && Time::time - last_update_swheel > 2.0f) {
        if (Level::GetDrivingMode() == 2)
            Parts::ShowWheel(ui_steering_wheel, true);
        swheel_set = true;
    }
}

void MainGameplay::RefreshHud() {
    const float now = Time::time;
    Vehicle* v = CurrentVehicle();
    VehicleController* a = v ? v->vehicleController.get() : nullptr;
    Drivetrain* dt = a ? a->drivetrain() : nullptr;

    // 1. Forward gear once the driving popup has been answered.
    if (!fwgearset && now - last_update_fwgear > 0.1f && Level::GetSetDrivingPopup() == 1) {
        if (Level::GetGear() == 1 && Level::GetDrivingMode() != 3) AutoGearSwitch(1);
        fwgearset = true;
    }
    // 2. The running engine sounds follow the ignition.
    if (ignited_engine && now - engine_last_update > 2.0f) {
        ignited_engine = false;
        if (v) v->SetEngineSounds(true);
    }
    // 3. Gearbox mode.
    if (dt) {
        if (transmission_mode == 2) { dt->automatic = false; dt->autoClutch = false; }
        else if (transmission_mode == 1) dt->automatic = false;
    }
    // 4. Reverse gear held.
    if (gear_reverse && dt && dt->gear() != 0 && a) a->GearReverse();
    // 5. Engine and get-out buttons.
    float kmh = a ? a->vehicleSpeed_Km : 0.0f;
    Show(btn_engine, !(kmh > 2.0f));
    Show(btn_get_out, !driver_exist && kmh < 3.0f);
    if (driver_exist && v) {
        GameObject* d = driver.get();
        Show(btn_get_out2, d && Vector3::Distance(d->transform()->position(), v->transform()->position()) < 8.0f);
    }
    // 6. The on-screen wheel appears 2 s after play begins.
    RefreshWheelTimer();
    // 7. Minimap marker and the clouds.
    if (Minimap* mm = minimap.get(); mm && v) {
        if (Transform* truck = mm->gps_truck.get()) {
            GameObject* icon = v->icon_minimap_instance.get();
            truck->SetPosition(icon ? icon->transform()->position() : v->transform()->position());
            truck->SetRotation(Quaternion::Euler(0, v->transform()->eulerAngles().y, 0));
        }
    }
    if (Transform* clouds = cloud_parent.get(); clouds && main_camera)
        clouds->SetPosition(main_camera->transform()->position());
    // 8. Clock, rewritten when the minute changes.
    {
        float hour = Parts::Hour(weather_controller, Level::GetGameTime());
        int minuteOfDay = std::isfinite(hour) ? static_cast<int>(hour * 100) : 0;
        if (minuteOfDay != shown_minutes_) {
            shown_minutes_ = minuteOfDay;
            SetLabel(val_time.get(), Clock24());
        }
    }
    // 9. Speed in the chosen unit, smoothed.
    if (a) {
        float target = static_cast<float>(static_cast<int>(a->vehicleSpeed));
        vehicle_speed = Mathf::Lerp(vehicle_speed, target, Mathf::Clamp01(3.0f * Time::deltaTime));
    }
    SetNumber(val_speed.get(), static_cast<int>(vehicle_speed), shown_speed_, "");
    // 10. Fuel.
    if (v && v->engine_on) {
        if (UIProgressBar* bar = progress_fuel.get()) bar->SetValue(v->fuel_percent);
        SetNumber(val_progress_fuel.get(), static_cast<int>(v->fuel_percent * 100), shown_fuel_, "%");
    } else {
        SetNumber(val_progress_fuel.get(), 0, shown_fuel_, "%");
    }
    // 11. Work progress.
    RefreshWorkProgress(v);
    // 12. Fade the cover out.
    if (fade_to_transparent) {
        if (UIRect* cover = load_transition.get()) StartRoutine(FadeOuter(cover, 1.0f));
        fade_to_transparent = false;
    }
    // 13. Half a second after the opening: sound, engine, cover, tour.
    if (!doneOnce && now - initial_last_update > 0.5f) {
        doneOnce = true;
        Parts::PauseAll(false);
        Parts::SetMasterVolume(Level::GetVolume());
        StartStopEngine(true);
        fade_to_transparent = true;
        if (Tutorial::NotBegun()) {
            if (main_camera) main_camera->ExteriorCamera();
            if (CinematicIntro* tour = cinematic_intro.get()) {
                if (v) tour->transform()->SetPositionAndRotation(v->transform()->position(), v->transform()->rotation());
                tour->Initiate();
            }
        }
        SetGUISteering();
    }
    // 14. The wheel timer once more.
    RefreshWheelTimer();
    // 15. Fuel point: the offer follows once the engine is off.
    if (current_point_id != 0 && v && !v->engine_on) {
        if (current_point_id == 1) PointFuel();
        current_point_id = 0;
    }
    // 16. End of refuelling.
    if (refilling && now - last_update_timer > 5.0f) {
        Parts::Stop(fuel_refill_audio);
        refilling = false;
        HideFlyPanel(Panel_Fuel_Wait, true);
        HideMainPanels(true);
        SaveGame();
    }
    // 17. Work button.
    if (v && v->current_farm && v->trailer) {
        showWorkButton(true);
        SetColor(work_button_sprite, v->working ? color_green : color_white);
    } else {
        showWorkButton(false);
    }
    // 18. Handbrake and auto-drive sprites.
    if (v) {
        SetColor(sprite_handbrake, v->handbrake ? color_green : color_white);
        SetColor(autodrive_sprite, v->auto_driving ? color_green : color_white);
    }
    // 19. Detach button.
    Show(detach_button, v && v->trailer);
    // 20. Money.
    int money = Level::GetMoney();
    if (money != shown_money_) {
        shown_money_ = money;
        SetLabel(total_money_label.get(), MoneyText::Format(money));
    }
}

void MainGameplay::RefreshWorkProgress(Vehicle* v) {
    UIProgressBar* bar = progress_work.get();
    if (!v) {
        if (bar) bar->gameObject()->SetActive(false);
        return;
    }
    bool set = false;
    float value = 0;
    Trailer* t = Trailer::Of(v->trailer.get());
    if (v->isCombine()) {
        value = v->GetCombineProgress();
        set = true;
    } else if (v->working) {
        if (bar) bar->gameObject()->SetActive(true);
        if (WorkField* f = v->current_farm.get()) {
            value = static_cast<float>(Level::GetFarmPaintedPixels(f->farm_id) * 100 / kFullPixels) * 0.01f;
            set = true;
        } else {
            return;  // bar and label stay as they are this frame
        }
    } else if (t && Trailer::IsGrainTrailer(t->trailer_id)) {
        value = t->LoadPercent();
        set = true;
    }
    if (!set) {
        if (bar) bar->gameObject()->SetActive(false);
        return;
    }
    if (bar) {
        bar->gameObject()->SetActive(true);
        bar->SetValue(value);
    }
    SetNumber(val_progress_work.get(), static_cast<int>(value * 100), shown_work_, "%");
}

void MainGameplay::SetLabel(UILabel* label, std::string_view text) {
    if (label) label->SetText(text);
}

void MainGameplay::SetNumber(UILabel* label, int value, int& shown, const char* suffix) {
    if (!label || value == shown) return;
    shown = value;
    char buf[24];
    int n = std::snprintf(buf, sizeof buf, "%d%s", value, suffix);
    label->SetText(std::string_view(buf, static_cast<size_t>(n > 0 ? n : 0)));
}

// ---------------------------------------------------------------- HUD groups

void MainGameplay::HideMainPanels(bool on) {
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
    if (Level::GetDrivingMode() == 2)
        Parts::ShowWheel(ui_steering_wheel, on);
}

void MainGameplay::SetGUISteering() {
    int mode = Level::GetDrivingMode();
    switch (mode) {
    case 0:
        Show(Container_SteeringButtons, false);
        Parts::EnableWheel(ui_steering_wheel, false);
        break;
    case 1:
        Show(Container_SteeringButtons, true);
        Parts::EnableWheel(ui_steering_wheel, false);
        break;
    case 2:
        Show(Container_SteeringButtons, false);
        if (swheel_set) {
            Parts::EnableWheel(ui_steering_wheel, true);
        } else {
            Parts::EnableWheel(ui_steering_wheel, false);
            last_update_swheel = Time::time;
        }
        break;
    case 3:
        Show(Container_SteeringButtons, false);
        break;
    default:
        break;
    }
    bool sliders = Level::GetSliderPedals() != 0;
    Show(container_sliderpedals, sliders);
    Show(container_normalpedals, !sliders);
    Vehicle* v = CurrentVehicle();
    Drivetrain* dt = v && v->vehicleController ? v->vehicleController->drivetrain() : nullptr;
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
    for (const Ref<FlyPanel>* p : panels) {
        if (visible) ShowFlyPanel(*p, true);
        else HideFlyPanel(*p, true);
    }
}

void MainGameplay::showWorkButton(bool ok) {
    Vehicle* v = CurrentVehicle();
    UISprite* chosen = nullptr;
    if (ok && v) {
        Implement* t = v->trailer.get();
        int id = t ? t->trailer_id : -1;
        if (v->isTractor && t) {
            if (id >= 10 && id <= 12) chosen = work_button_sprite2.get();
            else if (id <= 9 || id >= 16) chosen = work_button_sprite0.get();
        } else if (v->isCombine()) {
            chosen = work_button_sprite1.get();
        }
    }
    if (!chosen) {
        Show(work_button, false);
        Show(autodrive_button, false);
        return;
    }
    Show(work_button, true);
    Show(autodrive_button, true);
    for (UISprite* s : {work_button_sprite0.get(), work_button_sprite1.get(), work_button_sprite2.get()})
        if (s) s->gameObject()->SetActive(s == chosen);
    work_button_sprite = chosen;
}

void MainGameplay::showDetachButton(bool ok) { Show(detach_button, ok); }
void MainGameplay::ShowSeedTypePanel() { ShowFlyPanel(Panel_SeedType, true); }
void MainGameplay::HideSeedTypePanel() { HideFlyPanel(Panel_SeedType, true); }

// ---------------------------------------------------------------- fades

Routine MainGameplay::FadeOuter(UIRect* w, float durationInSeconds) {
    Ref<UIRect> widget = w;
    if (!widget) co_return;
    float a0 = widget->alpha;
    float t = 0;
    while (t < durationInSeconds) {
        if (!widget) co_return;
        widget->alpha = a0 + (0 - a0) * Mathf::Clamp01(t / durationInSeconds);
        t += Time::deltaTime;
        co_await NextFrame{};
    }
    if (!widget) co_return;
    widget->alpha = 0;
    widget->gameObject()->SetActive(false);
}

Routine MainGameplay::FadeOuter2(UIRect* w, float durationInSeconds) {
    Ref<UIRect> widget = w;
    if (!widget) co_return;
    float a0 = widget->alpha;
    float t = 0;
    while (t < durationInSeconds) {
        if (!widget) co_return;
        widget->alpha = a0 + (0 - a0) * Mathf::Clamp01(t / durationInSeconds);
        t += Time::deltaTime;
        co_await NextFrame{};
    }
    if (widget) widget->alpha = 0;
}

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
    UIRect* cover = load_transition.get();
    if (cover) cover->gameObject()->SetActive(true);
    StartRoutine(LoadMainMenu(cover, 1.0f));
}

Routine MainGameplay::LoadMainMenu(UIRect* w, float durationInSeconds) {
    Ref<UIRect> widget = w;
    float t = 0;
    while (t < durationInSeconds) {
        if (widget) widget->alpha = Mathf::Clamp01(t / durationInSeconds);
        t += 0.05f;  // a fixed step a frame: the fade also runs while paused
        co_await NextFrame{};
    }
    if (widget) widget->alpha = 1;
    Level::loadGame = 0;
    Engine::Get().LoadScene("LoadGameplay");
}

// ---------------------------------------------------------------- roster

void MainGameplay::SetupSpawnedVehicle(Vehicle& v) {
    v.main = this;
    if (VehicleController* a = v.vehicleController.get()) {
        a->gas = 0;
        a->GearForward();
    }
}

Transform* MainGameplay::StartSpawnPoint(int index) const {
    Map* m = map.get();
    if (!m || index < 0 || static_cast<size_t>(index) >= m->spawnpoints_start.size()) return nullptr;
    return m->spawnpoints_start[static_cast<size_t>(index)].get();
}

void MainGameplay::SpawnStartingVehicles() {
    for (const StartItem& item : kStartingSet) {
        const Prefab* p = Resources::Load(item.resource);
        if (!p) {
            Log::Warn("gameplay: starting vehicle '{}' is missing; skipped", item.resource);
            continue;
        }
        Transform* at = StartSpawnPoint(item.spawn);
        if (!at) Log::Warn("gameplay: no start spawn point {}; '{}' placed at the origin", item.spawn, item.resource);
        Vector3 pos = at ? at->position() : Vector3{};
        Quaternion rot = at ? at->rotation() : Quaternion{};
        GameObject* go = Instantiate(p, pos, rot);
        if (!go) continue;
        if (Vehicle* v = go->GetComponent<Vehicle>()) {
            vehicles.emplace_back(v);
            SetupSpawnedVehicle(*v);
        } else if (Trailer* t = go->GetComponent<Trailer>()) {
            machineries.emplace_back(t);
            SetBody(*t, true);
        } else {
            Log::Warn("gameplay: '{}' is neither a vehicle nor an implement", item.resource);
        }
    }
}

void MainGameplay::PlaceFromSave(Component& c, int id) {
    Vector3 pos = Level::GetVehiclePos(id);
    Vector3 rot = Level::GetVehicleRot(id);
    if (!Finite(pos) || !Finite(rot)) {
        Transform* at = RescuePointFor(c, id);
        Log::Warn("gameplay: saved place of vehicle {} is not a number; put at its rescue point", id);
        pos = at ? at->position() : Vector3{};
        rot = at ? at->eulerAngles() : Vector3{};
    }
    c.transform()->SetPositionAndRotation(pos, Quaternion::Euler(rot));
}

Transform* MainGameplay::RescuePointFor(Component& c, int id) const {
    Map* m = map.get();
    if (!m || m->rescue_points.empty()) return nullptr;
    int index = RosterTable::RescuePoint(id, c.GetComponent<Vehicle>() != nullptr);
    if (static_cast<size_t>(index) >= m->rescue_points.size()) index = 0;
    return m->rescue_points[static_cast<size_t>(index)].get();
}

void MainGameplay::SpawnSavedItems() {
    for (int id = 0; id < kSavedIdScan; ++id) {
        if (Level::GetOwnedVehicle(id) != 1) continue;
        std::string name = GetVehicleByID(id);
        if (name.empty()) {
            Log::Warn("gameplay: owned id {} names no vehicle; skipped", id);
            continue;
        }
        const Prefab* p = Resources::Load("Vehicles/" + name);
        if (!p) {
            Log::Warn("gameplay: owned vehicle 'Vehicles/{}' is missing; skipped", name);
            continue;
        }
        GameObject* go = Instantiate(p, Vector3{}, Quaternion{});
        if (!go) continue;
        if (Vehicle* v = go->GetComponent<Vehicle>()) {
            vehicles.emplace_back(v);
            v->main = this;
            PlaceFromSave(*v, v->veh_id);
            if (VehicleController* a = v->vehicleController.get()) {
                a->gas = 0;
                a->GearForward();
            }
            SetBody(*v, false);
            float fuel = static_cast<float>(Level::GetVehicleFuel(v->veh_id));
            v->current_fuel_left = Mathf::Clamp(fuel, 0.0f, v->fuel_tank_capacity);
            if (v->isCombine()) {
                float tank = static_cast<float>(Level::GetProgressCombine(v->veh_id));
                v->combine_harvest_progress = Mathf::Clamp(tank, 0.0f, v->combine_capacity);
            }
        } else if (Trailer* t = go->GetComponent<Trailer>()) {
            machineries.emplace_back(t);
            SetBody(*t, true);
            PlaceFromSave(*t, t->trailer_id);
            if (Trailer::IsGrainTrailer(t->trailer_id)) {
                float load = static_cast<float>(Level::GetProgressTrailer(t->trailer_id));
                t->percent_loaded = Mathf::Clamp(load, 0.0f, t->trailer_load_capacity);
            }
        } else {
            Log::Warn("gameplay: 'Vehicles/{}' is neither a vehicle nor an implement", name);
        }
    }
}

Transform* MainGameplay::SearchFreeSpawnPoint() {
    Map* m = map.get();
    if (!m) return nullptr;
    for (const Ref<Transform>& p : m->spawnpoints_new_purchased) {
        if (!p) continue;
        BuyPosition* b = p->GetComponent<BuyPosition>();
        if (b && !b->isBusy) return p.get();
    }
    return nullptr;
}

void MainGameplay::SpawnVehicle(int v_id) {
    Transform* p = SearchFreeSpawnPoint();
    Vector3 pos;
    Quaternion rot;
    if (p) {
        pos = p->position();
        rot = p->rotation();
    } else if (Map* m = map.get(); m && !m->spawnpoints_new_purchased.empty() && m->spawnpoints_new_purchased[0]) {
        // Every purchase spot is taken: the new machine stands above the first.
        Transform* first = m->spawnpoints_new_purchased[0].get();
        pos = first->position() + Vector3{0, 4, 0};
        rot = first->rotation();
        Log::Warn("gameplay: every purchase spot is taken; vehicle {} placed above the first", v_id);
    }
    std::string name = GetVehicleByID(v_id);
    const Prefab* prefab = name.empty() ? nullptr : Resources::Load("Vehicles/" + name);
    if (!prefab) {
        Log::Warn("gameplay: bought vehicle {} has no resource", v_id);
        Pause(false);
        return;
    }
    GameObject* go = Instantiate(prefab, pos + Vector3{0, 1, 0}, rot);
    if (go) {
        if (Vehicle* v = go->GetComponent<Vehicle>()) {
            vehicles.emplace_back(v);
            v->main = this;
            if (VehicleController* a = v->vehicleController.get()) {
                a->handbrakeValue = 0;
                a->GearForward();
            }
            currVehicle = static_cast<int>(vehicles.size()) - 1;
            enableDisableWheels(currVehicle);
            if (CameraController* cam = main_camera.get()) cam->SwitchVehicle(v->GetComponent<VehicleCameras>());
        } else if (Trailer* t = go->GetComponent<Trailer>()) {
            machineries.emplace_back(t);
            go->transform()->SetPosition(pos);
            SetBody(*t, true);
        }
    }
    Pause(false);
}

void MainGameplay::enableDisableWheels(int machine_id) {
    if (machine_id < 0 || static_cast<size_t>(machine_id) >= vehicles.size()) return;
    Vehicle* a = vehicles[static_cast<size_t>(machine_id)].get();
    if (!a) return;
    for (const Ref<Vehicle>& ref : vehicles) {
        Vehicle* v = ref.get();
        if (!v) continue;
        if (v->veh_id == a->veh_id) {
            if (v->current_fuel_left > 0 && v->engine_on) v->SetEngineSounds(true);
            v->SetWheelsEnabled(true);
        } else if (v->auto_driving) {
            v->SetEngineSounds(false);
        } else {
            v->SetWheelsEnabled(false);
            v->SetEngineSounds(false);
        }
    }
}

void MainGameplay::SwitchActiveVehicle() {
    if (vehicles.empty()) return;
    if (Vehicle* old = CurrentVehicle()) old->SwitchMirrors(false);
    currVehicle = (currVehicle + 1) % static_cast<int>(vehicles.size());
    Vehicle* v = CurrentVehicle();
    if (!v) return;
    if (VehicleController* a = v->vehicleController.get()) a->handbrakeValue = 0;
    v->Headlights(0);
    enableDisableWheels(currVehicle);
    if (CameraController* cam = main_camera.get()) {
        cam->veh_cameras = v->GetComponent<VehicleCameras>();
        cam->UpdateTargets();
    }
    if (Level::GetRenderMirrors() == 1) v->SwitchMirrors(true);
    Tutorial::Advance(this, TutorialEvent::VehicleSwitched);
}

void MainGameplay::SaveGame() {
    Level::SetSavedOnce(1);
    if (Parts::HasWeather(weather_controller)) {
        float hour = Parts::Hour(weather_controller, 7.0f);
        if (std::isfinite(hour)) Level::SetGameTime(hour);
    }
    for (const Ref<Vehicle>& ref : vehicles) {
        Vehicle* v = ref.get();
        if (!v) continue;
        Vector3 pos = v->transform()->position();
        Vector3 rot = v->transform()->eulerAngles();
        if (Finite(pos) && Finite(rot)) {
            Level::SetVehiclePos(v->veh_id, pos);
            Level::SetVehicleRot(v->veh_id, rot);
        } else {
            Log::Warn("gameplay: vehicle {} has no valid place; its last saved place is kept", v->veh_id);
        }
        if (std::isfinite(v->current_fuel_left)) Level::SetVehicleFuel(v->veh_id, static_cast<int>(v->current_fuel_left));
        if (v->isCombine() && std::isfinite(v->combine_harvest_progress))
            Level::SetProgressCombine(v->veh_id, static_cast<int>(v->combine_harvest_progress));
    }
    for (const Ref<Trailer>& ref : machineries) {
        Trailer* t = ref.get();
        if (!t) continue;
        Vector3 pos = t->transform()->position();
        Vector3 rot = t->transform()->eulerAngles();
        if (Finite(pos) && Finite(rot)) {
            Level::SetVehiclePos(t->trailer_id, pos);
            Level::SetVehicleRot(t->trailer_id, rot);
        }
        if (Trailer::IsGrainTrailer(t->trailer_id) && std::isfinite(t->percent_loaded))
            Level::SetProgressTrailer(t->trailer_id, static_cast<int>(t->percent_loaded));
    }
    Level::SetLastDrivingVehicle(currVehicle);
    if (Map* m = map.get())
        for (const Ref<Farm>& f : m->farms)
            if (Farm* farm = f.get()) {
                farm->SavePlantsStatus();
                farm->SaveControlTexture();
            }
}

void MainGameplay::Pause(bool on) {
    paused = on;
    if (on) {
        Time::timeScale = 0;
        Parts::PauseAll(true);
        SaveGame();
        HideMainPanels(false);
        Show(Pause_Holder, true);
        if (PauseMenu* pm = pause_menu.get()) pm->SetPanel(0);
        HidePointsPanels(false);
        Parts::ShowWheel(ui_steering_wheel, false);
    } else {
        Show(Pause_Holder, false);
        HideMainPanels(true);
        SetGUISteering();
        Time::timeScale = 1;
        Parts::PauseAll(false);
    }
}

// ---------------------------------------------------------------- driving actions

void MainGameplay::StartStopEngine(bool start) {
    Vehicle* v = CurrentVehicle();
    if (!v) return;
    VehicleController* a = v->vehicleController.get();
    if (!start) {
        v->engine_on = false;
        v->SetEngineSounds(false);
        Parts::Play(v->stop_engine);
        v->CruiseControl(false);
        if (a) {
            a->gas = 0;
            a->handbrakeValue = 1;
        }
        v->Headlights(0);
        headlights_phase = 0;
        Show(headlights_off, true);
        Show(headlights_low, false);
        Show(headlights_high, false);
        return;
    }
    if (v->current_fuel_left > 0) {
        ignited_engine = true;
        v->engine_on = true;
        Parts::Play(v->start_engine);
        engine_last_update = Time::time;
        if (a) {
            a->handbrakeValue = 0;
            if (Drivetrain* dt = a->drivetrain(); dt && dt->rpm() < 100) a->start_engine = true;
        }
        return;
    }
    if (!Parts::IsPlaying(sound_engine_start_fail)) Parts::Play(sound_engine_start_fail);
}

void MainGameplay::AutoGearSwitch(int g) {
    VehicleController* a = CurrentAdapter();
    if (g == -1) {
        gear_reverse = true;
        if (a) a->GearReverse();
        Show(gear_reverse_sprite, true);
        Show(gear_forward_sprite, false);
    } else if (g == 1) {
        gear_reverse = false;
        if (a) a->GearForward();
        Show(gear_forward_sprite, true);
        Show(gear_reverse_sprite, false);
    }
}

void MainGameplay::HeadlightsPhase() {
    headlights_phase = (headlights_phase + 1) % 3;
    if (Vehicle* v = CurrentVehicle()) v->Headlights(headlights_phase);
    Show(headlights_off, headlights_phase == 0);
    Show(headlights_low, headlights_phase == 1);
    Show(headlights_high, headlights_phase == 2);
}

void MainGameplay::TurnSignals(int dir) {
    Vehicle* v = CurrentVehicle();
    if (!v || (dir != -1 && dir != 1)) return;
    bool sameSideOn = (dir == -1 && v->leftBlinkers) || (dir == 1 && v->rightBlinkers);
    v->TurnSignals(sameSideOn ? 0 : dir);
}

void MainGameplay::PointFuel() {
    Vehicle* v = CurrentVehicle();
    if (!v) return;
    if (v->engine_on) {
        current_point_id = 1;
        ShowFlyPanel(Panel_Fuel_0, true);
    } else {
        HideMainPanels(false);
        HideFlyPanel(Panel_Fuel_0, true);
        ShowFlyPanel(Panel_Fuel_1, true);
    }
}

void MainGameplay::Refill() {
    if (Level::GetMoney() <= 1000) return;
    Level::AddMoney(-1000);
    Parts::Play(fuel_refill_audio);
    last_update_timer = Time::time;
    refilling = true;
    HideFlyPanel(Panel_Fuel_1, true);
    ShowFlyPanel(Panel_Fuel_Wait, true);
    if (Vehicle* v = CurrentVehicle()) v->current_fuel_left = v->fuel_tank_capacity;
}

void MainGameplay::UnlockCurrentFarm() {
    Farm* f = CurrentFarm();
    if (!f) return;
    if (!Level::SpendMoney(f->farm_price)) return;
    f->UnlockFarm();
    HidePointsPanels(false);
}

void MainGameplay::SetSeedType(int seed_type) {
    if (Farm* f = CurrentFarm()) Level::SetSeedType(f->farm_id, seed_type);
}

void MainGameplay::DrivingModeSet() {
    Level::SetSetDrivingPopup(1);
    HideFlyPanel(Panel_DrivingMode, true);
    for (const Ref<Vehicle>& v : vehicles)
        if (v && v->vehicleController) v->vehicleController->RefreshSteeringMode();
    if (Level::GetDrivingMode() == 2)
        Parts::ShowWheel(ui_steering_wheel, false);
    HideFlyPanel(Panel_DrivingMode, true);
    HideMainPanels(true);
}

void MainGameplay::SwitchUIMirrors(bool restore_from_settings) {
    Vehicle* v = CurrentVehicle();
    int mode = 0;
    if (Level::GetRenderMirrors() == 0) {
        Show(btn_mirrors, false);
        ui_mirrors_mode = 0;
    } else {
        mode = restore_from_settings ? Level::GetMirrorsMode() : (ui_mirrors_mode + 1) % 4;
        if (mode < 0 || mode > 3) mode = 0;
        ui_mirrors_mode = mode;
    }
    Show(ui_mirror_l, mode == 2 || mode == 3);
    Show(ui_mirror_r, mode == 1 || mode == 3);
    if (Level::GetRenderMirrors() != 0) Level::SetMirrorsMode(mode);
    if (!v) return;
    RearCameraDelayer* left = v->rearcamdelayer_l.get();
    RearCameraDelayer* right = v->rearcamdelayer_r.get();
    bool hd = Level::GetDeviceRange() >= 2;
    if (mode == 0) {
        bool interior = main_camera && main_camera->curr_cam == 1;
        if (!interior) v->SwitchMirrors(false);
        if (left) left->render_camera = false;
        if (right) right->render_camera = false;
        return;
    }
    v->SwitchMirrors(true);
    if (mode == 1) {
        if (left) left->render_camera = false;
        if (right) right->DelayRendering(hd ? 0.1f : 0.25f);
    } else if (mode == 2) {
        if (right) right->render_camera = false;
        if (hd) { if (right) right->DelayRendering(0.1f); }
        else if (left) left->DelayRendering(0.25f);
    } else {
        if (hd) { if (right) right->DelayRendering(0.1f); }
        else {
            if (left) left->DelayRendering(0.25f);
            if (right) right->DelayRendering(0.25f);
        }
    }
}

void MainGameplay::ShowAnimalsPanel(bool on) {
    if (on) {
        HideMainPanels(false);
        ShowFlyPanel(Panel_Animals, true);
    } else {
        HideMainPanels(true);
        HideFlyPanel(Panel_Animals, false);
    }
}

void MainGameplay::CloseTutorialPanels() {
    bool firstOpen = !Panels_Tutorial.empty() && Parts::IsOpen(Panels_Tutorial[0]);
    if (firstOpen) {
        Tutorial::Advance(this, TutorialEvent::FirstPanelClosed);
        if (CinematicIntro* tour = cinematic_intro.get()) tour->ShowPlow();
    }
    for (const Ref<FlyPanel>& p : Panels_Tutorial)
        if (Parts::IsOpen(p)) Parts::Hide(p, true);
}

// ---------------------------------------------------------------- walking

void MainGameplay::PlayerGetOut() {
    Vehicle* v = CurrentVehicle();
    if (!v) return;
    VehicleController* a = v->vehicleController.get();
    float kmh = a ? a->vehicleSpeed_Km : 0.0f;
    if (!driver_exist && kmh < 3.0f) {
        driver_exist = true;
        HideMainPanels(false);
        ShowFlyPanel(Panel_Walking_Left, false);
        ShowFlyPanel(Panel_Walking_Right, false);
        if (const Prefab* p = Resources::Load("Driver/driver")) {
            Transform* vt = v->transform();
            Vector3 at = vt->position() + vt->right() + Vector3{-1, 0, -4};
            GameObject* d = Instantiate(p, at, vt->rotation());
            driver = d;
            driver_fps_script = Parts::WalkerOf(d);
        } else {
            Log::Warn("gameplay: 'Driver/driver' is missing; walking without a figure");
        }
        if (Transform* eye = Parts::Eye(driver_fps_script)) {
            if (CameraController* cam = main_camera.get()) {
                cam->curr_cam = 2;
                cam->UpdateTargets();
                if (CamFixed* f = cam->cam_fixed.get()) f->target = eye;
                if (CamTouchExt* e = cam->cam_exterior.get()) e->SetEnabled(false);
                if (CamFixed* f = cam->cam_fixed.get()) f->SetEnabled(true);
            }
        }
        SetBody(*v, true);
    }
    truck_driver = Parts::SeatedDriver(*v);
    Show(truck_driver, false);
}

void MainGameplay::PlayerGetIn() {
    Vehicle* v = CurrentVehicle();
    GameObject* d = driver.get();
    if (!v || !d) return;
    if (Vector3::Distance(d->transform()->position(), v->transform()->position()) >= 8.0f) return;
    driver_exist = false;
    HideMainPanels(true);
    HideFlyPanel(Panel_Walking_Left, false);
    HideFlyPanel(Panel_Walking_Right, false);
    Destroy(d);
    driver.reset();
    driver_fps_script.reset();
    if (CameraController* cam = main_camera.get()) {
        if (CamTouchExt* e = cam->cam_exterior.get()) e->SetEnabled(true);
        if (CamFixed* f = cam->cam_fixed.get()) f->SetEnabled(false);
        cam->UpdateTargets();
    }
    Show(truck_driver, true);
    SetBody(*v, false);
}

void MainGameplay::SliderGas() {
    if (VehicleController* a = CurrentAdapter())
        if (UISlider* s = slider_gas.get()) a->gas = 1 - s->value();
}

void MainGameplay::SliderBrake() {
    if (VehicleController* a = CurrentAdapter())
        if (UISlider* s = slider_brake.get()) a->brakeValue = 1 - s->value();
}

void MainGameplay::Joystick_Driver(const Vector2& delta) {
    Parts::SetWalk(driver_fps_script, delta.x, delta.y);
}

void MainGameplay::Joystick_Camera(const Vector2& delta) {
    Transform* body = Parts::WalkerTransform(driver_fps_script);
    if (!body) return;
    body->Rotate(Vector3{0, delta.x, 0});
    rotateVertical = Mathf::Clamp(rotateVertical - delta.y, -30.0f, 30.0f);
    if (Transform* eye = Parts::Eye(driver_fps_script)) eye->SetEulerAngles({rotateVertical, eye->eulerAngles().y, 0});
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
    return Panel_Animals;
}

void MainGameplay::ShowPanel(HudPanel panel) { ShowFlyPanel(PanelOf(panel), true); }
bool MainGameplay::IsPanelShown(HudPanel panel) const { return Parts::IsOpen(PanelOf(panel)); }

void MainGameplay::ShowTutorialPanel(int index) {
    if (index >= 0 && static_cast<size_t>(index) < Panels_Tutorial.size())
        ShowFlyPanel(Panels_Tutorial[static_cast<size_t>(index)], true);
}

void MainGameplay::ShowTutorialStep(const TutorialStep& step) {
    ShowTutorialPanel(step.panel);
    Transform* at = nullptr;
    auto lastMachine = [this](int id) {
        Transform* found = nullptr;
        for (const Ref<Trailer>& t : machineries)
            if (t && t->trailer_id == id) found = t->transform();
        return found;
    };
    switch (step.target) {
    case TutorialTarget::None: break;
    case TutorialTarget::Field0:
    case TutorialTarget::Field1:
        if (Map* m = map.get())
            if (Farm* f = m->GetFarm(step.target == TutorialTarget::Field0 ? 0 : 1)) at = f->transform();
        break;
    case TutorialTarget::MachineAt4:
        if (machineries.size() > 4 && machineries[4]) at = machineries[4]->transform();
        break;
    case TutorialTarget::LastMachine20: at = lastMachine(20); break;
    case TutorialTarget::LastMachine13: at = lastMachine(13); break;
    case TutorialTarget::SecondVehicle:
        if (vehicles.size() > 1 && vehicles[1]) at = vehicles[1]->transform();
        break;
    case TutorialTarget::FirstSellPoint:
        if (Map* m = map.get(); m && !m->sellpoints.empty()) at = m->sellpoints[0].get();
        break;
    }
    if (at) NewDestination(at->position());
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
        if (e.loaded) ShowPanel(HudPanel::WoodHays);
        break;
    }
}

void MainGameplay::OnPointLeft(const PointLeft& e) {
    if (e.point == WorldPoint::Water) Parts::Stop(sound_watersplash);
}

void MainGameplay::OnFieldOffered(const FieldOffered& e) {
    SetLabel(val_unlock_farm_price.get(), MoneyText::Price(e.price));
    ShowPanel(HudPanel::UnlockCurrentFarm);
}

void MainGameplay::OnDestroy() {
    if (global_go && go) global_go = false;
}

} // namespace furrow
