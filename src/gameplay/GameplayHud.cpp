/*
 * Pushes the state of the driven vehicle, the clock and the saved settings into the widgets that
 * Configure reads from the scene entry. Nothing here runs by itself: a controller calls the
 * per-frame methods and the on-request ones, and money, speed unit, device range and mirror
 * settings are fetched from Level rather than passed in. The number, money, gear and clock writers
 * remember the value they last wrote, so a label is set again only when that value changes. The
 * mirror code treats a device range of 2 or more as HD, both for the textures and for the redraw
 * timing.
 */
#include "gameplay/GameplayHud.h"
#include "cameras/Minimap.h"
#include "fieldwork/Trailer.h"
#include "gameplay/GameplayParts.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/vehiclephysics/Drivetrain.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/Material.h"
#include "platform/render/scene/RenderTexture.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"
#include "save/Level.h"
#include "session/MoneyText.h"
#include "vehicles/Implement.h"
#include "vehicles/RearCameraDelayer.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleController.h"
#include "vehicles/WorkField.h"
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace furrow {

namespace {

using Parts = GameplayParts;

void SetColor(const Ref<UISprite>& s, const Color& c) {
    if (UISprite* sp = s.get()) sp->SetColor(c);
}
// The entry is read as a plain Texture and then narrowed. A missing or unreadable key leaves `out`
// untouched, while a texture of another kind empties it and reports an error against the key.
void ReadRenderTexture(Config& cfg, const char* key, std::shared_ptr<RenderTexture>& out) {
    std::shared_ptr<Texture> t;
    if (!Texture::Read(cfg, key, t) || !t) return;
    out = std::dynamic_pointer_cast<RenderTexture>(t);
    if (!out) cfg.Error(std::string(key) + ": expected a render texture");
}

} // namespace

// The steering wheel goes through GameplayParts because its type is only forward-declared for this
// file. Colours missing from the entry depend on what Config does with them; the header gives
// green, white and red as starting values.
void GameplayHud::Configure(Config& cfg) {
    cfg.Read("Container_SteeringButtons", Container_SteeringButtons);
    Parts::Read(cfg, "ui_steering_wheel", ui_steering_wheel);
    cfg.Read("container_normalpedals", container_normalpedals);
    cfg.Read("container_sliderpedals", container_sliderpedals);
    cfg.Read("container_manualgears", container_manualgears);
    cfg.Read("val_gear", val_gear);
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
    Material::Read(cfg, "mat_mirror_l", mat_mirror_l);
    Material::Read(cfg, "mat_mirror_r", mat_mirror_r);
    ReadRenderTexture(cfg, "mirror_l", mirror_l);
    ReadRenderTexture(cfg, "mirror_r", mirror_r);
    ReadRenderTexture(cfg, "mirror_l_hd", mirror_l_hd);
    ReadRenderTexture(cfg, "mirror_r_hd", mirror_r_hd);
}

// ---------------------------------------------------------------- each frame

void GameplayHud::ShowEngineAndGetOut(const Vehicle* v, bool driverOut, const GameObject* driver) {
    // Without a vehicle or controller the speed counts as 0, so the engine button shows. At 2.5
    // the engine button is already hidden while get-out still shows, because their limits are 2
    // and 3.
    const VehicleController* a = v ? v->vehicleController.get() : nullptr;
    float kmh = a ? a->vehicleSpeed_Km : 0.0f;
    Parts::SetActive(btn_engine, !(kmh > 2.0f));
    Parts::SetActive(btn_get_out, !driverOut && kmh < 3.0f);
    // The get-in button is touched only while the driver is out and a vehicle exists. It needs the
    // driver object to be less than 8 units from the vehicle; in other cases it keeps its last
    // state.
    if (driverOut && v)
        Parts::SetActive(btn_get_out2,
             driver && Vector3::Distance(driver->transform()->position(), v->transform()->position()) < 8.0f);
}

void GameplayHud::MoveMinimapMarker(Minimap* mm, const Vehicle* v) {
    if (!mm || !v) return;
    Transform* truck = mm->gps_truck.get();
    if (!truck) return;
    // The marker follows the vehicle's own minimap icon where there is one and the vehicle itself
    // otherwise. Only the yaw is copied, so pitch and roll on a slope never tilt the marker.
    GameObject* icon = v->icon_minimap_instance.get();
    truck->SetPosition(icon ? icon->transform()->position() : v->transform()->position());
    truck->SetRotation(Quaternion::Euler(0, v->transform()->eulerAngles().y, 0));
}

void GameplayHud::WriteClock(float hour) {
    // Despite its name this counts hundredths of an hour: 13.5 gives 1350. A hundredth is 36
    // seconds, so two steps can fall in the same minute and write the same text twice. An hour
    // that is not finite counts as 0, matching Clock24Text.
    int minuteOfDay = std::isfinite(hour) ? static_cast<int>(hour * 100) : 0;
    if (minuteOfDay == shown_minutes_) return;
    shown_minutes_ = minuteOfDay;
    SetLabel(val_time.get(), Clock24Text(hour));
}

void GameplayHud::WriteSpeed(const VehicleController* a, float deltaTime) {
    if (a) {
        // The target is cut to a whole number before easing, so small wobbles in the real speed
        // don't stir the label. With a frame of 0.1 s the factor is 0.3, which takes a shown 0 to
        // 6 when the target is 20. The clamp stops a long frame from overshooting. Without a
        // controller the smoothed speed stays where it was.
        float target = static_cast<float>(static_cast<int>(a->vehicleSpeed));
        vehicle_speed = Mathf::Lerp(vehicle_speed, target, Mathf::Clamp01(3.0f * deltaTime));
    }
    SetNumber(val_speed.get(), static_cast<int>(vehicle_speed), shown_speed_, "");
}

void GameplayHud::WriteFuel(const Vehicle* v) {
    // The fuel is a fraction, so 0.5 fills half the bar and reads 50%. With the engine off, or no
    // vehicle, only the label drops to 0%; the bar keeps its last value.
    if (v && v->engine_on) {
        if (UIProgressBar* bar = progress_fuel.get()) bar->SetValue(v->fuel_percent);
        SetNumber(val_progress_fuel.get(), static_cast<int>(v->fuel_percent * 100), shown_fuel_, "%");
    } else {
        SetNumber(val_progress_fuel.get(), 0, shown_fuel_, "%");
    }
}

void GameplayHud::WriteWorkProgress(const Vehicle* v) {
    UIProgressBar* bar = progress_work.get();
    if (!v) {
        if (bar) bar->gameObject()->SetActive(false);
        return;
    }
    bool set = false;
    float value = 0;
    // The order of the cases matters: a combine shows its own progress even while working, a
    // working vehicle shows its field, and a grain trailer's load shows only when neither applies.
    // If no case matches, the bar is hidden and the label text is left alone.
    const Trailer* t = Trailer::Of(v->trailer.get());
    if (v->isCombine()) {
        value = v->GetCombineProgress();
        set = true;
    } else if (v->working) {
        if (bar) bar->gameObject()->SetActive(true);
        if (const WorkField* f = v->current_farm.get()) {
            // Whole percent first, then a fraction: 27500 painted pixels times 100 over 55000 is
            // 50, which becomes 0.5 for the bar and 50% for the label. The 64-bit product keeps
            // the multiplication by 100 from overflowing an int.
            value = static_cast<float>(std::int64_t(Level::GetFarmPaintedPixels(f->farm_id)) * 100 / kFullPixels) * 0.01f;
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

void GameplayHud::ShowWorkButton(const Vehicle* v) {
    if (v && v->current_farm && v->trailer) {
        // This call must come before the tint, since it picks which sprite work_button_sprite
        // refers to. A field and a hitched implement are both required, also for a combine.
        showWorkButton(true, v);
        SetColor(work_button_sprite, v->working ? color_green : color_white);
    } else {
        showWorkButton(false, v);
    }
}

void GameplayHud::showWorkButton(bool ok, const Vehicle* v) {
    UISprite* chosen = nullptr;
    if (ok && v) {
        const Implement* t = v->trailer.get();
        int id = t ? t->trailer_id : -1;
        if (v->isTractor && t) {
            // Tractor implements with ids 10 to 12 use sprite 2, and those up to 9 or from 16 use
            // sprite 0. Ids 13 to 15 match nothing, so for them both buttons are hidden below.
            if (id >= 10 && id <= 12) chosen = work_button_sprite2.get();
            else if (id <= 9 || id >= 16) chosen = work_button_sprite0.get();
        } else if (v->isCombine()) {
            chosen = work_button_sprite1.get();
        }
    }
    // Reached when no sprite fits, and also when the fitting one is not configured. The work and
    // auto-drive buttons go together, and work_button_sprite keeps its earlier choice.
    if (!chosen) {
        Parts::SetActive(work_button, false);
        Parts::SetActive(autodrive_button, false);
        return;
    }
    Parts::SetActive(work_button, true);
    Parts::SetActive(autodrive_button, true);
    for (UISprite* s : {work_button_sprite0.get(), work_button_sprite1.get(), work_button_sprite2.get()})
        if (s) s->gameObject()->SetActive(s == chosen);
    work_button_sprite = chosen;
}

void GameplayHud::ColourHandbrakeAndAutodrive(const Vehicle* v) {
    if (!v) return;
    SetColor(sprite_handbrake, v->handbrake ? color_green : color_white);
    SetColor(autodrive_sprite, v->auto_driving ? color_green : color_white);
}

void GameplayHud::ShowDetachButton(const Vehicle* v) { Parts::SetActive(detach_button, v && v->trailer); }

void GameplayHud::WriteMoney() {
    int money = Level::GetMoney();
    // Formatting is skipped while the amount is the same. The stored value starts at -1, so a
    // balance of 0 is still written the first time.
    if (money == shown_money_) return;
    shown_money_ = money;
    SetLabel(total_money_label.get(), MoneyText::Format(money));
}

// ---------------------------------------------------------------- on request

void GameplayHud::ShowSpeedUnit() { SetLabel(val_speed_metric.get(), Level::GetSpeed() == 0 ? "KM/H" : "MPH"); }

// Exactly one sprite shows for phases 0 to 2; any other phase hides all three.
void GameplayHud::ShowHeadlightPhase(int phase) {
    Parts::SetActive(headlights_off, phase == 0);
    Parts::SetActive(headlights_low, phase == 1);
    Parts::SetActive(headlights_high, phase == 2);
}

void GameplayHud::ShowGear(bool reverse) {
    Parts::SetActive(gear_reverse_sprite, reverse);
    Parts::SetActive(gear_forward_sprite, !reverse);
}

void GameplayHud::ShowFieldPrice(int price) { SetLabel(val_unlock_farm_price.get(), MoneyText::Price(price)); }

void GameplayHud::ShowWheel(bool on) { Parts::ShowWheel(ui_steering_wheel, on); }

void GameplayHud::ShowSteering(int mode, bool wheelReady) {
    // The wheel shows in the wheel mode only, the gear buttons in the real one.
    if (mode != 2) Parts::ShowWheel(ui_steering_wheel, false);
    // The manual gear container is decided for every mode here, before the switch deals with the
    // rest. Mode 2 sets only whether the wheel responds and doesn't show its object, which is left
    // to ShowWheel. An unknown mode hides the wheel and gears but leaves the steering buttons as
    // they were.
    Parts::SetActive(container_manualgears, mode == 3);
    switch (mode) {
    case 0:
    case 1:
        Parts::SetActive(Container_SteeringButtons, mode == 1);
        Parts::EnableWheel(ui_steering_wheel, false);
        break;
    case 2:
        Parts::SetActive(Container_SteeringButtons, false);
        Parts::EnableWheel(ui_steering_wheel, wheelReady);
        break;
    case 3:
        Parts::SetActive(Container_SteeringButtons, false);
        break;
    default:
        break;
    }
}

void GameplayHud::WriteGear(const VehicleController* a) {
    const Drivetrain* d = a ? a->drivetrain() : nullptr;
    UILabel* l = val_gear.get();
    if (!d || !l) return;
    // The drivetrain counts reverse as 0 and neutral as 1, so forward gears read one lower than
    // their index: 4 shows as "3". The check for a missing label comes first, so a gear is
    // remembered only once it has been written.
    const int g = d->gear();
    if (g == shown_gear_) return;
    shown_gear_ = g;
    l->SetText(g == 0 ? "R" : (g == 1 ? "N" : std::to_string(g - 1)));
}

void GameplayHud::ShowPedals(bool sliders) {
    Parts::SetActive(container_sliderpedals, sliders);
    Parts::SetActive(container_normalpedals, !sliders);
}

void GameplayHud::SetUpMirrors(Vehicle* v, Vehicle* previous) {
    // The old vehicle's cameras let go of the textures before the new ones take them, so two
    // vehicles never draw into the same mirror. Passing the same vehicle twice skips this step.
    if (previous && previous != v)
        for (Camera* c : {previous->RearCamL.get(), previous->RearCamR.get()})
            if (c) c->SetTargetTexture(nullptr);
    // The left camera is the one required: without it nothing is set up. A missing right camera is
    // tolerated.
    if (!v || !v->RearCamL) return;
    const float reach = RearCameraDelayer::Reach(Level::GetDeviceRange());
    for (Camera* c : {v->RearCamL.get(), v->RearCamR.get()})
        if (c) c->farClipPlane = reach;
    bool hd = Level::GetDeviceRange() >= 2;
    const std::shared_ptr<RenderTexture>& left = hd ? mirror_l_hd : mirror_l;
    const std::shared_ptr<RenderTexture>& right = hd ? mirror_r_hd : mirror_r;
    // Camera, material and HUD widget must all get the same texture, or the view would show a
    // picture that no camera is drawing.
    v->RearCamL->SetTargetTexture(left);
    if (v->RearCamR) v->RearCamR->SetTargetTexture(right);
    if (mat_mirror_l) mat_mirror_l->SetMainTexture(left);
    if (mat_mirror_r) mat_mirror_r->SetMainTexture(right);
    if (UITexture* t = ui_mirror_left.get()) t->SetTexture(left);
    if (UITexture* t = ui_mirror_right.get()) t->SetTexture(right);
}

void GameplayHud::SwitchMirrors(bool restore_from_settings, Vehicle* v, bool interiorView) {
    int mode = 0;
    // With mirrors turned off in the settings the mode is forced to 0 but not saved, so the stored
    // choice survives until they are turned on again.
    if (Level::GetRenderMirrors() == 0) {
        Parts::SetActive(btn_mirrors, false);
        ui_mirrors_mode = 0;
    } else {
        // A button press steps 0, 1, 2, 3 and back to 0. A saved mode outside that range falls
        // back to 0.
        mode = restore_from_settings ? Level::GetMirrorsMode() : (ui_mirrors_mode + 1) % 4;
        if (mode < 0 || mode > 3) mode = 0;
        ui_mirrors_mode = mode;
    }
    Parts::SetActive(ui_mirror_l, mode == 2 || mode == 3);
    Parts::SetActive(ui_mirror_r, mode == 1 || mode == 3);
    if (Level::GetRenderMirrors() != 0) Level::SetMirrorsMode(mode);
    // The HUD views and the saved mode are already updated by now, so the call is useful even
    // without a vehicle.
    if (!v) return;
    RearCameraDelayer* left = v->rearcamdelayer_l.get();
    RearCameraDelayer* right = v->rearcamdelayer_r.get();
    bool hd = Level::GetDeviceRange() >= 2;
    if (mode == 0) {
        // In the interior view the vehicle's mirrors are left switched as they are; only the
        // delayed rendering stops.
        if (!interiorView) v->SwitchMirrors(false);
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

// ---------------------------------------------------------------- text

std::string GameplayHud::Clock24Text(float hour) {
    if (!std::isfinite(hour)) hour = 0;
    // The whole hours are cut off and the rest is turned from hundredths into minutes: 13.5 leaves
    // 50, and 50 * 60 / 100 is 30, giving "13:30". Hours get no leading zero and are not wrapped
    // at 24.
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
        // Digits come out lowest first and are copied back in reverse. The do loop makes sure that
        // 0 still gives one digit.
        do { tmp[k++] = static_cast<char>('0' + v % 10); v /= 10; } while (v > 0 && k < 11);
        while (k > 0) buf[n++] = tmp[--k];
    };
    put(hours);
    buf[n++] = ':';
    if (minutes <= 9 && minutes >= 0) buf[n++] = '0';
    put(minutes);
    return std::string(buf, static_cast<size_t>(n));
}

void GameplayHud::SetLabel(UILabel* label, std::string_view text) {
    if (label) label->SetText(text);
}

void GameplayHud::SetNumber(UILabel* label, int value, int& shown, const char* suffix) {
    // A missing label returns before the value is remembered, so a label that appears later is
    // still filled. Each label needs its own `shown`, or one would suppress the other's update.
    if (!label || value == shown) return;
    shown = value;
    char buf[24];
    // snprintf returns the full length even if it had to cut the text. An int takes at most 11
    // characters, so the suffix must stay within 12 for the length to be valid for this buffer.
    int n = std::snprintf(buf, sizeof buf, "%d%s", value, suffix);
    label->SetText(std::string_view(buf, static_cast<size_t>(n > 0 ? n : 0)));
}

} // namespace furrow
